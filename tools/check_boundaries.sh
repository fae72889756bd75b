#!/usr/bin/env bash
# Fails when a layer includes what it must not: game code reaching a platform library directly,
# or the engine reaching game code.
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
[ $status -eq 0 ] && echo "boundaries: ok"
exit $status
