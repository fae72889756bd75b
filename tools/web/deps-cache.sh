# Sourced at the top of build-deps.sh and build-sdl.sh, after they set `root` and `out`. When
# VORN_WEB_DEPS_CACHE names a folder (CI sets one of the machine's), the web libraries are built
# once per version of the scripts that build them: into a folder of that cache named by a hash of
# the three scripts, which build/web-deps then links to. A fresh clone finds them built; a changed
# flag in either script builds them anew. Runs at the same time wait for each other.
if [ -n "${VORN_WEB_DEPS_CACHE:-}" ]; then
  web_deps_key=$(cat tools/web/build-deps.sh tools/web/build-sdl.sh tools/web/deps-cache.sh |
    sha256sum | cut -c1-16)
  out=$VORN_WEB_DEPS_CACHE/$web_deps_key
  mkdir -p "$out" "$root/build"
  if [ "$(readlink "$root/build/web-deps" || true)" != "$out" ]; then
    rm -rf "$root/build/web-deps"
    ln -s "$out" "$root/build/web-deps"
  fi
  if [ "${VORN_WEB_DEPS_LOCKED:-}" != "$out" ]; then
    exec 9>"$out.lock"
    flock 9
    export VORN_WEB_DEPS_LOCKED=$out
  fi
  echo "web-deps: kept in $out"
fi
