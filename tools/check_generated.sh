#!/usr/bin/env bash
# Fails when a generated scene file differs from what its generator writes now: a hand edit that
# the next run of the generator would lose, or a generator change whose output was not committed.
set -euo pipefail
cd "$(dirname "$0")/.."
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
status=0
python3 tools/gen_garage.py "$out/main_menu" >/dev/null
for f in $(cd "$out/main_menu" && find . -name '*.json'); do
  if ! cmp -s "$out/main_menu/$f" "assets/scenes/main_menu/$f"; then
    echo "assets/scenes/main_menu/${f#./} differs from what tools/gen_garage.py writes:"
    diff -u "assets/scenes/main_menu/${f#./}" "$out/main_menu/$f" | head -20 || true
    status=1
  fi
done
[ $status -eq 0 ] && echo "generated files: up to date"
exit $status
