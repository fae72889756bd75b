#!/usr/bin/env bash
# Pictures of the level's HUD under a virtual X server: countdown, mid-run, the pause panel's
# settings, the complete panel with the run's time and the best, a coin fading out and the lit
# finish gate. Usage:
#   tools/screenshots_hud.sh [OUT_DIR]     (default build/screenshots/hud)
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-build/screenshots/hud}
bin=build/release/vorn-offroad
[ -x "$bin" ] || bin=build/debug/vorn-offroad
mkdir -p "$out"
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
script="$data/hud.script"
sed "s|OUT/|$(realpath "$out")/|" tools/screenshots/hud.script >"$script"
xvfb-run -a -s "-screen 0 1280x720x24" \
  "$bin" --data-dir "$data/save" --scene GamePlayVorn1 --ads none --script "$script"
sed "s|OUT/|$(realpath "$out")/|" tools/screenshots/effects.script >"$script"
rm -rf "$data/save"
xvfb-run -a -s "-screen 0 1280x720x24" \
  "$bin" --data-dir "$data/save" --scene GamePlayVorn1 --ads none --script "$script"
ls -1 "$out"/hud_*.png
