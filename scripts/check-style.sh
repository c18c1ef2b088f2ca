#!/usr/bin/env bash
# Style gate of ./check: every C++ file formatted by .clang-format, and
# clang-tidy (.clang-tidy: bug-finding checks and the naming rule) clean on the
# source files a change touches.
# Usage: scripts/check-style.sh BUILD_DIR   (a configured build with compile_commands.json)
# The change is what differs from ZARNIX_TIDY_BASE (default: the previous
# commit) plus what is not committed; ZARNIX_TIDY_BASE=all checks every file,
# and so does a tree without git history (a source archive), where no change
# can be told apart.
set -uo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
status=0

# A gate that cannot run its tools has not looked.
for tool in clang-format clang-tidy; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "style: $tool is not installed (scripts/setup.sh packages installs it)"
    exit 1
  fi
done
if [ ! -f "$build/compile_commands.json" ]; then
  echo "style: $build/compile_commands.json is missing: configure the build first"
  exit 1
fi

# shellcheck source=scripts/tree-files.sh
. scripts/tree-files.sh
cxx=$(tree_files '*.h' '*.cpp')
case $? in
  0) ;;
  2) status=1 ;;  # a name it cannot read, named by tree_files
  *) echo "style: cannot list the source files"; exit 1 ;;
esac

# --dry-run exits 0 over unformatted files: a failure means a file could not
# be read, and a check that did not look has not passed.
formatting=$(printf '%s\n' "$cxx" | xargs -d '\n' clang-format --dry-run -- 2>&1)
formatted=$?
unformatted=$(echo "$formatting" | grep -E ': (warning|error):' | cut -d: -f1 | sort -u)
if [ -n "$unformatted" ]; then
  echo "Not formatted (run clang-format -i on them):"
  echo "$unformatted"
  status=1
elif [ $formatted -ne 0 ]; then
  echo "clang-format failed:"
  echo "$formatting" | tail -n 20
  status=1
fi

base=${ZARNIX_TIDY_BASE:-HEAD~1}
if [ "$base" != all ] && ! { command -v git >/dev/null 2>&1 &&
                             [ "$(git rev-parse --show-toplevel 2>/dev/null)" = "$(pwd -P)" ]; }; then
  echo "style: no git work tree here, so clang-tidy checks every source file"
  base=all
fi
if [ "$base" = all ] || ! git rev-parse -q --verify "$base^{commit}" >/dev/null; then
  changed=$cxx
else
  changed=$( (git diff -z --name-only "$base" -- && git ls-files -z --others --exclude-standard) |
               tr '\0' '\n' | sort -u)
fi
# A changed header is checked through its own source file.
sources=$(while IFS= read -r f; do
  case $f in
    tests/*) ;;
    *.cpp) [ -f "$f" ] && echo "$f" ;;
    *.h) [ -f "${f%.h}.cpp" ] && echo "${f%.h}.cpp" ;;
  esac
done <<<"$changed" | sort -u)
if [ -n "$sources" ]; then
  errors=$(mktemp)
  report=$(printf '%s\n' "$sources" | xargs -d '\n' -P "$(nproc)" -n 4 clang-tidy -p "$build" --quiet 2>"$errors")
  tidy=$?
  findings=$(echo "$report" | grep -E 'warning:|error:' | sort -u)
  if [ -n "$findings" ]; then
    echo "clang-tidy:"
    echo "$findings"
    status=1
  elif [ $tidy -ne 0 ]; then
    # A failure without a finding: clang-tidy could not read the files.
    echo "clang-tidy failed:"
    tail -n 20 "$errors"
    status=1
  fi
  rm -f "$errors"
fi
[ $status -eq 0 ] && echo "style: formatted and tidy-clean ($(echo "$cxx" | wc -l) files formatted)"
exit $status
