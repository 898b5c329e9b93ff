#pragma once
// The one rule of the window's suites for a machine without a display: on a developer's machine
// the test is skipped, saying why (./test.sh and ctest's with-display.sh start Xvfb when they
// can); in CI (CI=true), where ./test.sh always gives one, a missing display is a fault and the
// test fails. Use it in a test body or a fixture's SetUp: it returns from there.

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace window_tests {
inline bool DisplayRequired() {
  const char* ci = std::getenv("CI");
  return ci && std::strcmp(ci, "true") == 0;
}
}  // namespace window_tests

#define ARCHERY_NO_DISPLAY(why)                                                                     \
  do {                                                                                              \
    if (window_tests::DisplayRequired()) FAIL() << "CI=true but no display opens: " << why;         \
    else GTEST_SKIP() << why << " (./test.sh starts Xvfb)";                                          \
  } while (0)
