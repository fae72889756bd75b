#!/usr/bin/env bash
# Builds the web build (WebAssembly) and runs the end-to-end tests against it under Node: the
# same test program as the desktop build's, starting the web game in place of the desktop one.
#   bash tools/web/test-node.sh      (after the debug build, which makes the test program)
set -euo pipefail
cd "$(dirname "$0")/../.."
tests=build/debug/tests/e2e_tests
[ -x "$tests" ] || { echo "test-node: build the debug preset first (it makes $tests)" >&2; exit 2; }
bash tools/web/build-deps.sh
cmake --preset web >/dev/null
cmake --build --preset web -j "$(nproc)"
# This Node runs Emscripten's output only without its experimental fetch.
VORN_GAME_COMMAND="node --no-experimental-fetch $PWD/build/web/vorn-offroad.js" "$tests"
