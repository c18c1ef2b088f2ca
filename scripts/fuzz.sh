#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build on its corpus.
# Usage: scripts/fuzz.sh BUILD_DIR [RUNS] [SECONDS]
# Each target runs RUNS inputs from a fixed seed (so a run is repeatable) or
# until SECONDS pass. The seed corpus in tests/fuzz/corpus/NAME is only read;
# new inputs go to a scratch folder, crashing inputs to BUILD_DIR/crashes/.
set -uo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build-fuzz}; runs=${2:-20000}; secs=${3:-30}
mkdir -p "$dir/crashes"
status=0
for exe in "$dir"/tests/fuzz_*; do
  [ -x "$exe" ] || continue
  name=$(basename "$exe"); name=${name#fuzz_}
  scratch=$(mktemp -d)
  seeds=tests/fuzz/corpus/$name
  [ -d "$seeds" ] || seeds=
  echo "fuzz $name: $runs runs"
  if ! "$exe" -seed=1 -runs="$runs" -max_total_time="$secs" -max_len=65536 \
       -artifact_prefix="$dir/crashes/$name-" "$scratch" $seeds >"$scratch.log" 2>&1; then
    tail -n 40 "$scratch.log"; status=1
  fi
  rm -rf "$scratch" "$scratch.log"
done
exit $status
