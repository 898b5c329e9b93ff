#!/usr/bin/env bash
# Installs what is missing, builds the sanitised debug preset and runs every test suite; the
# services' stress test also runs under ThreadSanitizer in its own build, and the phone's game
# library (ARCHERY_PHONE: no command line, tools, tests or benchmarks) is built on its own. Without a display it
# starts Xvfb :99 (or the next free one) for the window's tests and stops it at the end.
# Extra arguments go to the main ctest run, e.g. ./test.sh -R Engine
set -euo pipefail
cd "$(dirname "$0")"
source scripts/setup.sh
archery_install_packages
scripts/check-layers.sh
archery_build dev
# The window's tests draw on a display: a virtual one when there is none.
archery_start_xvfb
if [ $# -eq 0 ]; then
  archery_build phone
  archery_build tsan
  ctest --preset tsan
  scripts/fuzz.sh 10
fi
ctest --preset dev -j "$(nproc)" "$@"
