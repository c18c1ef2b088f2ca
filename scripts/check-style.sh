#!/usr/bin/env bash
# Style gate of ./check: every C++ file formatted by .clang-format, and
# clang-tidy clean: the bug-finding checks on every file, the naming rule on
# the game's and the tools' (.clang-tidy; tests/.clang-tidy leaves it out).
# Usage: scripts/check-style.sh [--tidy-changed[=REV]] [BUILD_DIR]
#   BUILD_DIR     a configured build with compile_commands.json (default: build)
#   --tidy-changed  the quick local mode: clang-tidy looks only at the files
#                 that differ from REV (default: the previous commit) and at
#                 those not committed or not yet added; without git history
#                 (a source archive) it looks at every file all the same.
# clang-tidy looks at a header through its same-named source file, else
# through a source file that includes it (directly or through other headers),
# else on its own. ZARNIX_TIDY_JOBS sets how many clang-tidy processes run at
# once (default: one a core).
set -uo pipefail
cd "$(dirname "$0")/.."
build=build
base=
for arg in "$@"; do
  case $arg in
    --tidy-changed) base=HEAD~1 ;;
    --tidy-changed=*) base=${arg#*=} ;;
    -*) echo "usage: $0 [--tidy-changed[=REV]] [BUILD_DIR]" >&2; exit 2 ;;
    *) build=$arg ;;
  esac
done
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
declare -A tree_set=()
while IFS= read -r f; do tree_set[$f]=1; done <<<"$cxx"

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

# What clang-tidy looks at: every file, or in the quick mode what changed.
if [ -n "$base" ] && ! { command -v git >/dev/null 2>&1 &&
                         [ "$(git rev-parse --show-toplevel 2>/dev/null)" = "$(pwd -P)" ]; }; then
  echo "style: no git work tree here, so clang-tidy checks every source file"
  base=
elif [ -n "$base" ] && ! git rev-parse -q --verify "$base^{commit}" >/dev/null; then
  echo "style: no commit $base here, so clang-tidy checks every source file"
  base=
fi
if [ -z "$base" ]; then
  looked=$cxx
  echo "style: clang-tidy checks every source file"
else
  changed=$( (git diff -z --name-only "$base" -- && git ls-files -z --others --exclude-standard) |
               tr '\0' '\n' | sort -u)
  if grep -q -E '(^|/)\.clang-tidy$' <<<"$changed"; then
    looked=$cxx
    echo "style: quick mode, but the clang-tidy rules changed, so clang-tidy checks every source file"
  else
    looked=$(while IFS= read -r f; do
      [ -n "$f" ] && [ -n "${tree_set[$f]+set}" ] && printf '%s\n' "$f"
    done <<<"$changed")
    echo "style: quick mode: clang-tidy checks only what differs from $base ($(grep -c . <<<"$looked") files)"
  fi
fi

# Who includes whom, for the headers without a same-named source file: the
# quoted includes of every file, resolved as the compiler resolves them.
declare -A includers=()
while IFS= read -r -d '' file && IFS= read -r line; do
  target=${line#*\"}
  target=${target%%\"*}
  tree_include "$file" "$target" && includers[$REPLY]+="$file"$'\n'
done < <(printf '%s\n' "$cxx" | xargs -d '\n' grep -HZE '^\s*#\s*include\s*"' --)

# Prints the file clang-tidy reads to look at $1: a source file as it is, a
# header through its same-named source file, else through the nearest source
# file that includes it (one of the game's for a header of the game), else
# the header on its own.
tidied_through() {
  local file=$1 header next fallback=''
  local -a queue=("$1")
  local -A seen=(["$1"]=1)
  case $file in *.cpp) echo "$file"; return ;; esac
  [ -n "${tree_set[${file%.h}.cpp]+set}" ] && { echo "${file%.h}.cpp"; return; }
  # Breadth first, so the nearest includer; a test's only when the header
  # is a test's or no other includes it.
  while [ ${#queue[@]} -gt 0 ]; do
    header=${queue[0]}
    queue=("${queue[@]:1}")
    while IFS= read -r next; do
      [ -z "$next" ] || [ -n "${seen[$next]+set}" ] && continue
      seen[$next]=1
      case $next in
        tests/*.cpp) [[ $file == tests/* ]] && { echo "$next"; return; }; fallback=${fallback:-$next} ;;
        *.cpp) echo "$next"; return ;;
        *) queue+=("$next") ;;
      esac
    done <<<"${includers[$header]-}"
  done
  echo "${fallback:-$file}"
}

sources=$(while IFS= read -r f; do
  [ -n "$f" ] && tidied_through "$f"
done <<<"$looked" | sort -u)
if [ -n "$sources" ]; then
  errors=$(mktemp)
  # One file a clang-tidy: run on several, it judges the last finding of one
  # file by the settings of the next (a test file's would drop the naming
  # rule's finding in a game file).
  report=$(printf '%s\n' "$sources" |
    xargs -d '\n' -P "${ZARNIX_TIDY_JOBS:-$(nproc)}" -n 1 clang-tidy -p "$build" --quiet 2>"$errors")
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
[ $status -eq 0 ] &&
  echo "style: formatted and tidy-clean ($(grep -c . <<<"$cxx") files formatted, $(grep -c . <<<"$sources") tidied)"
exit $status
