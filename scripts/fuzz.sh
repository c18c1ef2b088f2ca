#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build on its corpus, a few at a time.
# Usage: scripts/fuzz.sh BUILD_DIR [RUNS] [SECONDS]
# Each target runs RUNS inputs from a fixed seed (so a run is repeatable) or
# until SECONDS pass. The seed corpus in tests/fuzz/corpus/NAME is only read;
# new inputs go to a scratch folder, crashing inputs to BUILD_DIR/crashes/.
# FUZZ_JOBS sets how many targets run at once (default: half the cores).
# `scripts/fuzz.sh --flags NAME` prints a target's input-length flags, for
# longer runs by hand.
set -uo pipefail
cd "$(dirname "$0")/.."

# Input-length flags of a target. Targets whose inputs are slow to run (they
# unpack, or play frames) would otherwise stay short: libFuzzer lets the
# length grow only as new coverage turns up. Those start at full length
# (-len_control=0) up to the largest input their format makes sense for.
length_flags() {
  case "$1" in
    HeapOps) echo "-max_len=8192 -len_control=0" ;;              # about 4000 heap operations
    imp | lzarith) echo "-max_len=65536 -len_control=0" ;;        # method 2 unpacks at most 64 KiB
    picture) echo "-max_len=65545 -len_control=0" ;;              # 4 options + a 255 x 255 picture
    recordbyname) echo "-max_len=65536 -len_control=0" ;;         # method 2 packs each input
    spriterecord) echo "-max_len=70000 -len_control=0" ;;         # a 64 KiB bank and its records
    explosion) echo "-max_len=2048 -len_control=0" ;;             # a template and its sprite records
    groundactors | waves) echo "-max_len=2048 -len_control=0" ;;  # a record, a template (and a ship)
    bosses) echo "-max_len=4096 -len_control=0" ;;                # a record, a template, a boss with parts
    groundstructure | playership) echo "-max_len=1024 -len_control=0" ;;  # a record and a template
    weapons | level) echo "-max_len=8192 -len_control=0" ;;       # a weapon file; a level and its layers
    gamescreen) echo "-max_len=16384 -len_control=0" ;;           # five files the played level reads
    menupage) echo "-max_len=4096 -len_control=0" ;;              # a key script and a page of controls
    *) echo "-max_len=65536" ;;
  esac
}

if [ "${1:-}" = "--flags" ]; then
  length_flags "${2:-}"
  exit 0
fi

dir=${1:-build-fuzz}; runs=${2:-20000}; secs=${3:-30}
jobs=${FUZZ_JOBS:-$(( ($(nproc) + 1) / 2 ))}
mkdir -p "$dir/crashes"
results=$(mktemp -d)

# Runs one target; leaves NAME.failed in $results when it fails.
run_target() {
  local exe=$1 name scratch seeds
  name=$(basename "$exe"); name=${name#fuzz_}
  scratch=$(mktemp -d)
  seeds=tests/fuzz/corpus/$name
  [ -d "$seeds" ] || seeds=
  # shellcheck disable=SC2046  # the flags are separate words
  if "$exe" -seed=1 -runs="$runs" -max_total_time="$secs" $(length_flags "$name") \
       -artifact_prefix="$dir/crashes/$name-" "$scratch" $seeds >"$scratch.log" 2>&1; then
    echo "fuzz $name: $(grep -E '^#[0-9]+[[:space:]]+DONE' "$scratch.log" | tail -n 1)"
  else
    { echo "fuzz $name: FAILED"; tail -n 40 "$scratch.log"; } >"$results/$name.failed"
    cat "$results/$name.failed"
  fi
  rm -rf "$scratch" "$scratch.log"
}

for exe in "$dir"/tests/fuzz_*; do
  [ -x "$exe" ] || continue
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n; done
  run_target "$exe" &
done
wait

status=0
compgen -G "$results/*.failed" >/dev/null && status=1
rm -rf "$results"
exit $status
