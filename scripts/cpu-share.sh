#!/usr/bin/env bash
# Runs the game paced in a real window under Xvfb and prints the share of one
# core the process used, as its --stats reports it (from the second frame to
# the last), for each display mode: a window at zoom 1, 2 and 3 and full screen.
#
# Usage: scripts/cpu-share.sh [--frames N] [--zarnix PROGRAM] [--data DIR]
#                             [--core N] [--screen WxH] [--modes "1 2 3 0"]
#   --frames N     frames a run (default 600, 18 s)
#   --zarnix PATH  the program (default build/host/zarnix)
#   --data DIR     the folder holding data.pak (default build/demo, from build/tools/mkdemo)
#   --core N       the core every run is pinned to (default the last one)
#   --screen WxH   Xvfb's screen (default 1280x1024)
#   --modes LIST   the modes to run, as --mode takes them (default "1 2 3 0")
# Sound goes to SDL's dummy driver and the settings to a folder of its own, so
# the player's "zarnix.ini" is left alone. Fails when Xvfb, the program or its
# data is missing, or when a run prints no share.

set -euo pipefail
cd "$(dirname "$0")/.."

frames=600
zarnix=build/host/zarnix
data=build/demo
core=$(($(nproc) - 1))
screen=1280x1024
modes="1 2 3 0"
while [ $# -gt 0 ]; do
  case $1 in
    --frames) frames=$2; shift 2 ;;
    --zarnix) zarnix=$2; shift 2 ;;
    --data) data=$2; shift 2 ;;
    --core) core=$2; shift 2 ;;
    --screen) screen=$2; shift 2 ;;
    --modes) modes=$2; shift 2 ;;
    *) echo "cpu-share: unknown argument $1" >&2; exit 2 ;;
  esac
done

fail() { echo "cpu-share: $*" >&2; exit 1; }
command -v Xvfb >/dev/null || fail "Xvfb not found (Debian package xvfb)"
command -v taskset >/dev/null || fail "taskset not found (Debian package util-linux)"
[ -x "$zarnix" ] || fail "no program at $zarnix (build it first)"
[ -f "$data/data.pak" ] || fail "no data.pak in $data (build/tools/mkdemo $data)"

# A display number nobody uses.
number=90
while [ -e "/tmp/.X11-unix/X$number" ] || [ -e "/tmp/.X$number-lock" ]; do
  number=$((number + 1))
done
config=$(mktemp -d)
Xvfb ":$number" -screen 0 "${screen}x24" -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null; rm -rf "$config"' EXIT
for _ in $(seq 50); do
  [ -e "/tmp/.X11-unix/X$number" ] && break
  kill -0 "$xvfb" 2>/dev/null || fail "Xvfb did not start"
  sleep 0.1
done
[ -e "/tmp/.X11-unix/X$number" ] || fail "Xvfb did not start"

echo "Xvfb ${screen}, ${frames} frames a run, pinned to core ${core}; load: $(cut -d' ' -f1-3 /proc/loadavg)"
for mode in $modes; do
  case $mode in
    0) name="full screen" ;;
    *) name="window, zoom $mode" ;;
  esac
  line=$(DISPLAY=":$number" SDL_AUDIODRIVER=dummy XDG_CONFIG_HOME="$config" \
    taskset -c "$core" "$zarnix" --data "$data" --mode "$mode" --frames "$frames" --stats | tail -n 1)
  share=$(sed -n 's/.*; cpu \([0-9.]*\)%$/\1/p' <<<"$line")
  [ -n "$share" ] || fail "mode $mode printed no share: $line"
  echo "mode $mode ($name): cpu ${share}%"
done
