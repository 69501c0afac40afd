#!/bin/sh
# Instructions of world W's timed loop through our engine and on plain
# Bullet, counted by callgrind (only inside run_loop, so building the scene
# is left out), and their ratio.
#   bench/world_w_callgrind.sh [BUILD_DIR] [SCALE]
set -eu
build=${1:-build}
scale=${2:-1}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
count() {
    valgrind --tool=callgrind --toggle-collect='*run_loop*' --callgrind-out-file="$out/$1.cg" \
        "$build/bench/$1" --scale "$scale" >"$out/$1.txt" 2>"$out/$1.err"
    sed -n 's/.*Collected : \([0-9]*\).*/\1/p' "$out/$1.err"
}
plain=$(count world_w_plain)
ours=$(count world_w)
grep wheels_in_contact "$out/world_w.txt"
echo "scale $scale: plain Bullet $plain instructions, engine $ours instructions"
awk -v a="$ours" -v b="$plain" 'BEGIN { printf "instruction_ratio_to_plain: %.3f\n", a / b }'
