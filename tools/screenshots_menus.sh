#!/bin/sh
# Pictures of the menus' buttons, panels and icons, for a person to judge: the main menu with its
# settings and exit dialogs, the profile, the level select with some levels open, the garage with
# its shop sheets and coin packs, and the level's pause, complete and fail panels. Writes PNGs into
# OUTDIR (default build/screenshots/menus):
#   tools/screenshots_menus.sh [BUILD_DIR] [OUTDIR]
# Runs the game windowed under xvfb-run, one automation script per picture, each in a fresh save
# directory.
set -eu
cd "$(dirname "$0")/.."
BUILD=${1:-build/debug}
OUT=${2:-build/screenshots/menus}
GAME="$BUILD/vorn-offroad"
mkdir -p "$OUT"
OUT=$(cd "$OUT" && pwd)
TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT

shoot() {  # name scene script-lines...
  name=$1 scene=$2
  shift 2
  printf '%s\n' "set-pref TotalCash 12345" "wait 1" "$@" "wait 0.5" "screenshot $OUT/$name.png" \
    > "$TMP/$name.script"
  mkdir -p "$TMP/$name.data"
  xvfb-run -a -s "-screen 0 1280x720x24" "$GAME" --scene "$scene" --data-dir "$TMP/$name.data" \
    --ads none --script "$TMP/$name.script" > "$TMP/$name.log" 2>&1 || {
    echo "$name: the run failed:" >&2
    cat "$TMP/$name.log" >&2
    return 1
  }
  echo "$OUT/$name.png"
}

PROFILE='click MainMenuScreen/StartToProfileBtn
click ProfileScreen/EditBtn
type ProfileScreen/NameEntry Dana
click ProfileScreen/GirlBtn
click ProfileScreen/Avatars/Girl3
click ProfileScreen/SaveBtn
wait 0.2'
shoot menu MainMenuVorn1 "$PROFILE"
shoot menu_settings MainMenuVorn1 "$PROFILE" "click MainMenuScreen/TopBar/SettingsBtn"
shoot menu_exit MainMenuVorn1 "$PROFILE" "click MainMenuScreen/TopBar/ExitBtn"
shoot drive_settings MainMenuVorn1 "click MainMenuScreen/TopBar/SettingsBtn" \
  "click MainMenuScreen/SettingsPanel/DrivingBtn"
shoot profile MainMenuVorn1 "click MainMenuScreen/StartToProfileBtn" "click ProfileScreen/EditBtn"
# Three levels finished: levels 1 to 4 open, the rest locked.
shoot level_select MainMenuVorn1 "set-pref Level0 1" "set-pref Level1 1" "set-pref Level2 1" \
  "show LevelSelectScreen" "wait 0.2"
shoot garage MainMenuVorn1 "$PROFILE" "click MainMenuScreen/StartToVehicleSelectionBtn"
shoot garage_paint MainMenuVorn1 "$PROFILE" "click MainMenuScreen/StartToVehicleSelectionBtn" \
  "wait 0.3" "show GarageScreen/Canvas/BodyPanel1" "call Garage_Vorn_Kx Truck1TextureLock 5"
shoot garage_coins MainMenuVorn1 "$PROFILE" "click MainMenuScreen/StartToVehicleSelectionBtn" \
  "wait 0.3" "click GarageScreen/Canvas/CoinsBtn"
# The level's panels: pause after the countdown, complete at the finish gate, fail by giving up.
shoot level_pause GamePlayVorn1 "wait 3" "click Canvas/Hud/PauseButton" "wait 0.1"
shoot level_complete GamePlayVorn1 "wait 3" "warp Finish" "wait 6"
shoot level_fail GamePlayVorn1 "wait 3" "click Canvas/Hud/PauseButton" \
  "click Canvas/Panels/Pause/FailButton" "wait 3"
