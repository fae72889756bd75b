#!/usr/bin/env bash
# Runs every fuzz target of the fuzz preset (build it first: cmake --preset fuzz && cmake --build
# --preset fuzz) for its share of a budget of SECONDS in all (default 210: 30 s for each of the
# seven), under AddressSanitizer + UndefinedBehaviorSanitizer, seeded with the real files. Fails on the first crash, leak, sanitizer report or hang; the input
# that did it is kept in build/fuzz/crashes/TARGET/. Once the fault is fixed, copy that file into
# fuzz/regressions/TARGET/ (with a name that says what it is): the normal tests replay it.
set -euo pipefail
cd "$(dirname "$0")/.."

budget=${1:-210}
targets=(scene_loader script_parser store_open level_file level_heightmap level_surfacemap replay)
seconds=$((budget / ${#targets[@]}))
if ((seconds < 1)); then seconds=1; fi
build=build/fuzz
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Seeds per target: folders and the file ending to take from them. A new target adds a line here
# (and in kSeeds of tests/fuzz/fuzz_regressions_test.cpp).
seeds() {
  case "$1" in
    scene_loader) echo "json assets/scenes fuzz/regressions/scene_loader" ;;
    script_parser) echo "script assets/demo tests fuzz/regressions/script_parser" ;;
    store_open) echo "sqlite fuzz/corpus/store_open fuzz/regressions/store_open" ;;
    level_file) echo "json assets/levels fuzz/regressions/level_file" ;;
    level_heightmap) echo "png assets/levels fuzz/regressions/level_heightmap" ;;
    level_surfacemap) echo "png assets/levels fuzz/regressions/level_surfacemap" ;;
    replay) echo "replay fuzz/corpus/replay fuzz/regressions/replay" ;;
  esac
}

status=0
for target in "${targets[@]}"; do
  read -r ext dirs <<<"$(seeds "$target")"
  mkdir -p "$work/$target/corpus" "$work/$target/seeds" "$build/crashes/$target"
  n=0
  # shellcheck disable=SC2086
  while IFS= read -r -d '' f; do
    n=$((n + 1))
    cp "$f" "$work/$target/seeds/$n-$(basename "$f")"
  done < <(find $dirs -type f -name "*.$ext" -size -100k -print0)
  echo "fuzz: $target for ${seconds}s from $(ls "$work/$target/seeds" | wc -l) seed files"
  if ! ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
      "$build/fuzz/${target}_fuzz" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -max_len=65536 -close_fd_mask=3 -print_final_stats=1 \
      -artifact_prefix="$build/crashes/$target/" "$work/$target/corpus" "$work/$target/seeds" \
      >"$work/$target/log" 2>&1; then
    tail -n 60 "$work/$target/log"
    echo "fuzz: $target FAILED; the input is in $build/crashes/$target/"
    status=1
  fi
  grep -E "stat::number_of_executed_units|stat::peak_rss_mb" "$work/$target/log" | sed "s/^/fuzz: $target /"
done
exit $status
