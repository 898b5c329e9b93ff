#!/usr/bin/env bash
# Shared by ./test.sh and ./run.sh: installs the Debian packages the build needs when they
# are missing, then configures and builds the given CMake preset.
set -euo pipefail

# Only what the build uses (the window's libraries come with the window).
PACKAGES=(
  g++ cmake ninja-build pkg-config
  libbullet-dev librecast-dev libsqlite3-dev nlohmann-json3-dev libglm-dev libcli11-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-dev
  libsdl2-dev libstb-dev libgl-dev libgl1-mesa-dri xvfb xauth glslang-tools
)

archery_install_packages() {
  local missing=()
  for p in "${PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$p")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ "$(id -u)" -ne 0 ]; then
    echo "Missing packages: ${missing[*]}" >&2
    echo "Install them with:" >&2
    echo "  sudo apt-get install -y ${missing[*]}" >&2
    exit 1
  fi
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# archery_build PRESET [TARGET...]: configures and builds the preset (only the targets given).
# The build prints its progress ([done/total] per step); the configure step only its problems.
archery_build() {
  local preset=$1
  shift
  cmake --preset "$preset" >/dev/null
  local targets=()
  [ $# -gt 0 ] && targets=(--target "$@")
  cmake --build --preset "$preset" -j "$(nproc)" "${targets[@]}"
}
