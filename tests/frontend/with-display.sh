#!/usr/bin/env bash
# Runs a window test with a display: the one already there (DISPLAY, or an SDL video driver
# chosen by hand), else a private Xvfb when xvfb-run is installed, else as it is (SDL then
# falls back to its off-screen driver). Listing the tests needs no display. The lock keeps two
# tests from racing for the same Xvfb server number.
set -euo pipefail
for a in "$@"; do
  [ "$a" = --gtest_list_tests ] && exec "$@"
done
if [ -n "${DISPLAY:-}" ] || [ -n "${SDL_VIDEODRIVER:-}" ] || ! command -v xvfb-run >/dev/null; then
  exec "$@"
fi
exec flock "${TMPDIR:-/tmp}/archery-window-tests.lock" xvfb-run -a -s "-screen 0 1280x720x24" "$@"
