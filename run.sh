#!/usr/bin/env bash
# Installs what is missing, builds the optimised preset and starts the game.
# Arguments go to `archery play`, e.g. ./run.sh --headless --seconds 30
set -euo pipefail
cd "$(dirname "$0")"
source scripts/setup.sh
archery_install_packages
echo "Building the game (release preset; the first build takes a few minutes)..."
archery_build release archery
exec ./build/release/apps/archery/archery play "$@"
