#!/usr/bin/env bash
# Installs what a fresh Debian 12 machine lacks, builds, and then plays or tests.
#   tools/setup.sh play [velmora options]   build and start the game
#   tools/setup.sh test                     build and run the whole test suite
#   tools/setup.sh test-sanitize            the same with AddressSanitizer + UBSan
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(build-essential cmake ninja-build pkg-config clang
  libsdl2-dev libbullet-dev libglm-dev libopenal-dev nlohmann-json3-dev libstb-dev libepoxy-dev
  libsqlite3-dev libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth libgl1-mesa-dri mesa-utils)

install_missing() {
  local missing=()
  for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  echo "Installing: ${missing[*]}"
  $sudo apt-get update -q
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q "${missing[@]}"
}

build() {  # build DIR [cmake args]
  local dir=$1; shift
  cmake -S . -B "$dir" -G Ninja "$@" >/dev/null
  cmake --build "$dir" -j"$(nproc)"
}

mode=${1:-play}
[ $# -gt 0 ] && shift
install_missing
case "$mode" in
  play)
    build build -DCMAKE_BUILD_TYPE=Release
    exec ./build/velmora "$@"
    ;;
  test)
    build build -DCMAKE_BUILD_TYPE=Release
    VELMORA_QUIET=1 ctest --test-dir build --output-on-failure -j"$(nproc)" --timeout 600
    ;;
  test-sanitize)
    build build-sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMORA_SANITIZE=ON -DVELMORA_BENCH=OFF
    VELMORA_QUIET=1 ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
      ctest --test-dir build-sanitize --output-on-failure -j"$(nproc)" --timeout 900
    ;;
  *)
    echo "usage: tools/setup.sh play|test|test-sanitize" >&2
    exit 2
    ;;
esac
