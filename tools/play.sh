#!/usr/bin/env bash
# Plays the built game: in a window when a display exists, else the headless demo.
set -euo pipefail
cd "$(dirname "$0")/.."
bin=build/release/vorn-offroad
[ -x "$bin" ] || bin=build/debug/vorn-offroad
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec "$bin" "$@"
fi
echo "play: no display found; running the headless demo (see README for scripts)"
exec "$bin" --headless "$@"
