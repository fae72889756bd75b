#!/usr/bin/env bash
# Builds the browser page (preset web-page), checks its server's refusals, serves it on this machine
# and runs the smoke test in headless Chromium (tools/web/smoke-page.js: the menu, sound after a
# tap, saves, level 1 and its frame rate, an offline reload, Exit); the screenshots are kept in
# OUT_DIR (default build/web-page/smoke).
#   bash tools/web/test-page.sh [OUT_DIR]
set -euo pipefail
cd "$(dirname "$0")/../.."
out=${1:-build/web-page/smoke}
command -v chromium >/dev/null || { echo "test-page: chromium is missing (tools/install-deps.sh)" >&2; exit 2; }
bash tools/web/build-deps.sh
cmake --preset web-page >/dev/null
cmake --build --preset web-page -j "$(nproc)"
# The server refuses all but the page's own files (its --lan mode too, now that the page is built).
python3 tools/web/test_serve.py
# A free port on the loopback, taken by the server for as long as the test runs.
port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
bash tools/serve-web.sh "$port" >"$PWD/build/web-serve.log" 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null || true' EXIT
for _ in $(seq 50); do
  python3 -c "import socket; socket.create_connection(('127.0.0.1', $port), 0.2)" 2>/dev/null && break
  sleep 0.1
done
# A browser without WebGL 2 is told so in words.
profile=$(mktemp -d)
said=$(timeout 60 chromium --headless=new --no-sandbox --user-data-dir="$profile" --disable-3d-apis \
         --virtual-time-budget=5000 --dump-dom "http://127.0.0.1:$port/" 2>/dev/null || true)
rm -rf "$profile"
grep -q 'needs WebGL 2, which this browser does not offer' <<<"$said" ||
  { echo "test-page: a browser without WebGL 2 is not told why the game does not start" >&2; exit 1; }
echo "test-page: a browser without WebGL 2 is told so"
# The smoke test stops the server (this process, serve-web.sh's Python) to reload the page offline.
VORN_SMOKE_SERVER_PID=$server timeout 420 node tools/web/smoke-page.js "http://127.0.0.1:$port/" "$out"
