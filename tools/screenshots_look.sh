#!/bin/sh
# Pictures of how the game looks, for a person to judge: the main menu, the profile with its
# avatars, the garage with its paint, rim and flag shops, and three levels with the sun's shadows
# and the dust, mud or spray behind the vehicle, written as PNGs into OUTDIR
# (default ./screenshots_look):
#   tools/screenshots_look.sh [BUILD_DIR] [OUTDIR]
# Runs the game windowed under xvfb-run with automation scripts of `show`, `wait` and
# `screenshot`, each in a fresh save directory.
set -eu
BUILD=${1:-build/debug}
OUT=${2:-screenshots_look}
GAME="$BUILD/vorn-offroad"
mkdir -p "$OUT"
OUT=$(cd "$OUT" && pwd)
TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT

. "$(dirname "$0")/screenshots/shoot.sh"
GARAGE="$PROFILE
click MainMenuScreen/StartToVehicleSelectionBtn"
shoot splash SplashVorn1 "# the logo while the hub loads"
shoot main_menu MainMenuVorn1 "$PROFILE"
shoot profile MainMenuVorn1 "click MainMenuScreen/StartToProfileBtn" "click ProfileScreen/EditBtn" \
  "click ProfileScreen/Avatars/Boy2"
shoot garage MainMenuVorn1 "$GARAGE"
shoot garage_paint MainMenuVorn1 "$GARAGE" "wait 0.3" "show GarageScreen/Canvas/BodyPanel1" \
  "call Garage_Vorn_Kx Truck1TextureLock 5"
shoot garage_rims MainMenuVorn1 "$GARAGE" "wait 0.3" "show GarageScreen/Canvas/RimPanel1" \
  "call Garage_Vorn_Kx Rim1TextureLock 2"
shoot garage_flags MainMenuVorn1 "$GARAGE" "wait 0.3" "click GarageScreen/Canvas/FlagBtn" \
  "call Garage_Vorn_Kx FlagTextureLock 4"
# Levels from the level select, the autopilot driving, with what each ground throws up: dust on
# level 1's dirt road, mud spray in level 7's mud hole, a splash in level 6's ford.
level() {  # name level seconds-of-autopilot
  shoot "$1" MainMenuVorn1 "call Levels_Vorn_Kx SelectLevel $(($2 - 1))" "wait 4.5" "autopilot $3"
}
level level1 1 5
level level7_mud 7 13
level level6_ford 6 52
