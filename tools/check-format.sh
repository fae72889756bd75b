#!/usr/bin/env bash
# Checks that every C++ file in the repository is formatted by its .clang-format (Debian 12's
# clang-format 14). Prints the files that are not and fails; `clang-format -i FILE` mends one.
#   bash tools/check-format.sh
set -euo pipefail
cd "$(dirname "$0")/.."
format=$(command -v clang-format-14 || command -v clang-format) ||
  { echo "check-format: clang-format is missing (tools/install-deps.sh)" >&2; exit 2; }

# One run over every file (it fails only when it cannot format); each difference is reported as
# FILE:LINE:COL: warning, and a file is listed once.
report=$(git ls-files -z -- '*.cpp' '*.h' '*.cc' '*.hpp' | xargs -0 "$format" --dry-run 2>&1) ||
  { printf '%s\n' "$report" >&2; echo "check-format: clang-format failed" >&2; exit 2; }
mapfile -t unformatted < <(sed -n 's/^\(.*\):[0-9]*:[0-9]*: warning: .*/\1/p' <<<"$report" | sort -u)
if [ ${#unformatted[@]} -gt 0 ]; then
  echo "check-format: ${#unformatted[@]} files differ from .clang-format (clang-format -i FILE):" >&2
  printf '  %s\n' "${unformatted[@]}" >&2
  exit 1
fi
echo "check-format: every C++ file is formatted"
