#!/usr/bin/env bash
# A test suite that names a source file which is not there must stop the configure step (a
# skipped suite would let its tests go unrun unseen), and one whose sources are all there
# must not.
#   tests/rules/missing-test-source-test.sh [CMAKE] [SUBDIRS_CMAKE]
set -uo pipefail
cmake=${1:-cmake}
subdirs=${2:-$(cd "$(dirname "$0")/../.." && pwd)/cmake/Subdirs.cmake}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# project SOURCE: a project of its own whose one suite names SOURCE.
project() {
  rm -rf "$work/src" "$work/build"
  mkdir -p "$work/src"
  cat >"$work/src/CMakeLists.txt" <<CMAKE
cmake_minimum_required(VERSION 3.25)
project(missing_source_check NONE)
include("$subdirs")
archery_test(some_tests SOURCES Present.cpp $1 LIBS)
CMAKE
  : >"$work/src/Present.cpp"
}

failures=0
project Absent.cpp
out=$("$cmake" -S "$work/src" -B "$work/build" 2>&1)
rc=$?
if [ $rc -eq 0 ] || [[ $out != *"some_tests"*"Absent.cpp is missing"* ]]; then
  echo "FAIL: a suite naming a missing source configured (exit $rc):"
  echo "$out"
  failures=$((failures + 1))
fi

# With every source there the check passes and goes on to define the suite; this project has
# no compiler, so it is enough that the error above does not appear.
project ""
out=$("$cmake" -S "$work/src" -B "$work/build" 2>&1)
if [[ $out == *"is missing"* ]]; then
  echo "FAIL: a suite whose sources are all there was reported:"
  echo "$out"
  failures=$((failures + 1))
fi

[ $failures -eq 0 ] && echo "a missing test source stops the configure step"
exit $((failures > 0))
