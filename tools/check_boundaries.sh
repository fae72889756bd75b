#!/usr/bin/env bash
# Fails when a layer includes what it must not: game code reaching a platform library directly,
# the engine reaching game code, or a game layer reaching a layer above it. The build enforces the
# same through each library's include view; this check names the offending line.
set -u
cd "$(dirname "$0")/.."
status=0
game=$(grep -rnE '#\s*include\s*[<"](SDL|GL/|epoxy|bullet/|btBullet|Bullet|sqlite3|nlohmann)' core gameplay garage menus ads content/drive 2>/dev/null)
if [ -n "$game" ]; then
  echo "game code includes a platform library (go through the engine):"; echo "$game"; status=1
fi
engine=$(grep -rnE '#\s*include\s*"(core|gameplay|garage|menus|ads|content|app)/' engine 2>/dev/null)
if [ -n "$engine" ]; then
  echo "engine code includes game code:"; echo "$engine"; status=1
fi
# The level files are JSON text and height images; reading them needs no device, physics or store.
level=$(grep -rnE '#\s*include\s*[<"](SDL|GL/|epoxy|bullet/|btBullet|Bullet|sqlite3)' content/level content/editor 2>/dev/null)
if [ -n "$level" ]; then
  echo "the level reader or editor includes a device, physics or store library (go through the engine):"
  echo "$level"; status=1
fi
# Each game layer and the layers above it, which it must not include:
# engine <- core <- ads <- garage, menus <- gameplay <- ads/dispatch <- content <- app, where
# content/level (the level files' reader) stands on the engine alone, and content/editor (the
# level editor's model) on content/level and the engine.
check_layer() {
  local layer=$1 above=$2 found
  shift 2
  found=$(grep -rnE "#\\s*include\\s*\"($above)/" "$@" 2>/dev/null)
  if [ -n "$found" ]; then
    echo "$layer includes a layer above it:"; echo "$found"; status=1
  fi
}
check_layer core "ads|garage|menus|gameplay|content|app" core
check_layer ads "ads/dispatch|garage|menus|gameplay|content|app" $(find ads -maxdepth 1 -type f)
check_layer garage "ads/dispatch|menus|gameplay|content|app" garage
check_layer menus "ads/dispatch|garage|gameplay|content|app" menus
check_layer gameplay "ads/dispatch|content|app" gameplay
check_layer ads/dispatch "content|app" ads/dispatch
check_layer content/level "core|ads|garage|menus|gameplay|content/drive|content/editor|app" content/level
check_layer content/editor "core|ads|garage|menus|gameplay|content/drive|app" content/editor
check_layer content/drive "ads/dispatch|content/level|app" content/drive
[ $status -eq 0 ] && echo "boundaries: ok"
exit $status
