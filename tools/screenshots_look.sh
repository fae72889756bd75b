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

shoot() {  # name scene script-lines...
  name=$1 scene=$2
  shift 2
  printf '%s\n' "wait 1" "$@" "wait 0.5" "screenshot $OUT/$name.png" > "$TMP/$name.script"
  mkdir -p "$TMP/$name.data"
  xvfb-run -a -s "-screen 0 1280x720x24" "$GAME" --scene "$scene" --data-dir "$TMP/$name.data" \
    --script "$TMP/$name.script" > "$TMP/$name.log" 2>&1 || {
    echo "$name: the run failed:" >&2
    cat "$TMP/$name.log" >&2
    return 1
  }
  echo "$OUT/$name.png"
}

# A player with a profile, so that the menu leads on to the garage.
PROFILE='click MainMenuScreen/StartToProfileBtn
click ProfileScreen/EditBtn
type ProfileScreen/NameEntry Dana
click ProfileScreen/GirlBtn
click ProfileScreen/Avatars/Girl3
click ProfileScreen/SaveBtn
wait 0.2'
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
