#!/usr/bin/env bash
# Builds the window, font, image and sound libraries of the browser build (SDL2, FreeType,
# SDL2_ttf, SDL2_image, SDL2_mixer) for WebAssembly from Debian's own source packages, with
# Debian's Emscripten, into build/web-deps. Images use SDL2_image's own stb decoder and miniz
# writer, music its own stb_vorbis: no further libraries. Nothing else is downloaded.
# Run by tools/web/build-deps.sh (which installs Emscripten and the deb-src entry first).
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$PWD
out=$root/build/web-deps
# Kept between runs outside the tree when VORN_WEB_DEPS_CACHE names a folder.
source tools/web/deps-cache.sh
[ -f "$out/.sdl-done" ] && { echo "web-deps: SDL2 family already built in $out"; exit 0; }
work=$root/build/web-deps-src
mkdir -p "$work" "$out/include" "$out/lib"
cd "$work"
apt-get source --download-only libsdl2 libsdl2-ttf libsdl2-image libsdl2-mixer freetype >/dev/null 2>&1 ||
  { echo "web-deps: apt-get source failed (is a deb-src entry reachable?)" >&2; exit 1; }
jobs=$(nproc)
# The page runs on the browser's main thread alone (no shared memory): nothing is threaded code.
common=(-DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF -DCMAKE_INSTALL_PREFIX="$out" -DCMAKE_PREFIX_PATH="$out"
        -DCMAKE_FIND_ROOT_PATH="$out")

# build NAME SOURCE_DIR [cmake options...]: configure, build and install one library quietly.
build() {
  local name=$1 src=$2
  shift 2
  echo "web-deps: $name"
  emcmake cmake -S "$src" -B "$name-build" "${common[@]}" "$@" >"$name-configure.log" 2>&1 ||
    { tail -30 "$name-configure.log"; exit 1; }
  cmake --build "$name-build" -j "$jobs" >"$name-build.log" 2>&1 || { tail -30 "$name-build.log"; exit 1; }
  cmake --install "$name-build" >"$name-install.log" 2>&1 || { tail -30 "$name-install.log"; exit 1; }
}

rm -rf SDL2-2.* SDL2_ttf-2.* SDL2_image-2.* SDL2_mixer-2.* freetype-2.*
for f in libsdl2_*.orig.tar.gz libsdl2-ttf_*.orig.tar.xz libsdl2-image_*.orig.tar.gz \
         libsdl2-mixer_*.orig.tar.xz freetype_*dfsg.orig.tar.xz; do
  tar xf "$f"
done

build sdl2 "$(ls -d "$work"/SDL2-2.*/)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF
build freetype "$(ls -d "$work"/freetype-2.*/)" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON \
  -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
build sdl2-ttf "$(ls -d "$work"/SDL2_ttf-2.*/)" -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF \
  -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_INSTALL=ON
build sdl2-image "$(ls -d "$work"/SDL2_image-2.*/)" -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_DEPS_SHARED=OFF \
  -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_JPG=OFF \
  -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF
build sdl2-mixer "$(ls -d "$work"/SDL2_mixer-2.*/)" -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_DEPS_SHARED=OFF \
  -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_FLAC=OFF \
  -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_WAVPACK=OFF

touch "$out/.sdl-done"
echo "web-deps: SDL2 family built in $out"
