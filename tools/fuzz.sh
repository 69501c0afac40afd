#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (ASan + UBSan) and runs each for
# SECONDS (default 120) in parallel, seeded from the real content. A crash
# leaves its input under tests/fuzz/found/; copy it into
# tests/fuzz/regressions/<target>/ once fixed, where every run replays it.
#   tools/fuzz.sh [SECONDS]        (an hour: tools/fuzz.sh 3600)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-120}
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMORA_FUZZ=ON \
  -DVELMORA_TESTS=OFF -DVELMORA_BENCH=OFF >/dev/null
cmake --build build-fuzz -j"$(nproc)" --target fuzz_scene fuzz_input_script fuzz_prefs fuzz_media

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/scene" "$work/input_script" "$work/prefs" "$work/media" tests/fuzz/found
cp content/scenes/*.json content/prefabs/*.json "$work/scene/" 2>/dev/null || true
cp tests/fuzz/seeds/input_script/* "$work/input_script/" 2>/dev/null || true
find tests -name '*.txt' -path '*playthrough*' -exec cp {} "$work/input_script/" \; 2>/dev/null || true
cp tests/fuzz/seeds/prefs/* "$work/prefs/" 2>/dev/null || true
cp content/fonts/*.ttf content/sprites/*.png content/sounds/* "$work/media/" 2>/dev/null || true

# The scene dictionary: every key, component type and field name the content uses.
python3 - "$work/scene.dict" <<'PY'
import json, pathlib, sys
words = set()
def walk(v):
    if isinstance(v, dict):
        for k, x in v.items():
            words.add(k)
            if k in ("type", "prefab", "mesh", "tag") and isinstance(x, str):
                words.add(x)
            walk(x)
    elif isinstance(v, list):
        for x in v:
            walk(x)
for f in list(pathlib.Path("content/scenes").glob("*.json")) + list(pathlib.Path("content/prefabs").glob("*.json")):
    try:
        walk(json.loads(f.read_text()))
    except Exception:
        pass
with open(sys.argv[1], "w") as out:
    for w in sorted(words):
        if w and all(32 <= ord(c) < 127 and c not in '"\\' for c in w):
            out.write('"%s"\n' % w)
PY

status=0
pids=()
# Every target runs at once, so CI's fuzz time is SECONDS whatever their number.
for t in scene input_script prefs media; do
  regress=tests/fuzz/regressions/$t
  if [ -d "$regress" ] && [ -n "$(ls -A "$regress")" ]; then
    UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 ./build-fuzz/tests/fuzz/fuzz_$t "$regress"/* || status=1
  fi
  dict=tests/fuzz/$t.dict
  [ "$t" = scene ] && dict=$work/scene.dict
  max_len=65536
  [ "$t" = media ] && max_len=1048576  # the real fonts are 700 KB: seeds whole, not cut
  # Undefined behaviour counts as a crash: without halt_on_error it is only printed.
  UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 ASAN_OPTIONS=detect_leaks=1 \
    ./build-fuzz/tests/fuzz/fuzz_$t "$work/$t" -max_total_time="$seconds" \
    -max_len=$max_len -timeout=10 -rss_limit_mb=2048 -artifact_prefix=tests/fuzz/found/$t- \
    $( [ -f "$dict" ] && echo "-dict=$dict" ) >"$work/$t.log" 2>&1 &
  pids+=($!)
done
for i in "${!pids[@]}"; do
  if ! wait "${pids[$i]}"; then
    status=1
    echo "fuzz target ${i} failed:"
  fi
done
for t in scene input_script prefs media; do
  echo "== fuzz_$t: $(grep -E '^#[0-9]+.*(DONE|pulse)' "$work/$t.log" | tail -1)"
  grep -E 'ERROR|SUMMARY|crash-|leak-|timeout-' "$work/$t.log" | head -5 || true
done
[ $status -eq 0 ] && echo "fuzzing: 0 crashes" || echo "fuzzing: crashes found (see tests/fuzz/found)"
exit $status
