#!/usr/bin/env bash
# Sets up, builds the program, its library and its folder with the sample database (not the
# tests and benchmarks), and starts the program; the command returns when the program closes.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" >/dev/null
cmake --build build --target program -j"$(nproc)"
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  echo "Marovinta needs a desktop session: start it from a terminal on the desktop." >&2
  exit 1
fi
exec build/app/Marovinta "$@"
