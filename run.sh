#!/usr/bin/env bash
# Installs what is missing, builds the optimised preset and opens the game in a window (without a
# display the bot plays the first levels headless and says so).
# Arguments go to `archery play`, e.g. ./run.sh --headless --seconds 30
set -euo pipefail
cd "$(dirname "$0")"
source scripts/setup.sh
archery_install_packages
echo "Building the game (release preset; the first build takes a few minutes)..."
archery_build release archery
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ $# -eq 0 ]; then
  echo "No display here: the bot plays the first levels headless instead (./run.sh --headless runs the game without a window)."
  exec ./build/release/apps/archery/archery play --demo-levels 3
fi
exec ./build/release/apps/archery/archery play "$@"
