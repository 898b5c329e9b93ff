#!/usr/bin/env bash
# Regenerates the README's pictures of the window (docs/*.png, 960x540) from the game itself:
# the main menu, the first jungle mission while the archer aims, and its win screen. Each is
# one run of `archery play --screenshot` on the virtual clock, on a fresh save of its own, so
# the same build draws the same pictures. The times follow the bot's play: when a change to the
# game moves the moment it aims or wins, move them here (look at the pictures). Without a
# display it starts Xvfb (Mesa's software renderer).
# Usage: scripts/screenshots.sh [path to the archery binary; default: the release build]
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/setup.sh
bin=${1:-build/release/apps/archery/archery}
if [ ! -x "$bin" ]; then
  echo "Building the game (release preset)..."
  archery_build release archery
fi
archery_start_xvfb
# A sanitizer build (the dev preset) would count the GL driver's own allocations as leaks.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0}
data=$(mktemp -d /tmp/archery-shots-XXXXXX)
mkdir -p docs
# shot NAME ARGS...: the frame the args name, written to docs/NAME.png.
shot() {
  local name=$1
  shift
  rm -rf "${data:?}"/*
  "$bin" play "$@" --screenshot "docs/$name.png" --size 960x540 --data-dir "$data" >/dev/null
  echo "docs/$name.png"
}
shot main-menu --at 9
shot aiming --watch --mission Jungle:1 --at 13.5
shot win-screen --watch --mission Jungle:1 --at 33.5
rm -rf "$data"
