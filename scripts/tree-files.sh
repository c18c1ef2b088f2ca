# shellcheck shell=bash
# Sourced by the checks: lists the files of the source tree, so that a check
# never passes because it had nothing to look at or a name it could not read.
#
# tree_files [PATTERN...] prints the paths (relative to the top of the tree),
# one a line, that match any of the patterns, every file when none is given.
# A pattern's '*' also matches '/', as in git's pathspecs.
#
# In a git work tree the list is what git tracks and what it neither tracks
# nor ignores (a file not yet added), less what is deleted from the work tree.
# Without one (a source archive, or no git installed) it is every file under
# the top folder but build/ and build-* (the folders .gitignore names).
# Either way the files CMake writes into a build folder it finds in the tree
# are left out: a build folder is one holding both a CMakeCache.txt and a
# CMakeFiles/ folder, and all of it is left out but for files git tracks; when
# the top itself is one (an in-source build), its CMakeFiles/ folders are. A
# folder holding only a stray CMakeCache.txt is checked as any other.
#
# A name that is not one line of UTF-8 text (one holding a newline or another
# control character, or bytes that are not UTF-8) cannot be checked: it is
# named on standard error, left out of the list, and the return status is 2.
# Returns 1, with a message, when the files cannot be listed or none is left.
# Run from the top of the tree.

tree_files() (
  set -o pipefail
  export LC_ALL=C
  list=$(mktemp) || exit 1
  trap 'rm -f "$list"' EXIT
  if command -v git >/dev/null 2>&1 &&
     [ "$(git rev-parse --show-toplevel 2>/dev/null)" = "$(pwd -P)" ]; then
    { git ls-files -z --cached -- "$@" &&
      git ls-files -z --others --exclude-standard -- "$@" | tree_files_outside_builds; } >"$list" ||
      { echo "$0: git ls-files failed" >&2; exit 1; }
  else
    find . \( -path ./.git -o -path ./build -o -path './build-*' -o -path ./compile_commands.json \) \
         -prune -o \( -type f -o -type l \) -print0 | sed -z 's|^\./||' | tree_files_matching "$@" |
      tree_files_outside_builds >"$list" ||
      { echo "$0: cannot list the files under $(pwd)" >&2; exit 1; }
  fi
  unreadable=0
  printed=0
  while IFS= read -r -d '' path; do
    # Deleted from the work tree but not yet from git.
    [ -f "$path" ] || continue
    if [[ $path == *[[:cntrl:]]* ]] ||
       { [[ $path == *[$'\x80'-$'\xff']* ]] && ! printf '%s' "$path" | iconv -f UTF-8 -t UTF-8 >/dev/null 2>&1; }; then
      printf '%s: cannot check %q: its name is not one line of UTF-8 text\n' "$0" "$path" >&2
      unreadable=1
      continue
    fi
    printf '%s\n' "$path"
    printed=1
  done < <(sort -zu "$list")
  if [ $printed -eq 0 ]; then
    echo "$0: no files to check under $(pwd)${1:+ (looked for $*)}" >&2
    exit 1
  fi
  [ $unreadable -eq 0 ] || exit 2
)

# Drops the NUL-separated names of standard input that lie in a build folder
# CMake made inside the tree (see above).
tree_files_outside_builds() {
  local cache folder path in_source=0
  local -a builds=()
  while IFS= read -r -d '' cache; do
    folder=${cache%CMakeCache.txt}
    folder=${folder#./}
    [ -d "./${folder}CMakeFiles" ] || continue
    if [ -z "$folder" ]; then
      in_source=1
    else
      builds+=("$folder")
    fi
  done < <(find . \( -path ./.git -o -path ./build -o -path './build-*' \) -prune -o \
                -name CMakeCache.txt -type f -print0)
  while IFS= read -r -d '' path; do
    if [ $in_source -eq 1 ] && [[ $path == CMakeFiles/* || $path == */CMakeFiles/* ]]; then
      continue
    fi
    for folder in "${builds[@]}"; do
      [[ $path == "$folder"* ]] && continue 2
    done
    printf '%s\0' "$path"
  done
}

# Keeps the NUL-separated names of standard input that match one of the
# patterns (all of them when there are none).
tree_files_matching() {
  local path pattern
  while IFS= read -r -d '' path; do
    [ $# -eq 0 ] && { printf '%s\0' "$path"; continue; }
    for pattern in "$@"; do
      # shellcheck disable=SC2053  # the pattern is a glob
      if [[ $path == $pattern ]]; then
        printf '%s\0' "$path"
        break
      fi
    done
  done
}

# tree_include FILE TARGET sets REPLY to the file of the tree that
# `#include "TARGET"` in FILE names, looked for as the compiler looks: in
# FILE's own folder first, then at the top of the tree. Returns 1 when it
# names none. The caller fills the associative array tree_set with the
# tree's files (tree_set[path]=1).
tree_include() {
  local folder=''
  [[ $1 == */* ]] && folder=${1%/*}/
  REPLY=
  tree_include_normal "$folder$2" && [ -n "$REPLY" ] && [ -n "${tree_set[$REPLY]+set}" ] && return 0
  tree_include_normal "$2" && [ -n "$REPLY" ] && [ -n "${tree_set[$REPLY]+set}" ] && return 0
  REPLY=
  return 1
}

# Sets REPLY to PATH with its '.' and 'name/..' parts taken out; returns 1
# when PATH climbs above the top.
tree_include_normal() {
  REPLY=$1
  case /$1/ in */./* | */../* | *//*) ;; *) return 0 ;; esac
  local part
  local -a parts kept=()
  IFS=/ read -r -a parts <<<"$1"
  for part in "${parts[@]}"; do
    case $part in
      '' | .) ;;
      ..) [ ${#kept[@]} -gt 0 ] || return 1; unset 'kept[${#kept[@]}-1]' ;;
      *) kept+=("$part") ;;
    esac
  done
  REPLY=$(IFS=/; printf '%s' "${kept[*]}")
}
