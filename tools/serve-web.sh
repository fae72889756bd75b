#!/usr/bin/env bash
# Serves the browser build's page (build/web-page, made by `cmake --build --preset web-page`) on
# this machine: http://127.0.0.1:PORT/ (default 8000). With --lan it listens on every network
# interface instead, over HTTPS, for a phone on the same network to open https://THIS-MACHINE:PORT/.
# The page's threads need the browser's shared memory, which it grants only to a page sent with
# the cross-origin isolation headers below and from a secure origin: localhost counts as one, an
# address on the network only over HTTPS. For that --lan makes, on its first use, a self-signed
# certificate in build/web-page/serve-cert/ (made again when this machine's addresses change); a
# phone asks once to accept it.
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

cert="" key=""
if [ "$host" = 0.0.0.0 ]; then
  # This machine's IPv4 addresses on its networks (the loopback left out).
  addresses=$({ hostname -I 2>/dev/null || true; } | tr ' ' '\n' | grep -E '^[0-9]+(\.[0-9]+){3}$' |
              grep -v '^127\.' || true)
  [ -n "$addresses" ] || echo "serve-web: found no network address of this machine" >&2
  san="DNS:localhost,IP:127.0.0.1"
  for a in $addresses; do san="$san,IP:$a"; done
  certDir=$dir/serve-cert
  cert=$certDir/cert.pem key=$certDir/key.pem
  if [ ! -s "$cert" ] || [ ! -s "$key" ] || [ "$(cat "$certDir/names" 2>/dev/null)" != "$san" ]; then
    command -v openssl >/dev/null || { echo "serve-web: openssl is missing (tools/install-deps.sh)" >&2; exit 2; }
    mkdir -p "$certDir"
    chmod 700 "$certDir"
    rm -f "$key"
    # The key is made readable by its owner only; openssl's chatter is shown only if it fails.
    if ! made=$( (umask 077 && openssl req -x509 -newkey rsa:2048 -nodes -days 365 \
        -subj /CN=vorn-offroad-local -addext "subjectAltName=$san" \
        -keyout "$key" -out "$cert") 2>&1); then
      echo "serve-web: openssl could not make the certificate:" >&2
      grep -iv 'private key' <<<"$made" >&2 || true
      exit 2
    fi
    chmod 600 "$key"
    echo "$san" >"$certDir/names"
    echo "serve-web: made a self-signed certificate in $certDir"
  fi
  echo "serve-web: on a phone on the same network open (it asks once to accept this machine's"
  echo "serve-web: own certificate: accept it, e.g. Advanced, then Proceed):"
  for a in $addresses; do echo "serve-web:   https://$a:$port/"; done
  echo "serve-web: here: https://127.0.0.1:$port/ (Ctrl-C stops)"
else
  echo "serve-web: http://$host:$port/ (Ctrl-C stops)"
fi
exec python3 - "$host" "$port" "$dir" "$cert" "$key" <<'PY'
import functools, http.server, ssl, sys

host, port, folder, cert, key = sys.argv[1], int(sys.argv[2]), sys.argv[3], sys.argv[4], sys.argv[5]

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

class Server(http.server.ThreadingHTTPServer):
    def handle_error(self, request, client_address):
        # A browser that has not yet accepted the certificate drops the connection: one line.
        error = sys.exc_info()[1]
        if isinstance(error, (ssl.SSLError, ConnectionError)):
            print(f"serve-web: {client_address[0]}: {error.__class__.__name__}", file=sys.stderr)
        else:
            super().handle_error(request, client_address)

server = Server((host, port), functools.partial(Page, directory=folder))
if cert:
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(cert, key)
    # The handshake happens in each request's own thread, so one stalled client holds up no other.
    server.socket = context.wrap_socket(server.socket, server_side=True,
                                        do_handshake_on_connect=False)
server.serve_forever()
PY
