#!/usr/bin/env bash
# Sets up, builds and runs every test through CTest; then, where clang is present, the same suite
# built under ASan and UBSan (build-asan) and every fuzz target for a bounded time. Every stage
# runs even when an earlier one failed, so one run reports everything; the exit tells of any.
# MRV_SANITIZE=0 skips the second build; MRV_FUZZ_SECONDS sets the time of each fuzz target.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh
export QT_QPA_PLATFORM=offscreen
failed=0
(cd build && ctest --output-on-failure -j"$(nproc)" --timeout 300) || failed=1
if [ "${MRV_SANITIZE:-1}" = 0 ] || ! command -v clang++ >/dev/null; then
  exit $failed
fi
CC=clang CXX=clang++ cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DMAROVINTA_SANITIZE=ON >/dev/null
cmake --build build-asan -j"$(nproc)"
. tests/sanitize/env.sh
(cd build-asan && ctest --output-on-failure -j"$(nproc)" --timeout 600) || failed=1
scripts/fuzz.sh build-asan "${MRV_FUZZ_SECONDS:-30}" || failed=1
exit $failed
