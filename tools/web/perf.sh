#!/usr/bin/env bash
# Browser build beside the desktop build, on this machine, in one run: frame
# rate and time to the first frame of each level at 1280x720 under software
# GL (headless Chromium's SwiftShader; the desktop under Xvfb with Mesa),
# and the page's download size. Needs both builds (tools/setup.sh web; build/).
#   tools/web/perf.sh [SECONDS] [LEVEL...]     (default 10 s; Level1 Level10)
set -euo pipefail
cd "$(dirname "$0")/../.."
seconds=${1:-10}
shift || true
levels=("${@:-Level1}")
[ $# -gt 0 ] || levels=(Level1 Level10)
web=build-web
(cd tests/web && npm ci --no-audit --no-fund --silent)

echo "== page size (bytes: raw, gzip -9)"
total=0
for f in index.html index.js index.worker.js index.wasm index.data; do
  raw=$(stat -c %s "$web/$f")
  gz=$(gzip -9 -c "$web/$f" | wc -c)
  total=$((total + gz))
  echo "$f $raw $gz"
done
echo "total compressed $total"

if [ -z "${DISPLAY:-}" ]; then
  n=90
  while [ -e /tmp/.X$n-lock ]; do n=$((n + 1)); done
  Xvfb :$n -screen 0 1280x720x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb=$!
  export DISPLAY=:$n
  sleep 1
fi
port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
python3 tools/web/serve.py "$web" --port "$port" --quiet &
server=$!
trap 'kill $server ${xvfb:-} 2>/dev/null || true' EXIT
sleep 1
data=$(mktemp -d)
for level in "${levels[@]}"; do
  echo "== $level"
  printf 'desktop: '
  VELMORA_QUIET=1 ./build/velmora --data-dir "$data" --scene "$level" --print-fps --quit-after $((seconds + 1)) 2>/dev/null | grep '^fps'
  printf 'browser: '
  node tests/web/perf.mjs "http://127.0.0.1:$port/" "$seconds" "$level"
done
rm -rf "$data"
