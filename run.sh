#!/usr/bin/env bash
# Installs what is missing, builds the optimised preset and starts the game.
# Arguments go to `archery play`, e.g. ./run.sh --headless --seconds 30
set -euo pipefail
cd "$(dirname "$0")"
source scripts/setup.sh
archery_install_packages
archery_build release archery >/dev/null
exec ./build/release/apps/archery/archery play "$@"
