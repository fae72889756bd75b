#!/usr/bin/env bash
# Serves the browser build's page (build/web-page, made by `cmake --build --preset web-page`) on
# this machine: http://127.0.0.1:PORT/ (default 8000). Only the page's own files are sent
# (tools/web/serve_page.py), gzipped where the build packed them. With --lan it listens on every
# network interface instead, over HTTPS, for a phone on the same network to open
# https://THIS-MACHINE:PORT/: a page installs its service worker only from a secure origin, which
# localhost is and an address on the network is only over HTTPS. For that --lan makes, on its
# first use, a self-signed certificate in build/web-serve-cert/ (outside the served folder; made
# again when this machine's addresses change); a phone asks once to accept it.
#   bash tools/serve-web.sh [--lan] [PORT]      (in either order)
set -euo pipefail
cd "$(dirname "$0")/.."
host=127.0.0.1 port=""
for arg in "$@"; do
  case $arg in
    --lan) host=0.0.0.0 ;;
    -h | --help) sed -n '2,10p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    -*) echo "serve-web: unknown option $arg (usage: serve-web.sh [--lan] [PORT])" >&2; exit 2 ;;
    *)
      [ -z "$port" ] || { echo "serve-web: one port only (usage: serve-web.sh [--lan] [PORT])" >&2; exit 2; }
      port=$arg
      ;;
  esac
done
port=${port:-8000}
case $port in
  *[!0-9]* | 0* | ??????*) echo "serve-web: the port must be a number from 1 to 65535, not '$port'" >&2; exit 2 ;;
esac
[ "$port" -le 65535 ] || { echo "serve-web: the port must be a number from 1 to 65535, not '$port'" >&2; exit 2; }
dir=build/web-page
[ -f "$dir/vorn-offroad.html" ] ||
  { echo "serve-web: build the page first: cmake --preset web-page && cmake --build --preset web-page" >&2; exit 2; }

# Earlier builds kept the certificate inside the served folder.
rm -rf "$dir/serve-cert"
cert="" key=""
if [ "$host" = 0.0.0.0 ]; then
  # This machine's IPv4 addresses on its networks (the loopback left out).
  addresses=$({ hostname -I 2>/dev/null || true; } | tr ' ' '\n' | grep -E '^[0-9]+(\.[0-9]+){3}$' |
              grep -v '^127\.' || true)
  [ -n "$addresses" ] || echo "serve-web: found no network address of this machine" >&2
  san="DNS:localhost,IP:127.0.0.1"
  for a in $addresses; do san="$san,IP:$a"; done
  certDir=build/web-serve-cert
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
if [ -n "$cert" ]; then
  exec python3 tools/web/serve_page.py "$host" "$port" "$dir" "$cert" "$key"
fi
exec python3 tools/web/serve_page.py "$host" "$port" "$dir"
