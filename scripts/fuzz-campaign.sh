#!/usr/bin/env bash
# A fuzzing campaign: runs the chosen fuzz targets of a fuzz build for a
# while each, all at once (FUZZ_JOBS at a time if set), and prints one line a
# target: executions, coverage (libFuzzer's cov: and ft:), the largest input
# it ran, the inputs it kept, and any crash with the input that caused it.
# Usage: scripts/fuzz-campaign.sh BUILD_DIR SECONDS [TARGET...]
#        scripts/fuzz-campaign.sh --report BUILD_DIR [TARGET...]
# Without targets it runs the ones that play what they load (--list prints
# them); --report prints the lines of a campaign that has run, from its logs.
# Each target starts from its seed corpus (only read) and the inputs it
# finds of its own; its log and kept inputs stay in
# BUILD_DIR/campaign/NAME.log and BUILD_DIR/campaign/NAME/, crashing inputs go
# to BUILD_DIR/campaign/crashes/. Exits non-zero when a target crashed or
# could not run.
set -uo pipefail
cd "$(dirname "$0")/.." || exit 2

deep_targets="weapons level gamescreen scene explosion groundactors bosses waves genericactors
groundstructure playership menucontrols menupage menuscreen"

if [ "${1:-}" = "--list" ]; then
  echo "$deep_targets" | tr "\n" " "; echo
  exit 0
fi
report_only=0
if [ "${1:-}" = "--report" ]; then
  report_only=1
  shift
  set -- "${1:-}" 0 "${@:2}"
fi
if [ $# -lt 2 ] || [ -z "$1" ]; then
  echo "usage: $0 BUILD_DIR SECONDS [TARGET...] | --report BUILD_DIR [TARGET...]" >&2
  exit 2
fi
dir=$1; secs=$2; shift 2
targets=${*:-$deep_targets}
jobs=${FUZZ_JOBS:-0}
out=$dir/campaign
mkdir -p "$out/crashes"

for name in $targets; do
  if [ ! -x "$dir/tests/fuzz_$name" ]; then
    echo "fuzz-campaign: no target $dir/tests/fuzz_$name" >&2
    exit 2
  fi
done

# Runs one target for the campaign's time; its log says what it did.
run_target() {
  local name=$1 seeds=()
  [ -d "tests/fuzz/corpus/$name" ] && seeds=("tests/fuzz/corpus/$name")
  mkdir -p "$out/$name"
  # shellcheck disable=SC2046  # the flags are separate words
  "$dir/tests/fuzz_$name" -max_total_time="$secs" -timeout=10 -print_final_stats=1 \
    $(scripts/fuzz.sh --flags "$name") -artifact_prefix="$out/crashes/$name-" \
    "$out/$name" "${seeds[@]}" >"$out/$name.log" 2>&1
  echo $? >"$out/$name.status"
}

# One line from a target's log.
report() {
  local name=$1 log=$out/$1.log status runs cov ft largest kept crash
  status=$(cat "$out/$name.status" 2>/dev/null || echo "?")
  runs=$(grep -oE 'stat::number_of_executed_units: [0-9]+' "$log" | grep -oE '[0-9]+$' | tail -n 1)
  [ -n "$runs" ] || runs=$(grep -oE '^#[0-9]+' "$log" | tail -n 1 | tr -d '#')
  cov=$(grep -oE 'cov: [0-9]+' "$log" | tail -n 1 | grep -oE '[0-9]+')
  ft=$(grep -oE 'ft: [0-9]+' "$log" | tail -n 1 | grep -oE '[0-9]+')
  largest=$(grep -oE 'largest input run: [0-9]+' "$log" | tail -n 1 | grep -oE '[0-9]+$')
  kept=$(find "$out/$name" -type f | wc -l)
  crash=$(grep -oE '(Test unit written to|Crash input written to) .*' "$log" | tail -n 1 | sed 's/.* to //')
  printf '%-16s executions %-9s cov %-6s ft %-6s largest %-7s kept %-5s' \
    "$name" "${runs:-?}" "${cov:-?}" "${ft:-?}" "${largest:-?}" "$kept"
  if [ -n "$crash" ] || [ "$status" != 0 ]; then
    # A crash ends the run before the largest input is printed.
    [ -f "$crash" ] && echo -n " crash input $(wc -c <"$crash") bytes"
    echo " CRASH (status $status) ${crash:-see $log}"
    grep -m 1 -E '^(==[0-9]+==ERROR|SUMMARY|.*runtime error)' "$log" | sed 's/^/    /'
    return 1
  fi
  echo " no crash"
}

if [ "$report_only" = 0 ]; then
  for name in $targets; do
    while [ "$jobs" -gt 0 ] && [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n; done
    run_target "$name" &
  done
  wait
fi

status=0
for name in $targets; do
  report "$name" || status=1
done
exit $status
