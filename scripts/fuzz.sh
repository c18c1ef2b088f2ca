#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build for a while on its corpus.
# Usage: scripts/fuzz.sh BUILD_DIR [SECONDS]
# The seed corpus in tests/fuzz/corpus/NAME is only read; new inputs go to a
# scratch folder.
set -uo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build-fuzz}; secs=${2:-5}
status=0
for exe in "$dir"/tests/fuzz_*; do
  [ -x "$exe" ] || continue
  name=$(basename "$exe"); name=${name#fuzz_}
  scratch=$(mktemp -d)
  seeds=tests/fuzz/corpus/$name
  [ -d "$seeds" ] || seeds=
  echo "fuzz $name: ${secs}s"
  if ! "$exe" -max_total_time="$secs" -max_len=65536 -print_final_stats=0 "$scratch" $seeds >"$scratch.log" 2>&1; then
    tail -n 40 "$scratch.log"; status=1
  fi
  rm -rf "$scratch" "$scratch.log"
done
exit $status
