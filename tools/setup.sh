#!/usr/bin/env bash
# Installs what a fresh Debian 12 machine lacks, builds, and then plays or tests.
#   tools/setup.sh play [velmora options]   build and start the game
#   tools/setup.sh test                     build and run the whole test suite
#   tools/setup.sh test-sanitize            the same with AddressSanitizer + UBSan
#   tools/setup.sh test-tsan                the ads and analytics SDK tests (their own threads) under ThreadSanitizer
#   tools/setup.sh web                      build the browser version into build-web/ and serve it on :8080
#   tools/setup.sh web-test                 build it and play it in headless Chromium (tests/web)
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
  # Another apt run may hold the lock for a while: wait for it.
  for i in $(seq 20); do
    $sudo apt-get update -q && DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q "${missing[@]}" && return 0
    [ "$i" -lt 20 ] && sleep 15
  done
  return 1
}

build() {  # build DIR [cmake args]
  local dir=$1; shift
  cmake -S . -B "$dir" -G Ninja "$@" >/dev/null
  cmake --build "$dir" -j"$(nproc)"
}

# Tests that open a window share one virtual display when there is no real one.
start_display() {
  if [ -z "${DISPLAY:-}" ] && command -v Xvfb >/dev/null; then
    local n=97
    while [ -e /tmp/.X$n-lock ]; do n=$((n + 1)); done
    Xvfb :$n -screen 0 1280x720x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb_pid=$!
    trap 'kill $xvfb_pid 2>/dev/null || true' EXIT
    export DISPLAY=:$n
    for _ in $(seq 50); do [ -e /tmp/.X11-unix/X$n ] && break; sleep 0.1; done
  fi
}

# The browser build: emscripten, the source packages of the libraries it
# compiles (deb-src), the native tools SQLite's amalgamation needs, and a
# browser with node to drive it.
# Node and npm count as present when their commands are (a newer node may
# come from elsewhere, with its own npm).
web_packages=(emscripten dpkg-dev tcl python3 chromium)
command -v node >/dev/null || web_packages+=(nodejs)
command -v npm >/dev/null || web_packages+=(npm)
enable_deb_src() {
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  local f=/etc/apt/sources.list.d/debian.sources
  if [ -f $f ] && ! grep -q '^Types:.*deb-src' $f; then
    $sudo sed -i 's/^Types: deb$/Types: deb deb-src/' $f
    apt_updated=""
  fi
  if [ -z "${apt_updated:-}" ]; then
    for _ in $(seq 10); do $sudo apt-get update -q && break; sleep 15; done
    apt_updated=1
  fi
}

mode=${1:-play}
[ $# -gt 0 ] && shift
case "$mode" in web | web-test) packages+=("${web_packages[@]}") ;; esac
install_missing
case "$mode" in
  play)
    build build -DCMAKE_BUILD_TYPE=Release
    exec ./build/velmora "$@"
    ;;
  test)
    build build -DCMAKE_BUILD_TYPE=Release
    start_display
    VELMORA_QUIET=1 ctest --test-dir build --output-on-failure -j"$(nproc)" --timeout 600
    ;;
  test-sanitize)
    build build-sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMORA_SANITIZE=ON -DVELMORA_BENCH=OFF
    start_display
    VELMORA_QUIET=1 ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
      ctest --test-dir build-sanitize --output-on-failure -j"$(nproc)" --timeout 900
    ;;
  test-tsan)
    # The SDKs deliver events from their own threads; only their suites are
    # worth the slow-down of ThreadSanitizer.
    tsan_tests=(test_platform_ads_sdk test_platform_analytics_sdk)
    cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMORA_BENCH=OFF \
      -DCMAKE_C_FLAGS="-fsanitize=thread -fno-omit-frame-pointer" \
      -DCMAKE_CXX_FLAGS="-fsanitize=thread -fno-omit-frame-pointer" \
      -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=thread" >/dev/null
    cmake --build build-tsan -j"$(nproc)" --target "${tsan_tests[@]}"
    for t in "${tsan_tests[@]}"; do
      VELMORA_QUIET=1 TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1" "./build-tsan/tests/$t"
    done
    ;;
  web | web-test)
    enable_deb_src
    bash tools/web/build.sh build-web
    if [ "$mode" = web ]; then
      exec python3 tools/web/serve.py build-web --port "${PORT:-8080}"
    fi
    bash tests/web/run.sh build-web
    ;;
  *)
    echo "usage: tools/setup.sh play|test|test-sanitize|test-tsan|web|web-test" >&2
    exit 2
    ;;
esac
