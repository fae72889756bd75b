#!/usr/bin/env bash
# Fails when a generated scene file differs from what its generator writes now: a hand edit that
# the next run of the generator would lose, or a generator change whose output was not committed.
set -euo pipefail
cd "$(dirname "$0")/.."
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
status=0
# Each scene generator writes into a scratch scenes folder; every file it wrote must match.
python3 tools/gen_garage.py "$out/scenes/main_menu" >/dev/null
python3 tools/gen_vehicles.py "$out/scenes" >/dev/null
python3 tools/gen_levels.py "$out/scenes" >/dev/null
python3 tools/gen_effects.py "$out/scenes" >/dev/null
for f in $(cd "$out/scenes" && find . -name '*.json' | sort); do
  f=${f#./}
  if ! cmp -s "$out/scenes/$f" "assets/scenes/$f"; then
    echo "assets/scenes/$f differs from what its generator writes (edit the generator, rerun it):"
    diff -u "assets/scenes/$f" "$out/scenes/$f" | head -20 || true
    status=1
  fi
done
[ $status -eq 0 ] && echo "generated files: up to date"
exit $status
