// The game's files are read by relative name only: a name that climbs out, starts at the root,
// holds a backslash or is empty is refused, with a reason, by every kind of source, before
// anything is opened. A folder does not follow a link out of itself; a memory source serves
// what it holds; both list a folder's own files in order.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/files/FileSource.h"
#include "platform/frontend/SdlFileSource.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;

struct BadName {
  const char* name;
  const char* reason;  // a word the problem must hold
};

class RefusedNames : public ::testing::TestWithParam<BadName> {};

TEST_P(RefusedNames, EverySourceRefusesThem) {
  fs::path dir = testing_support::FreshTestDir("archery-files-names");
  std::ofstream(dir / "game.json") << "{}";
  files::FolderSource folder((dir / "content").string());
  fs::create_directories(dir / "content" / "sub");
  std::ofstream(dir / "content" / "sub" / "a.json") << "{}";
  files::MemorySource memory;
  memory.Add("sub/a.json", "{}");
  for (const files::FileSource* s : {static_cast<const files::FileSource*>(&folder),
                                     static_cast<const files::FileSource*>(&memory)}) {
    std::string bytes = "left over";
    files::ReadResult r = s->Read(GetParam().name, 1000, bytes);
    EXPECT_EQ(r.status, files::ReadStatus::BadName) << GetParam().name;
    EXPECT_NE(r.problem.find(GetParam().reason), std::string::npos) << r.problem;
    EXPECT_TRUE(bytes.empty());
    EXPECT_FALSE(s->Exists(GetParam().name));
    EXPECT_TRUE(s->List(GetParam().name).empty());
  }
  EXPECT_THROW(memory.Add(GetParam().name, "x"), std::invalid_argument);
  fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Cases, RefusedNames,
                         ::testing::Values(BadName{"../game.json", ".."}, BadName{"sub/../../game.json", ".."},
                                           BadName{"..", ".."}, BadName{"/etc/passwd", "absolute"},
                                           BadName{"sub\\a.json", "backslash"}, BadName{"", "empty"}),
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST(FolderSource, ALinkOutOfTheFolderIsNotFollowed) {
  fs::path dir = testing_support::FreshTestDir("archery-files-link");
  fs::create_directories(dir / "content");
  std::ofstream(dir / "secret.json") << R"({"key":"value"})";
  fs::create_symlink(dir / "secret.json", dir / "content" / "game.json");
  files::FolderSource folder((dir / "content").string(), "content folder");
  std::string bytes;
  files::ReadResult r = folder.Read("game.json", 1000, bytes);
  EXPECT_EQ(r.status, files::ReadStatus::Outside);
  EXPECT_NE(r.problem.find("leads outside the content folder"), std::string::npos) << r.problem;
  EXPECT_TRUE(bytes.empty());
  EXPECT_TRUE(folder.Exists("game.json")) << "its reader would be told it is missing, not why it is refused";
  fs::remove_all(dir);
}

TEST(FileSources, ReadListAndLimitAlike) {
  fs::path dir = testing_support::FreshTestDir("archery-files-read");
  fs::create_directories(dir / "animators" / "deeper");
  std::ofstream(dir / "animators" / "b.json") << "bb";
  std::ofstream(dir / "animators" / "a.json") << "a";
  std::ofstream(dir / "animators" / "deeper" / "c.json") << "c";
  files::FolderSource folder(dir.string());
  files::MemorySource memory;
  memory.AddFolder(dir.string());
  EXPECT_EQ(memory.size(), 3u);
  for (const files::FileSource* s : {static_cast<const files::FileSource*>(&folder),
                                     static_cast<const files::FileSource*>(&memory)}) {
    EXPECT_EQ(s->List("animators"), (std::vector<std::string>{"a.json", "b.json"})) << s->Key();
    EXPECT_EQ(s->List("animators/"), (std::vector<std::string>{"a.json", "b.json"}));
    EXPECT_TRUE(s->List("nothing").empty());
    std::string bytes;
    EXPECT_TRUE(s->Read("animators/b.json", 2, bytes));
    EXPECT_EQ(bytes, "bb");
    EXPECT_EQ(s->Read("animators/b.json", 1, bytes).status, files::ReadStatus::TooBig);
    files::ReadResult missing = s->Read("animators/z.json", 10, bytes);
    EXPECT_EQ(missing.status, files::ReadStatus::Missing);
    EXPECT_EQ(missing.problem, "cannot be read");
    EXPECT_TRUE(s->Exists("animators/deeper/c.json"));
    EXPECT_FALSE(s->Exists("animators/deeper"));
  }
  EXPECT_EQ(memory.reads(), 1u) << "only the read that fit counts";
  fs::remove_all(dir);
}

// The app package's assets cannot be listed, so the phone's source answers from the index the
// build writes: what the index does not name is not there, even when the file is, and a name
// the index holds that climbs out is never served.
TEST(SdlFileSource, ServesWhatTheIndexNamesOnly) {
  fs::path dir = testing_support::FreshTestDir("archery-files-sdl");
  fs::create_directories(dir / "content" / "animators");
  std::ofstream(dir / "content" / "game.json") << "{}";
  std::ofstream(dir / "content" / "animators" / "archer.json") << "[1]";
  std::ofstream(dir / "content" / "unlisted.json") << "{}";
  std::ofstream(dir / "secret.json") << "{}";
  std::ofstream(dir / "content" / "index.txt") << "game.json\r\nanimators/archer.json\n../secret.json\n\n";
  frontend::SdlFileSource assets((dir / "content").string(), "index.txt");
  EXPECT_EQ(assets.List(""), (std::vector<std::string>{"game.json"}));
  EXPECT_EQ(assets.List("animators"), (std::vector<std::string>{"archer.json"}));
  std::string bytes;
  EXPECT_TRUE(assets.Read("animators/archer.json", 100, bytes));
  EXPECT_EQ(bytes, "[1]");
  EXPECT_EQ(assets.Read("unlisted.json", 100, bytes).status, files::ReadStatus::Missing);
  EXPECT_EQ(assets.Read("../secret.json", 100, bytes).status, files::ReadStatus::BadName);
  EXPECT_EQ(assets.Read("game.json", 1, bytes).status, files::ReadStatus::TooBig);
  EXPECT_THROW(frontend::SdlFileSource((dir / "nowhere").string(), "index.txt"), std::runtime_error);
  fs::remove_all(dir);
}

}  // namespace
