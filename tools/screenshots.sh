#!/usr/bin/env bash
# Pictures of every level as a player sees it: the start, the middle of the route and the finish's
# ending view, taken by the windowed game under a virtual display.
#
#   tools/screenshots.sh [OUT_DIR]      (default: build/screenshots)
#
# Needs xvfb (xvfb-run) and a built game (release, else debug). Writes level_N_start.png,
# level_N_middle.png and level_N_finish.png.
set -euo pipefail
cd "$(dirname "$0")/.."
out=$(realpath -m "${1:-build/screenshots}")
bin=build/release/vorn-offroad
[ -x "$bin" ] || bin=build/debug/vorn-offroad
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for n in $(seq 1 10); do
  script="$work/level_$n.script"
  {
    for _ in $(seq 2 "$n"); do echo "call GamePlay_Vorn_Kx Next"; done
    [ "$n" -gt 1 ] && echo "wait 3.1"
    echo "expect-visible Level$n true"
    echo "wait 1.5"
    echo "screenshot $out/level_${n}_start.png"
    echo "warp midway"
    echo "hold throttle 1.5"
    echo "screenshot $out/level_${n}_middle.png"
    echo "warp Finish"
    echo "wait 1.6"
    echo "screenshot $out/level_${n}_finish.png"
  } > "$script"
  xvfb-run -a -s "-screen 0 1280x720x24" "$bin" --data-dir "$work/data_$n" --ads none \
    --scene GamePlayVorn1 --script "$script"
  echo "level $n: $out/level_${n}_{start,middle,finish}.png"
done
