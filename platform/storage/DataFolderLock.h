#pragma once
// Holds a data folder for one running game at a time: an exclusive flock on
// <data dir>/archery.lock, with the holder's pid and command line written inside, so that a
// second start can say who holds the folder and stop instead of writing the same save. Taken
// by the game host (play and sim) and by the tools that change the save; tools that only read
// it do not take it. The kernel drops the lock when the holder ends, however it ends (kill -9
// included), so a lock file left behind never blocks a later start. The file itself stays:
// deleting it on release would let two starts lock two different files.

#include <stdexcept>
#include <string>
#include <sys/types.h>

namespace storage {

// A second holder was refused; what() reads "the data folder D is in use by C (pid N)".
class DataFolderInUse : public std::runtime_error {
 public:
  DataFolderInUse(const std::string& message, pid_t holderPid, std::string holderCommand)
      : std::runtime_error(message), pid(holderPid), command(std::move(holderCommand)) {}
  pid_t pid;            // 0 when the holder did not say
  std::string command;  // empty when the holder did not say
};

class DataFolderLock {
 public:
  // Takes the folder (creating it when missing). `command` describes this holder to a refused
  // one; empty: this process's command line. Throws DataFolderInUse when another holder has it,
  // std::runtime_error naming the file when the lock file cannot be made.
  explicit DataFolderLock(const std::string& dataDir, std::string command = {});
  ~DataFolderLock();
  DataFolderLock(const DataFolderLock&) = delete;
  DataFolderLock& operator=(const DataFolderLock&) = delete;

  static std::string FileIn(const std::string& dataDir) { return dataDir + "/archery.lock"; }
  // This process's command line, program base name first ("archery sim --levels 3").
  static std::string ThisCommand();

 private:
  int fd_ = -1;
};

}  // namespace storage
