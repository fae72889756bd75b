#!/usr/bin/env bash
# Builds the Debian package from the release build, checks its metadata and contents, runs lintian
# on it (any error fails), validates the desktop entry and the AppStream data, unpacks it into a
# scratch root and plays the headless demo with the unpacked binary, which must read the packaged
# assets (not the source tree's).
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

info=$(dpkg-deb --info "$deb")
grep -E '^ (Package|Version|Section|Depends|Recommends):' <<<"$info"
# OpenGL is loaded at run time, so no library dependency names it: the package must.
grep -qE '^ Depends:.*\blibgl1\b' <<<"$info" || { echo "check-package: Depends lacks libgl1" >&2; exit 1; }
grep -qE '^ Recommends:.*\blibgl1-mesa-dri\b' <<<"$info" ||
  { echo "check-package: Recommends lacks libgl1-mesa-dri" >&2; exit 1; }
contents=$(dpkg-deb --contents "$deb")
files=(./usr/games/vorn-offroad ./usr/share/applications/vorn-offroad.desktop
       ./usr/share/icons/hicolor/scalable/apps/vorn-offroad.svg
       ./usr/share/metainfo/com.example.vorn_offroad.metainfo.xml
       ./usr/share/man/man6/vorn-offroad.6.gz
       ./usr/share/doc/vorn-offroad/copyright ./usr/share/doc/vorn-offroad/changelog.gz
       ./usr/share/vorn-offroad/assets/scenes/splash.json
       ./usr/share/vorn-offroad/assets/demo/autopilot.script)
for size in 16 24 32 48 64 128 256; do
  files+=("./usr/share/icons/hicolor/${size}x${size}/apps/vorn-offroad.png")
done
for f in "${files[@]}"; do
  grep -q " $f\$" <<<"$contents" || { echo "check-package: $f is missing from the package" >&2; exit 1; }
done
desktop-file-validate packaging/vorn-offroad.desktop
appstreamcli validate --no-net packaging/com.example.vorn_offroad.metainfo.xml
# Errors fail the check; warnings are shown for the packager to weigh.
lintian --fail-on error --tag-display-limit 0 "$deb" ||
  { echo "check-package: lintian reports errors" >&2; exit 1; }

root="$scratch/root"
dpkg-deb -x "$deb" "$root"
bin="$root/usr/games/vorn-offroad"
where=$("$bin" --version | sed -n 's/^assets: //p')
[ "$where" = "$root/usr/share/vorn-offroad/assets" ] ||
  { echo "check-package: the unpacked game reads assets from '$where'" >&2; exit 1; }
# The manual page names every option the binary lists, its exit statuses and its files.
manual=$(zcat "$root/usr/share/man/man6/vorn-offroad.6.gz" | sed 's/\\-/-/g')
for flag in $("$bin" --help | grep -oE '^ +--[a-z-]+'); do
  grep -qF -- "$flag" <<<"$manual" || { echo "check-package: the manual page lacks $flag" >&2; exit 1; }
done
for section in "EXIT STATUS" FILES; do
  grep -q "^\.SH $section" <<<"$manual" ||
    { echo "check-package: the manual page lacks its $section" >&2; exit 1; }
done
HOME="$scratch/home" "$bin" --headless >"$scratch/demo.log" 2>&1 ||
  { cat "$scratch/demo.log"; echo "check-package: the unpacked game's demo failed" >&2; exit 1; }
tail -n 1 "$scratch/demo.log"
echo "check-package: the package installs and plays"
