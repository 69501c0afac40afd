#!/usr/bin/env bash
# Serves a browser build and plays it in headless Chromium (play.mjs).
#   tests/web/run.sh [BUILD_DIR]   (default build-web)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
dir=$(realpath "${1:-build-web}")
[ -e "$dir/index.html" ] || { echo "no browser build in $dir (tools/setup.sh web)" >&2; exit 2; }
(cd "$here" && npm ci --no-audit --no-fund --silent)
port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
python3 "$here/../../tools/web/serve.py" "$dir" --port "$port" --quiet &
server=$!
trap 'kill $server 2>/dev/null || true' EXIT
python3 - "$port" <<'PY'
import socket, sys, time
for _ in range(100):
    try:
        socket.create_connection(("127.0.0.1", int(sys.argv[1])), 1).close()
        break
    except OSError:
        time.sleep(0.1)
PY
timeout 900 node "$here/play.mjs" "http://127.0.0.1:$port/" "$dir/web-test"
