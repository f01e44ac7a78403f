#!/usr/bin/env bash
# Runs every fuzz target of a clang build for a bounded time, all at once, each on a copy of its
# seed corpus; prints the executions of each and fails when any target found a fault.
# Usage: scripts/fuzz.sh [build dir, default build-asan] [seconds each, default 30]
set -uo pipefail
cd "$(dirname "$0")/.."
build="${1:-build-asan}"
seconds="${2:-30}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
. tests/sanitize/env.sh
app="$(cd "$build" && pwd)/app"
export LD_LIBRARY_PATH="$app" QT_QPA_PLATFORM=offscreen MRV_APP_DIR="$app"
pids=()
names=()
for f in "$build"/fuzz/fuzz_*; do
  [ -x "$f" ] || continue
  name="${f##*/fuzz_}"
  mkdir -p "$work/$name/corpus" "$work/$name/found"
  cp tests/fuzz/corpus/"$name"/* "$work/$name/corpus/" 2>/dev/null
  # Run in a folder of its own, so that nothing a target might write lands in the tree.
  exe="$(cd "$(dirname "$f")" && pwd)/${f##*/}"
  (cd "$work/$name" && exec "$exe" -max_total_time="$seconds" -print_final_stats=1 \
    -artifact_prefix="$work/$name/found/" -close_fd_mask=1 "$work/$name/corpus" >log 2>&1) &
  pids+=($!)
  names+=("$name")
done
[ ${#pids[@]} -eq 0 ] && { echo "no fuzz targets in $build/fuzz"; exit 1; }
failed=0
for i in "${!pids[@]}"; do
  name="${names[$i]}"
  if wait "${pids[$i]}"; then
    runs="$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$work/$name/log" | grep -o '[0-9]*$')"
    echo "fuzz $name: ${runs:-?} executions, no fault"
  else
    failed=1
    echo "fuzz $name: FAULT"
    tail -n 40 "$work/$name/log"
    for a in "$work/$name"/found/*; do
      [ -e "$a" ] && { echo "input $a:"; od -c "$a" | head -n 20; }
    done
  fi
done
exit $failed
