// The data folder lock: one holder at a time, the refused one told who holds the folder, and
// the folder free again when the holder ends, even by kill -9.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "platform/storage/DataFolderLock.h"
#include "tests/support/TempDir.h"

using storage::DataFolderInUse;
using storage::DataFolderLock;
namespace fs = std::filesystem;

namespace {

// Each test takes a fresh path from Folder and makes a DataFolderLock constructor throw, then
// checks what the exception carries: the holder's pid and command for DataFolderInUse, the lock
// file's path for another runtime_error. A lock lasts as long as its object, so contention is
// staged once inside a single process and once against a forked child that reports through a pipe
// when it has the lock.
fs::path Folder() {
  return testing_support::FreshTestDir("archery-lock", testing_support::Make::NameOnly);  // the lock makes it
}

TEST(DataFolderLock, ASecondHolderIsToldWhoHoldsTheFolderAndTheFolderIsFreeAfterwards) {
  fs::path dir = Folder();
  auto first = std::make_unique<DataFolderLock>(dir.string(), "archery sim --levels 30");
  try {
    DataFolderLock second(dir.string());
    ADD_FAILURE() << "two holders of one folder";
  } catch (const DataFolderInUse& e) {
    EXPECT_EQ(std::string(e.what()), "the data folder " + dir.string() + " is in use by archery sim --levels 30 (pid " +
                                         std::to_string(getpid()) + ")");
    EXPECT_EQ(e.pid, getpid());
  }
  first.reset();
  EXPECT_NO_THROW(DataFolderLock again(dir.string()));
  EXPECT_TRUE(fs::exists(DataFolderLock::FileIn(dir.string())));
}

TEST(DataFolderLock, AKilledHolderLeavesTheFolderFree) {
  fs::path dir = Folder();
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    DataFolderLock held(dir.string());
    char c = 'k';
    (void)!write(ready[1], &c, 1);
    // The child never leaves this loop, so the destructor of held does not run and only the
    // process's death can free the folder.
    for (;;) pause();
  }
  // With the parent's write end closed, a child that dies before reporting makes the read return 0
  // and fail the assertion instead of blocking forever.
  close(ready[1]);
  char c;
  ASSERT_EQ(read(ready[0], &c, 1), 1);
  try {
    DataFolderLock refused(dir.string());
    ADD_FAILURE() << "the child holds the folder";
  } catch (const DataFolderInUse& e) {
    EXPECT_EQ(e.pid, child);
    EXPECT_NE(e.command.find("storage_tests"), std::string::npos) << "this process's command line: " << e.command;
  }
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
  EXPECT_NO_THROW(DataFolderLock mine(dir.string()));
}

TEST(DataFolderLock, AFolderThatCannotHoldTheLockFileIsNamed) {
  fs::path file = Folder();
  // Folder gave only a name; without the parent the ofstream would quietly create nothing.
  fs::create_directories(file.parent_path());
  std::ofstream(file.string()) << "a file, not a folder";
  try {
    DataFolderLock held(file.string());
    ADD_FAILURE();
  } catch (const DataFolderInUse&) {
    ADD_FAILURE() << "not a question of another holder";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find(DataFolderLock::FileIn(file.string())), std::string::npos) << e.what();
  }
  fs::remove(file);
}

}  // namespace
