#!/usr/bin/env bash
# Soak: the monkey bot plays the real game headless with random input across
# every scene of the build list, in the sanitizer build (ASan + UBSan + LSan).
# Then a restart soak of the release build: the monkey moves to the next scene
# every game-second, round the build list again and again, while its resident
# memory is sampled; after the warm-up (the first quarter of the run) it must
# stay flat.
#   tools/soak.sh [SECONDS]      (default 300; an hour: tools/soak.sh 3600)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-300}
[ -x build-sanitize/velmora ] || {
  cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMORA_SANITIZE=ON -DVELMORA_BENCH=OFF >/dev/null
  cmake --build build-sanitize -j"$(nproc)" --target velmora
}
[ -x build/velmora ] || {
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build build -j"$(nproc)" --target velmora
}
scenes=$(python3 -c "import json; print(len(json.load(open('content/build.json'))['scenes']))")
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
period=$(python3 -c "print(max(1.0, $seconds / ($scenes + 1)))")
log=$data/soak.log

# Writes "<sample number> <resident KiB>" for process $1 to file $2 until it ends.
sample_rss() {
  local n=0 kb
  while kb=$(awk '/^VmRSS:/ {print $2}' "/proc/$1/status" 2>/dev/null) && [ -n "$kb" ]; do
    echo "$n $kb" >>"$2"
    n=$((n + 1))
    sleep 0.5
  done
}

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

# Restart soak: many passes over the build list, so whatever a scene load
# leaves behind adds up where it shows.
restart_seconds=$((seconds * 12))
mkdir -p "$data/restart"
set +e
VELMORA_MONKEY_SCENE_SECONDS=1 ./build/velmora --headless --bot monkey --seconds "$restart_seconds" --dt 0.0166667 \
  --data-dir "$data/restart" --log "$data/restart/soak.log" --quiet 2>"$data/restart/stderr" &
pid=$!
sample_rss "$pid" "$data/rss"
wait "$pid"
rc=$?
set -e
if [ $rc -ne 0 ]; then
  echo "soak: restart soak FAILED (exit $rc)"
  head -60 "$data/restart/stderr"
  exit 1
fi
python3 - "$data/rss" "$restart_seconds" <<'EOF'
import sys
kb = [int(line.split()[1]) for line in open(sys.argv[1]) if line.strip()]
if len(kb) < 8:
    print("soak: restart soak too short to judge its memory (%d samples)" % len(kb))
    sys.exit(0)
mb = [k / 1024 for k in kb]
quarter = len(mb) // 4
warm, late = max(mb[quarter - 2:quarter + 1]), max(mb[-quarter:])
trace = " ".join("%.1f" % mb[i * (len(mb) - 1) // 10] for i in range(11))
print("soak: restart soak of %s s of game time (a scene a second): resident MB at each tenth: %s" % (sys.argv[2], trace))
print("soak: resident after warm-up %.1f MB, in the last quarter at most %.1f MB (%+.1f MB)" % (warm, late, late - warm))
# Flat: within a tenth (and at least 4 MB, for the allocator's own slack).
if late > warm + max(4.0, warm * 0.10):
    print("soak: FAILED: resident memory keeps growing after warm-up")
    sys.exit(1)
EOF
