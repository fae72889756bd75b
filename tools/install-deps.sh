#!/usr/bin/env bash
# Installs the Debian 12 packages the build, the tests and the window need (only those missing).
# Runs apt-get directly as root, or through sudo otherwise.
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev libsdl2-image-dev libepoxy-dev
  libbullet-dev libsqlite3-dev nlohmann-json3-dev libstb-dev
  libtinygltf-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-dejavu-core xvfb xauth xdotool
  desktop-file-utils appstream lintian  # the package's checks (tools/check-package.sh)
  clang-14 libclang-rt-14-dev
  ccache clang-format  # the build cache CI shares between its builds; tools/check-format.sh
  chromium
  openssl  # the certificate tools/serve-web.sh --lan makes
  vorbis-tools  # the browser page's sounds, encoded as Ogg Vorbis (tools/web/stage_assets.py)
  brotli  # the browser page's files precompressed in Brotli beside gzip (tools/web/pack_page.py)
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: all build packages are present"
  exit 0
fi

sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
echo "install-deps: installing ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
