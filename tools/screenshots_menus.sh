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

SHOOT_FIRST="set-pref TotalCash 12345"
SHOOT_FLAGS="--ads none"
. "$(dirname "$0")/screenshots/shoot.sh"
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
