#!/usr/bin/env bash
# Builds the browser version into DIR (default build-web): the libraries
# first (tools/web/build_deps.sh, cached in DIR/deps), then the game and its
# packed content with emscripten. Run from anywhere; needs emscripten.
set -euo pipefail
cd "$(dirname "$0")/../.."
dir=$(realpath -m "${1:-build-web}")
export JOBS=${JOBS:-$(nproc)}
export EM_CACHE=$dir/deps/em-cache
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
bash tools/web/build_deps.sh "$dir/deps"
emcmake cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELMORA_TESTS=OFF -DVELMORA_BENCH=OFF \
  -DVELMORA_WEB_PREFIX="$dir/deps/prefix" >/dev/null
cmake --build "$dir" -j"$JOBS" --target velmora
ls -l "$dir"/index.html "$dir"/index.js "$dir"/index.wasm "$dir"/index.data
