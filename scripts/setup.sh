#!/usr/bin/env bash
# Shared by ./test.sh and ./run.sh: installs the Debian packages the build needs when they
# are missing, then configures and builds the given CMake preset.
set -euo pipefail

# Only what the build uses. The window: SDL2, OpenGL with Mesa's drivers (its software renderer
# draws without a graphics card), stb for PNGs and fonts, the DejaVu font; the window's tests run
# on Xvfb, and glslangValidator checks that the shaders compile for GLSL ES too.
PACKAGES=(
  g++ cmake ninja-build pkg-config
  libbullet-dev librecast-dev libsqlite3-dev nlohmann-json3-dev libglm-dev libcli11-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-dev
  libsdl2-dev libgl-dev libgl1-mesa-dri libstb-dev fonts-dejavu-core xvfb xauth glslang-tools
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

# archery_start_xvfb: without a display, starts a virtual one (Xvfb) for the window's tests and
# exports DISPLAY, with Mesa's software renderer; it is stopped when the calling script exits.
archery_start_xvfb() {
  export LIBGL_ALWAYS_SOFTWARE=1
  [ -n "${DISPLAY:-}" ] && return 0
  local n=99
  while [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; do n=$((n + 1)); done
  Xvfb ":$n" -screen 0 1280x720x24 -nolisten tcp >/dev/null 2>&1 &
  ARCHERY_XVFB_PID=$!
  trap 'kill "$ARCHERY_XVFB_PID" 2>/dev/null || true' EXIT
  export DISPLAY=":$n"
  local i
  for i in $(seq 50); do
    [ -e "/tmp/.X11-unix/X$n" ] && return 0
    sleep 0.1
  done
  echo "Xvfb did not start on :$n" >&2
  return 1
}
