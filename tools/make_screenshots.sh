#!/bin/bash
# Takes the screenshots in docs/: the menu and every level a few seconds in,
# rendered by the game itself on a virtual display.
#
#   tools/make_screenshots.sh [build-dir]     (needs Xvfb)
set -eu
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BIN=${1:-$ROOT/build}/velmora
OUT=$ROOT/docs/levels
mkdir -p "$OUT"
DISPLAY_NUM=:97
Xvfb $DISPLAY_NUM -screen 0 1280x720x24 >/dev/null 2>&1 &
XVFB=$!
trap 'kill $XVFB' EXIT
sleep 2
shot() {  # scene seconds file
    local data
    data=$(mktemp -d)
    DISPLAY=$DISPLAY_NUM "$BIN" --content "$ROOT/content" --scene "$1" --window 640x360 \
        --screenshot-at "$2:$OUT/$3.png" --quit-after "$(echo "$2 + 1" | bc)" --data-dir "$data" >/dev/null 2>&1 || true
    rm -rf "$data"
}
shot Menu 7 Menu
python3 -c "import json; print('\n'.join(json.load(open('$ROOT/content/build.json'))['scenes'][2:]))" |
    while read -r scene; do shot "$scene" 6 "$scene"; done
