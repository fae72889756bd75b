#!/usr/bin/env bash
# Fails when a layer includes what it must not: game code reaching a platform library directly,
# the engine reaching game code, or a game layer reaching a layer above it. The build enforces the
# same through each library's include view; this check names the offending line.
set -u
cd "$(dirname "$0")/.."
status=0
game=$(grep -rnE '#\s*include\s*[<"](SDL|GL/|epoxy|bullet/|btBullet|Bullet|sqlite3|nlohmann)' core gameplay garage menus ads 2>/dev/null)
if [ -n "$game" ]; then
  echo "game code includes a platform library (go through the engine):"; echo "$game"; status=1
fi
engine=$(grep -rnE '#\s*include\s*"(core|gameplay|garage|menus|ads|app)/' engine 2>/dev/null)
if [ -n "$engine" ]; then
  echo "engine code includes game code:"; echo "$engine"; status=1
fi
# Each game layer and the layers above it, which it must not include:
# engine <- core <- ads <- garage, menus <- gameplay <- ads/dispatch <- app.
check_layer() {
  local layer=$1 above=$2 found
  shift 2
  found=$(grep -rnE "#\\s*include\\s*\"($above)/" "$@" 2>/dev/null)
  if [ -n "$found" ]; then
    echo "$layer includes a layer above it:"; echo "$found"; status=1
  fi
}
check_layer core "ads|garage|menus|gameplay|app" core
check_layer ads "ads/dispatch|garage|menus|gameplay|app" $(find ads -maxdepth 1 -type f)
check_layer garage "ads/dispatch|menus|gameplay|app" garage
check_layer menus "ads/dispatch|garage|gameplay|app" menus
check_layer gameplay "ads/dispatch|app" gameplay
check_layer ads/dispatch "app" ads/dispatch
[ $status -eq 0 ] && echo "boundaries: ok"
exit $status
