/*
 * Takes a non-blocking flock on a file in the data folder and keeps the descriptor open for the
 * object's life. The constructor either ends with the lock held and its pid and command written,
 * or throws; a refused start reads that same text to name the holder.
 */
#include "platform/storage/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace storage {

std::string DataFolderLock::ThisCommand() {
  std::ifstream in("/proc/self/cmdline", std::ios::binary);
  std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string out;
  size_t start = 0;
  // Runs one step past the end, so a last argument without a closing NUL is still added.
  for (size_t i = 0; i <= all.size(); ++i) {
    if (i < all.size() && all[i] != '\0') continue;
    std::string arg = all.substr(start, i - start);
    start = i + 1;
    if (arg.empty()) continue;
    if (out.empty()) arg = std::filesystem::path(arg).filename().string();
    else out += ' ';
    out += arg;
    if (out.size() > 200) {
      out.resize(200);
      out += "...";
      break;
    }
  }
  // The refused side reads the command with a single getline, so it must stay on one line.
  for (char& c : out)
    if (c == '\n' || c == '\r') c = ' ';
  return out;
}

DataFolderLock::DataFolderLock(const std::string& dataDir, std::string command) {
  std::error_code ec;
  std::filesystem::create_directories(dataDir, ec);
  std::string file = FileIn(dataDir);
  // Opened before the lock is won, so O_TRUNC here would wipe the current holder's description.
  // O_CLOEXEC keeps an exec'd child from holding the lock on.
  fd_ = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd_ < 0) throw std::runtime_error("cannot make the lock file " + file + ": " + std::strerror(errno));
  int rc;
  do rc = ::flock(fd_, LOCK_EX | LOCK_NB);
  while (rc != 0 && errno == EINTR);
  if (rc != 0) {
    // Saved because close may change errno. The close is needed here since a throwing constructor
    // never runs the destructor.
    int err = errno;
    ::close(fd_);
    fd_ = -1;
    if (err != EWOULDBLOCK)
      throw std::runtime_error("cannot lock " + file + ": " + std::strerror(err));
    // The holder wrote "pid command" when it took the lock.
    std::ifstream in(file);
    pid_t pid = 0;
    std::string holder;
    if (in >> pid) {
      std::getline(in >> std::ws, holder);
    }
    std::string who = holder.empty() ? "another running game" : holder;
    if (pid > 0) who += " (pid " + std::to_string(pid) + ")";
    throw DataFolderInUse("the data folder " + dataDir + " is in use by " + who, pid, holder);
  }
  if (command.empty()) command = ThisCommand();
  std::string text = std::to_string(::getpid()) + " " + command + "\n";
  // Best effort: the lock holds without its description.
  if (::ftruncate(fd_, 0) == 0) (void)!::pwrite(fd_, text.data(), text.size(), 0);
}

DataFolderLock::~DataFolderLock() {
  if (fd_ >= 0) ::close(fd_);  // closing the only descriptor releases the flock
}

}  // namespace storage
