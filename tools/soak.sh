#!/usr/bin/env bash
# Soak: the monkey bot plays the real game headless with random input across
# every scene of the build list, in the sanitizer build (ASan + UBSan + LSan).
#   tools/soak.sh [SECONDS]      (default 300; an hour: tools/soak.sh 3600)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-300}
[ -x build-sanitize/velmora ] || {
  cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMORA_SANITIZE=ON -DVELMORA_BENCH=OFF >/dev/null
  cmake --build build-sanitize -j"$(nproc)" --target velmora
}
scenes=$(python3 -c "import json; print(len(json.load(open('content/build.json'))['scenes']))")
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
period=$(python3 -c "print(max(1.0, $seconds / ($scenes + 1)))")
log=$data/soak.log
set +e
VELMORA_MONKEY_SCENE_SECONDS=$period ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:exitcode=66 \
  UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
  ./build-sanitize/velmora --headless --bot monkey --seconds "$seconds" --dt 0.0166667 --data-dir "$data" \
  --log "$log" --quiet 2>"$data/stderr"
rc=$?
set -e
visited=$(grep -c "" "$log" || true)
if [ $rc -ne 0 ] || grep -qE "ERROR: (AddressSanitizer|LeakSanitizer)|runtime error:" "$data/stderr"; then
  echo "soak: FAILED (exit $rc)"
  head -60 "$data/stderr"
  exit 1
fi
echo "soak: $seconds s of game time over $scenes scenes, 0 sanitizer reports, 0 crashes ($visited log lines)"
