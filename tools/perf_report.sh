#!/usr/bin/env bash
# The performance report: every level of the build list played headless in
# its own process (its playthrough plan, else the seeded monkey) for frame
# cost, load time and peak memory; then every level rendered by the desktop
# game at 1280x720 under Xvfb for its frame rate and the start-up time.
# Writes docs/perf/report.txt (the table), docs/perf/report.png (the chart)
# and the raw figures beside them.
#   tools/perf_report.sh [LEVEL...]      (default: the whole build list)
#   PERF_RENDER_SECONDS=8                how long each level is rendered
#   PERF_SKIP_RENDER=1                   headless figures only
#   PERF_BUILD=DIR                       Release build directory (default build-perf)
#   PERF_JOBS=N                          parallel compile jobs (default: every core)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${PERF_BUILD:-build-perf}
out=docs/perf
render_seconds=${PERF_RENDER_SECONDS:-8}

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELMORA_TESTS=OFF >/dev/null
cmake --build "$build" -j"${PERF_JOBS:-$(nproc)}" --target velmora report >/dev/null

if [ $# -gt 0 ]; then
  levels=("$@")
else
  mapfile -t levels < <(python3 -c "import json; print('\n'.join(json.load(open('content/build.json'))['scenes']))")
fi
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
runs=$out/runs.jsonl
fps=$out/fps.txt
: >"$runs"
: >"$fps"

for level in "${levels[@]}"; do
  if ! "$build/bench/report" --level "$level" >>"$runs" 2>"$work/report.err"; then
    echo "perf_report: $level did not run:" >&2
    cat "$work/report.err" >&2
  fi
done

render_all() {
  for level in "${levels[@]}"; do
    local seconds=$render_seconds
    # The splash hands over to the menu after five seconds.
    [ "$level" = Splash ] && seconds=4
    mkdir -p "$work/data-$level"
    local line
    line=$(LIBGL_ALWAYS_SOFTWARE=1 "$build/velmora" --scene "$level" --window 1280x720 --quit-after "$seconds" \
      --print-fps --quiet --data-dir "$work/data-$level" 2>"$work/render.err" | grep '^fps:' || true)
    if [ -n "$line" ]; then
      echo "$level $line" >>"$fps"
    else
      echo "perf_report: $level was not rendered:" >&2
      tail -5 "$work/render.err" >&2
    fi
  done
}

if [ "${PERF_SKIP_RENDER:-0}" != 1 ]; then
  if [ -n "${DISPLAY:-}" ] && [ "${PERF_USE_DISPLAY:-0}" = 1 ]; then
    render_all
  elif command -v Xvfb >/dev/null; then
    display=:$((90 + RANDOM % 400))
    Xvfb "$display" -screen 0 1280x720x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb_pid=$!
    trap 'kill "$xvfb_pid" 2>/dev/null || true; rm -rf "$work"' EXIT
    sleep 1
    DISPLAY=$display render_all
  else
    echo "perf_report: no Xvfb; rendered frame rates left out" >&2
  fi
fi

{
  echo "Velmora performance report, $(date -u '+%Y-%m-%d %H:%M UTC')"
  echo "machine: $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ //'), $(nproc) threads," \
    "load average $(cut -d' ' -f1-3 /proc/loadavg) (frame rates share the machine with whatever else runs)"
  echo
  "$build/bench/report" --summary "$runs" --fps "$fps" --png "$out/report.png"
} | tee "$out/report.txt"
