#!/usr/bin/env bash
# Builds the Debian package from the release build, checks its metadata and contents, unpacks it
# into a scratch root and plays the headless demo with the unpacked binary, which must read the
# packaged assets (not the source tree's).
#   bash tools/check-package.sh            (after cmake --build --preset release)
set -euo pipefail
cd "$(dirname "$0")/.."
build=build/release
[ -x "$build/vorn-offroad" ] || { echo "check-package: build the release preset first" >&2; exit 2; }

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
(cd "$build" && cpack -G DEB -B "$scratch/out" >"$scratch/cpack.log" 2>&1) ||
  { cat "$scratch/cpack.log"; echo "check-package: cpack failed" >&2; exit 1; }
deb=$(ls "$scratch"/out/vorn-offroad_*.deb)
echo "check-package: built $(basename "$deb")"

dpkg-deb --info "$deb" | grep -E '^ (Package|Version|Depends):'
contents=$(dpkg-deb --contents "$deb")
for f in ./usr/bin/vorn-offroad ./usr/share/applications/vorn-offroad.desktop \
         ./usr/share/icons/hicolor/scalable/apps/vorn-offroad.svg \
         ./usr/share/metainfo/com.example.VornOffroad.metainfo.xml \
         ./usr/share/vorn-offroad/assets/scenes/splash.json \
         ./usr/share/vorn-offroad/assets/demo/autopilot.script; do
  grep -q " $f\$" <<<"$contents" || { echo "check-package: $f is missing from the package" >&2; exit 1; }
done
desktop-file-validate packaging/vorn-offroad.desktop

root="$scratch/root"
dpkg-deb -x "$deb" "$root"
bin="$root/usr/bin/vorn-offroad"
where=$("$bin" --version | sed -n 's/^assets: //p')
[ "$where" = "$root/usr/share/vorn-offroad/assets" ] ||
  { echo "check-package: the unpacked game reads assets from '$where'" >&2; exit 1; }
HOME="$scratch/home" "$bin" --headless >"$scratch/demo.log" 2>&1 ||
  { cat "$scratch/demo.log"; echo "check-package: the unpacked game's demo failed" >&2; exit 1; }
tail -n 1 "$scratch/demo.log"
echo "check-package: the package installs and plays"
