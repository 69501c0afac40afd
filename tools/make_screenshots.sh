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
# A display of our own: the first number without a server's lock file.
n=97
while [ -e /tmp/.X$n-lock ]; do n=$((n + 1)); done
DISPLAY_NUM=:$n
Xvfb $DISPLAY_NUM -screen 0 1280x720x24 >/dev/null 2>&1 &
XVFB=$!
trap 'kill $XVFB' EXIT
sleep 2
shot() {  # scene seconds file [input script]
    local data
    data=$(mktemp -d)
    rm -f "$OUT/$3.png"  # the game never overwrites a screenshot
    local input=()
    if [ $# -ge 4 ]; then
        printf '%b' "$4" > "$data/input.txt"
        input=(--input "$data/input.txt")
    fi
    DISPLAY=$DISPLAY_NUM "$BIN" --content "$ROOT/content" --scene "$1" --window 640x360 "${input[@]}" \
        --screenshot-at "$2:$OUT/$3.png" --quit-after "$(echo "$2 + 1" | bc)" --data-dir "$data" >/dev/null 2>&1 || true
    rm -rf "$data"
}
shot Menu 7 Menu
shot Menu 8 Menu_modes 'at 6 click "Canvas/Mmenu/PlayButton"\n'
shot Menu 9 Menu_career 'at 6 click "Canvas/Mmenu/PlayButton"\nat 7 click "Canvas/ModeScreen/CareerButton"\n'
shot Menu 8 Menu_options 'at 6 click "Canvas/Mmenu/OptionsButton"\n'
[ "${MENU_ONLY:-0}" = 1 ] && exit 0
python3 -c "import json; print('\n'.join(json.load(open('$ROOT/content/build.json'))['scenes'][2:]))" |
    while read -r scene; do shot "$scene" 6 "$scene"; done
