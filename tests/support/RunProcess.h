#pragma once
// Runs a command line as a person would, for the suites that test the archery binary.

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

namespace testing_support {

struct ProcessOutcome {
  int status = -1;  // exit status; -1 when the process did not exit normally
  std::string out;  // what it wrote to standard output (and whatever the command redirects there)
};

inline ProcessOutcome RunProcess(const std::string& command) {
  ProcessOutcome r;
  FILE* p = popen(command.c_str(), "r");
  if (!p) return r;
  std::array<char, 4096> buf;
  size_t n;
  while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
  int st = pclose(p);
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return r;
}

}  // namespace testing_support
