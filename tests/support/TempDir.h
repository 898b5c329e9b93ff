#pragma once
// A folder of the running test's own under the system's temporary folder, named after the
// process and the test (a parameterised test's "/" made "_", so it never nests), and emptied
// first so that every run starts clean. Header only: suites that link nothing of the harness
// use it too.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace testing_support {

enum class Make { Folder, NameOnly };

inline std::filesystem::path FreshTestDir(const std::string& prefix, Make make = Make::Folder) {
  std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
  for (char& c : name)
    if (c == '/') c = '_';
  std::filesystem::path d =
      std::filesystem::temp_directory_path() / (prefix + "-" + std::to_string(::getpid()) + "-" + name);
  std::filesystem::remove_all(d);
  if (make == Make::Folder) std::filesystem::create_directories(d);
  return d;
}

}  // namespace testing_support
