#!/bin/bash
# Takes the gallery in docs/levels/, rendered by the game itself on a virtual
# display: the splash and menu screens at a landscape and a tall phone window,
# and for every level three shots of the plan bot (tests/playthrough/) playing
# it in a window: the start, mid-mission and the result screen.
#
#   tools/make_screenshots.sh [build-dir]     (needs Xvfb and ImageMagick)
#   MENU_ONLY=1 tools/make_screenshots.sh     the menus alone
#   JOBS=3                                    levels played side by side
#   LEVELS="Level1 Level5"                    only these levels, no menus
set -eu
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BIN=${1:-$ROOT/build}/velmora
OUT=$ROOT/docs/levels
CONVERT=${CONVERT:-/usr/bin/convert}
JOBS=${JOBS:-3}
DT=0.0166666667
mkdir -p "$OUT"
# A display of our own: the first number without a server's lock file, tall
# enough for the phone-shaped window.
n=97
while [ -e /tmp/.X$n-lock ]; do n=$((n + 1)); done
export DISPLAY=:$n
Xvfb "$DISPLAY" -screen 0 1280x1280x24 -nolisten tcp >/dev/null 2>&1 &
XVFB=$!
WORK=$(mktemp -d)
trap 'kill $XVFB; rm -rf "$WORK"' EXIT
sleep 2

# Shots stay small: 640 pixels wide, metadata stripped.
shrink() { [ -f "$1" ] && "$CONVERT" "$1" -strip -resize '640x>' "$1"; }

menu_shot() {  # window seconds file [input script]
    local data input=()
    data=$(mktemp -d -p "$WORK")
    rm -f "$OUT/$3.png"  # the game never overwrites a screenshot
    if [ $# -ge 4 ]; then
        printf '%b' "$4" > "$data/input.txt"
        input=(--input "$data/input.txt")
    fi
    "$BIN" --content "$ROOT/content" --scene "${SCENE:-Menu}" --window "$1" "${input[@]}" \
        --screenshot-at "$2:$OUT/$3.png" --quit-after "$(echo "$2 + 1" | bc)" --data-dir "$data" >/dev/null 2>&1 || true
    shrink "$OUT/$3.png"
}
for size in $([ -n "${LEVELS:-}" ] || echo 1280x720 720x1280); do
    tag=$([ $size = 1280x720 ] && echo "" || echo "_tall")
    SCENE=Splash menu_shot $size 2 "Splash$tag"
    menu_shot $size 7 "Menu$tag"
    menu_shot $size 8 "Menu_modes$tag" 'at 6 click "Canvas/Mmenu/PlayButton"\n'
    menu_shot $size 9 "Menu_career$tag" 'at 6 click "Canvas/Mmenu/PlayButton"\nat 7 click "Canvas/ModeScreen/CareerButton"\n'
    menu_shot $size 8 "Menu_options$tag" 'at 6 click "Canvas/Mmenu/OptionsButton"\n'
done
[ "${MENU_ONLY:-0}" = 1 ] && exit 0

# One level: a headless run of its plan first, to learn when the middle step
# starts; the windowed run takes the same fixed steps, so it is there at the
# same moment. It plays at the headless runs' 1280 x 720, where the plans are
# made, and is scaled down afterwards.
level_shots() {
    local scene=$1 plan=$ROOT/tests/playthrough/$1.json data log steps mid
    data=$(mktemp -d -p "$WORK")
    log=$data/headless.log
    "$BIN" --headless --content "$ROOT/content" --scene "$scene" --bot "plan:$plan" --dt $DT \
        --data-dir "$data" --log "$log" --quiet >/dev/null 2>&1 || true
    steps=$(grep -c 'plan step [0-9]* at' "$log" || true)
    mid=$(grep -o 'plan step [0-9]* at [0-9.]*' "$log" | sed -n "$(((steps + 1) / 2))p" | awk '{print $5}')
    rm -rf "$data"
    data=$(mktemp -d -p "$WORK")
    rm -f "$OUT/${scene}_start.png" "$OUT/${scene}_mid.png" "$OUT/${scene}_result.png"
    "$BIN" --content "$ROOT/content" --scene "$scene" --window 1280x720 --bot "plan:$plan" --dt $DT \
        --screenshot-at "3:$OUT/${scene}_start.png" \
        --screenshot-at "$(echo "${mid:-20} + 2" | bc):$OUT/${scene}_mid.png" \
        --screenshot-when-done "$OUT/${scene}_result.png" --quit-after 400 --data-dir "$data" \
        --log "$data/window.log" --quiet >/dev/null 2>&1 || true
    # The windows share the display and take the focus from one another; the
    # bot's run plays on regardless, so a plan that fails here is a fault.
    if grep -q "timed out" "$data/window.log"; then
        echo "$scene: the windowed run did not clear the level: $(grep -m1 'timed out' "$data/window.log")" >&2
    fi
    for k in start mid result; do shrink "$OUT/${scene}_$k.png"; done
    echo "$scene"
}
export -f level_shots shrink
export ROOT BIN OUT CONVERT DT WORK
if [ -n "${LEVELS:-}" ]; then
    printf '%s\n' $LEVELS
else
    python3 -c "import json; print('\n'.join(json.load(open('$ROOT/content/build.json'))['scenes'][2:]))"
fi | xargs -P "$JOBS" -I{} bash -c 'level_shots {}'
