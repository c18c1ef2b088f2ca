#!/usr/bin/env bash
# Style gate of ./check: every C++ file formatted by .clang-format, and
# clang-tidy (.clang-tidy: bug-finding checks and the naming rule) clean on the
# source files a change touches.
# Usage: scripts/check-style.sh BUILD_DIR   (a configured build with compile_commands.json)
# The change is what differs from ZARNIX_TIDY_BASE (default: the previous
# commit) plus what is not committed; ZARNIX_TIDY_BASE=all checks every file.
set -uo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
status=0

unformatted=$(git ls-files '*.h' '*.cpp' | xargs clang-format --dry-run 2>&1 | grep -E ': (warning|error):' |
  cut -d: -f1 | sort -u)
if [ -n "$unformatted" ]; then
  echo "Not formatted (run clang-format -i on them):"
  echo "$unformatted"
  status=1
fi

base=${ZARNIX_TIDY_BASE:-HEAD~1}
if [ "$base" = all ] || ! git rev-parse -q --verify "$base^{commit}" >/dev/null; then
  changed=$(git ls-files)
else
  changed=$( (git diff --name-only "$base"; git ls-files --others --exclude-standard) | sort -u)
fi
# A changed header is checked through its own source file.
sources=$(for f in $changed; do
  case $f in
    tests/*|tools/doubles/*) ;;
    *.cpp) [ -f "$f" ] && echo "$f" ;;
    *.h) [ -f "${f%.h}.cpp" ] && echo "${f%.h}.cpp" ;;
  esac
done | sort -u)
if [ -n "$sources" ]; then
  findings=$(echo "$sources" | xargs -P "$(nproc)" -n 4 clang-tidy -p "$build" --quiet 2>/dev/null |
    grep -E 'warning:|error:' | sort -u)
  if [ -n "$findings" ]; then
    echo "clang-tidy:"
    echo "$findings"
    status=1
  fi
fi
[ $status -eq 0 ] && echo "style: formatted and tidy-clean"
exit $status
