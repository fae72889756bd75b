#!/usr/bin/env bash
# Builds the libraries the web build links (Bullet and SQLite; SDL2 and friends by build-sdl.sh) for WebAssembly from Debian's own
# source packages, with Debian's Emscripten, into build/web-deps/{include,lib}. Header-only
# libraries (JSON, stb) come from the machine's Debian packages. Nothing else is downloaded.
#   bash tools/web/build-deps.sh
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$PWD
out=$root/build/web-deps
# Kept between runs outside the tree when VORN_WEB_DEPS_CACHE names a folder.
source tools/web/deps-cache.sh
# The browser page's window and sound libraries are a second step with a stamp of its own.
[ -f "$out/.done" ] && { echo "web-deps: already built in $out"; exec bash tools/web/build-sdl.sh; }

sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
need=()
for p in emscripten tcl xz-utils nlohmann-json3-dev libstb-dev libbullet-dev libtinygltf-dev dpkg-dev; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || need+=("$p")
done
# Source packages need a deb-src entry; it goes in a file of its own beside the machine's list.
src_list=/etc/apt/sources.list.d/vorn-debian-src.sources
if ! grep -rqs '^Types:.*deb-src\|^deb-src' /etc/apt/sources.list /etc/apt/sources.list.d/; then
  $sudo tee "$src_list" >/dev/null <<'LIST'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
LIST
  fresh_sources=1
fi
if [ ${#need[@]} -gt 0 ] || [ -n "${fresh_sources:-}" ]; then
  $sudo apt-get update -qq
fi
if [ ${#need[@]} -gt 0 ]; then
  echo "web-deps: installing ${need[*]}"
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${need[@]}"
fi

work=$root/build/web-deps-src
rm -rf "$work" && mkdir -p "$work" "$out/include" "$out/lib"
cd "$work"
apt-get source --download-only bullet sqlite3 >/dev/null 2>&1 ||
  { echo "web-deps: apt-get source failed (is a deb-src entry reachable?)" >&2; exit 1; }
jobs=$(nproc)

echo "web-deps: Bullet"
tar xf bullet_*.orig.tar.xz
bullet=$(ls -d "$work"/bullet3-*/)
# Only the parts the game links, in single precision as Debian's libbullet-dev.
# The page runs on the browser's main thread alone (no shared memory): nothing is threaded code.
emcmake cmake -S "$bullet" -B bullet-build -DCMAKE_BUILD_TYPE=Release \
  -DBUILD_SHARED_LIBS=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_BULLET2_DEMOS=OFF \
  -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_PYBULLET=OFF -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF \
  -DBUILD_BULLET3=OFF -DINSTALL_LIBS=ON -DUSE_GRAPHICAL_BENCHMARK=OFF \
  -DCMAKE_INSTALL_PREFIX="$out" >bullet-configure.log 2>&1 ||
  { tail -20 bullet-configure.log; exit 1; }
cmake --build bullet-build -j "$jobs" --target LinearMath BulletCollision BulletDynamics >bullet-build.log 2>&1 ||
  { tail -20 bullet-build.log; exit 1; }
cp bullet-build/src/LinearMath/libLinearMath.a bullet-build/src/BulletCollision/libBulletCollision.a \
   bullet-build/src/BulletDynamics/libBulletDynamics.a "$out/lib/"
mkdir -p "$out/include/bullet"
(cd "$bullet/src" && find . -name '*.h' -exec cp --parents {} "$out/include/bullet/" \;)

echo "web-deps: SQLite"
tar xf sqlite3_*.orig.tar.xz
sqlite=$(ls -d "$work"/sqlite3-*/)
# The amalgamation is made by the source tree's own tools (host compiler and tclsh).
(mkdir -p sqlite-build && cd sqlite-build && "$sqlite/configure" --disable-tcl >configure.log 2>&1 &&
  make sqlite3.c >make.log 2>&1) || { tail -20 sqlite-build/*.log; exit 1; }
emcc -O2 -c sqlite-build/sqlite3.c -o sqlite-build/sqlite3.o \
  -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DEFAULT_FOREIGN_KEYS=1
emar rcs "$out/lib/libsqlite3.a" sqlite-build/sqlite3.o
cp sqlite-build/sqlite3.h "$out/include/"

echo "web-deps: stb_image"
# Debian's libstb exports the decoder for the desktop build; the web build compiles its own.
printf '#define STB_IMAGE_IMPLEMENTATION\n#include <stb_image.h>\n' >stb_image.c
printf '#define STB_IMAGE_WRITE_IMPLEMENTATION\n#include <stb_image_write.h>\n' >stb_image_write.c
emcc -O2 -I/usr/include/stb -c stb_image.c -o stb_image.o
emcc -O2 -I/usr/include/stb -c stb_image_write.c -o stb_image_write.o
emar rcs "$out/lib/libstb.a" stb_image.o stb_image_write.o

# Header-only libraries from the Debian packages, under include paths of their own.
ln -sfn /usr/include/nlohmann "$out/include/nlohmann"
ln -sfn /usr/include/stb "$out/include/stb"

echo "web-deps: tinygltf"
# Debian's libtinygltf is a shared library for the desktop; the same header, compiled here.
printf '#define TINYGLTF_IMPLEMENTATION\n#include <tiny_gltf.h>\n' >tiny_gltf.cpp
mkdir -p "$out/include/tinygltf" && ln -sfn /usr/include/tiny_gltf.h "$out/include/tinygltf/tiny_gltf.h"
em++ -std=c++20 -O2 -fexceptions -I"$out/include/tinygltf" -I"$out/include" \
  -I/usr/include/stb -c tiny_gltf.cpp -o tiny_gltf.o
emar rcs "$out/lib/libtinygltf.a" tiny_gltf.o

touch "$out/.done"
echo "web-deps: built in $out"
cd "$root" && exec bash tools/web/build-sdl.sh
