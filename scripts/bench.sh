#!/usr/bin/env bash
# Builds the benchmarks in Release into build-rel/ and runs them one after another; each prints
# ours, its floor and their ratio per case, and the script ends non-zero when any bench failed.
# Arguments: the benches to run (default: all of bench/).
set -uo pipefail
cd "$(dirname "$0")/.."
benches=("$@")
if [ ${#benches[@]} -eq 0 ]; then
  benches=(startup_bench search_bench document_bench recordset_bench info_bench lookup_bench
           personal_bench versions_bench updates_bench)
fi
cmake -S . -B build-rel -DCMAKE_BUILD_TYPE=Release >/dev/null || exit 1
cmake --build build-rel -j"${MRV_BENCH_JOBS:-8}" --target "${benches[@]}" >/dev/null || exit 1
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
failed=()
for b in "${benches[@]}"; do
  echo "== $b"
  "build-rel/bench/$b" || failed+=("$b")
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "failed: ${failed[*]}"
  exit 1
fi
