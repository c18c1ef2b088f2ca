#!/usr/bin/env bash
# Fails when a folder includes a header of a layer above it, when code
# outside platform/ includes an SDL or operating-system header, or when a
# quoted include names no file of the tree (quotes are for the tree's own
# headers, found from the including file's folder or the top of the tree;
# system and library headers are included in angle brackets, so none can pass
# in quotes).
# The layers, lowest first (README: Layers):
#   engine < platform < graphics, audio < scene < app < game < frontend < host < headless
# tools/ and tests/ sit above everything, and their folders use of each other
# only the shared ones: the format writers (which use only the game's layers),
# the demo's content (written with them) and, for the tests, the test support.
# A source file in a folder not named here fails.
set -uo pipefail
cd "$(dirname "$0")/.."

game="engine platform graphics audio scene app game frontend host headless"

# The folders each top folder may include from (besides its own folder). A
# folder of tools/ or tests/ is one of its own: each may use every layer of
# the game, and of the others only what they share with it: the tools' format
# writers, the demo's content and, for the tests alone, the test support
# (doubles, fakes and helpers). No program's folder and no other folder's
# tests are used from outside. The format writers use only the game's layers,
# the demo's content also the writers.
declare -A allowed=(
  [engine]=""
  [platform]="engine"
  [graphics]="engine"
  [audio]="engine platform"
  [scene]="engine graphics audio"
  [app]="engine graphics audio scene"
  [game]="engine graphics audio scene app"
  [frontend]="engine graphics audio scene app game"
  [host]="engine platform graphics audio scene app game frontend"
  [headless]="engine platform graphics audio scene app game frontend host"
  [tools]="$game tools/writers tools/demo"
  [tests]="$game tools/writers tools/demo tests/support"
  [tools/writers]="$game"
  [tools/demo]="$game tools/writers"
  [cmake]=""
)

# The folder a path belongs to: its top folder, or under tools/ and tests/
# the folder below that (tools/writers, tests/game).
layer_of() {
  local rest=${1#*/}
  case $1 in
    tools/*/* | tests/*/*) echo "${1%%/*}/${rest%%/*}" ;;
    *) echo "${1%%/*}" ;;
  esac
}

# shellcheck source=scripts/tree-files.sh
. scripts/tree-files.sh
status=0
sources=$(tree_files '*.h' '*.cpp')
case $? in
  0) ;;
  2) status=1 ;;  # a name it cannot read, named by tree_files
  *) echo "layers: cannot list the source files" >&2; exit 1 ;;
esac
# Every file of the tree, for what quoted includes may name (the names it
# cannot read are reported above when they matter).
declare -A tree_set=()
all=$(tree_files 2>/dev/null)
[ $? -ne 1 ] || { echo "layers: cannot list the files of the tree" >&2; exit 1; }
while IFS= read -r file; do tree_set[$file]=1; done <<<"$all"

# Only platform/ (and its tests) may talk to SDL or the operating system,
# through its own headers or the standard library's doors to it (files and
# folders, clocks, threads, the allocator's block sizes).
system='^\s*#\s*include\s*<(SDL[^>]*|unistd\.h|fcntl\.h|dlfcn\.h|dirent\.h|poll\.h|sched\.h|spawn\.h|pwd\.h|termios\.h|pthread\.h|thread|chrono|filesystem|malloc\.h|sys/[^>]*|netinet/[^>]*|arpa/[^>]*|time\.h|windows\.h)>'
# The tools and the tests are no part of the game: they may make folders and
# scratch files and time themselves with the standard library.
tool_system='^\s*#\s*include\s*<(filesystem|chrono)>'

checked=0
while IFS= read -r file; do
  if [ ! -r "$file" ]; then
    echo "$file: cannot be read"
    status=1
    continue
  fi
  checked=$((checked + 1))
  own=$(layer_of "$file")
  top=${own%%/*}
  # A shared folder of tools/ has a row of its own; the others take their top's.
  [ -n "${allowed[$own]+set}" ] && top=$own
  if [ -z "${allowed[$top]+set}" ]; then
    echo "$file: in $top/, a folder the layer table does not know"
    status=1
    continue
  fi
  while IFS= read -r line; do
    target=${line#*\"}
    target=${target%%\"*}
    if ! tree_include "$file" "$target"; then
      echo "$file: includes \"$target\", no file of the tree (system and library headers go in <>)"
      status=1
      continue
    fi
    target=$REPLY
    to=$(layer_of "$target")
    [ "$to" = "$own" ] && continue
    case " ${allowed[$top]} " in
      *" $to "*) ;;
      *) echo "$file: includes $target, a layer $own may not use"; status=1 ;;
    esac
  done < <(grep -E '^\s*#\s*include\s*"' -- "$file")
  case $file in
    platform/* | tests/platform/*) ;;
    *)
      while IFS= read -r hit; do
        case $file in
          tools/* | tests/*) grep -q -E "$tool_system" <<<"${hit#*:}" && continue ;;
        esac
        echo "$file:$hit: an operating-system header outside platform/"
        status=1
      done < <(grep -n -E "$system" -- "$file")
      ;;
  esac
done <<<"$sources"

[ $status -eq 0 ] && echo "layers: every include points down ($checked files)"
exit $status
