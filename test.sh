#!/usr/bin/env bash
# Installs what is missing, builds the sanitised debug preset and runs every test suite.
# Extra arguments go to ctest, e.g. ./test.sh -R Engine
set -euo pipefail
cd "$(dirname "$0")"
source scripts/setup.sh
archery_install_packages
archery_build dev
ctest --preset dev -j "$(nproc)" "$@"
