# Shared by the screenshot scripts (sourced, not run): `shoot NAME SCENE LINES...` plays one
# automation script in a fresh save directory under xvfb-run and saves OUT/NAME.png; the script
# is SHOOT_FIRST (if set), "wait 1", the LINES, "wait 0.5" and the screenshot. SHOOT_FLAGS are
# more command-line flags for the game. Needs GAME, OUT and TMP set. PROFILE is the script of a
# player making a profile, so that the menu leads on to the garage.
shoot() {  # name scene script-lines...
  name=$1 scene=$2
  shift 2
  {
    if [ -n "${SHOOT_FIRST:-}" ]; then printf '%s\n' "$SHOOT_FIRST"; fi
    printf '%s\n' "wait 1" "$@" "wait 0.5" "screenshot $OUT/$name.png"
  } > "$TMP/$name.script"
  mkdir -p "$TMP/$name.data"
  # shellcheck disable=SC2086
  xvfb-run -a -s "-screen 0 1280x720x24" "$GAME" --scene "$scene" --data-dir "$TMP/$name.data" \
    ${SHOOT_FLAGS:-} --script "$TMP/$name.script" > "$TMP/$name.log" 2>&1 || {
    echo "$name: the run failed:" >&2
    cat "$TMP/$name.log" >&2
    return 1
  }
  echo "$OUT/$name.png"
}

PROFILE='click MainMenuScreen/StartToProfileBtn
click ProfileScreen/EditBtn
type ProfileScreen/NameEntry Dana
click ProfileScreen/GirlBtn
click ProfileScreen/Avatars/Girl3
click ProfileScreen/SaveBtn
wait 0.2'
