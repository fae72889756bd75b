#!/usr/bin/env bash
# Serves the browser build's page (build/web-page, made by `cmake --build --preset web-page`) on
# this machine: http://127.0.0.1:PORT/ (default 8000). With --lan it listens on every network
# interface instead, for a phone on the same network to open http://THIS-MACHINE:PORT/.
# The page's threads need the browser's shared memory, which it grants only to a page sent with
# the cross-origin isolation headers below (and from a secure origin: localhost counts as one).
#   bash tools/serve-web.sh [--lan] [PORT]
set -euo pipefail
cd "$(dirname "$0")/.."
host=127.0.0.1
if [ "${1:-}" = "--lan" ]; then
  host=0.0.0.0
  shift
fi
port=${1:-8000}
case $port in '' | *[!0-9]*) echo "serve-web: the port must be a number" >&2; exit 2 ;; esac
dir=build/web-page
[ -f "$dir/vorn-offroad.html" ] ||
  { echo "serve-web: build the page first: cmake --preset web-page && cmake --build --preset web-page" >&2; exit 2; }
echo "serve-web: http://$host:$port/ (Ctrl-C stops)"
exec python3 - "$host" "$port" "$dir" <<'PY'
import functools, http.server, sys

host, port, folder = sys.argv[1], int(sys.argv[2]), sys.argv[3]

class Page(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".js": "text/javascript",
                      ".data": "application/octet-stream"}

    def do_GET(self):
        if self.path in ("/", "/index.html"):
            self.path = "/vorn-offroad.html"
        super().do_GET()

    def end_headers(self):
        self.send_header("Cross-Origin-Opener-Policy", "same-origin")
        self.send_header("Cross-Origin-Embedder-Policy", "require-corp")
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

handler = functools.partial(Page, directory=folder)
http.server.ThreadingHTTPServer((host, port), handler).serve_forever()
PY
