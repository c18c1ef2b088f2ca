# Sourced by the checks: lists the files of the source tree, so that a check
# never passes because it had nothing to look at.
#
# tree_files [PATTERN...] prints the paths (relative to the top of the tree)
# that match any of the patterns, every file when none is given. A pattern's
# '*' also matches '/', as in git's pathspecs. In a git work tree the list is
# what git tracks; without one (a source archive, or no git installed) it is
# every file under the top folder, the build folders left out (build,
# build-* and any folder holding a CMakeCache.txt). Files deleted from the
# work tree but not yet from git are left out too. Returns
# non-zero, with a message, when no file matches.
# Run from the top of the tree.

tree_files() {
  local files
  if command -v git >/dev/null 2>&1 &&
     [ "$(git rev-parse --show-toplevel 2>/dev/null)" = "$(pwd -P)" ]; then
    local listed deleted
    listed=$(git ls-files -- "$@") && deleted=$(git ls-files --deleted -- "$@") ||
      { echo "$0: git ls-files failed" >&2; return 1; }
    files=$(printf '%s\n' "$listed" | grep -vxF -f <(printf '%s\n' "$deleted" | grep -v '^$'))
  else
    local builds
    builds=$(find . -path ./.git -prune -o -name CMakeCache.txt -type f -print | sed 's|^\./||; s|/CMakeCache.txt$|/|')
    files=$(find . \( -path ./.git -o -path ./build -o -path './build-*' -o -path ./compile_commands.json \) \
              -prune -o -type f -print | sed 's|^\./||' | LC_ALL=C sort | tree_files_matching "$@" |
              tree_files_outside "$builds") ||
      { echo "$0: cannot list the files under $(pwd)" >&2; return 1; }
  fi
  if [ -z "$files" ]; then
    echo "$0: no files to check under $(pwd)${1:+ (looked for $*)}" >&2
    return 1
  fi
  printf '%s\n' "$files"
}

# Drops the lines of standard input that lie under one of the folders given
# (one a line, each ending in '/').
tree_files_outside() {
  local path folder keep
  while IFS= read -r path; do
    keep=1
    while IFS= read -r folder; do
      [ -n "$folder" ] && [[ $path == "$folder"* ]] && { keep=0; break; }
    done <<<"$1"
    [ $keep -eq 1 ] && printf '%s\n' "$path"
  done
  return 0
}

# Keeps the lines of standard input that match one of the patterns (all lines
# when there are none).
tree_files_matching() {
  local path pattern
  while IFS= read -r path; do
    [ $# -eq 0 ] && { printf '%s\n' "$path"; continue; }
    for pattern in "$@"; do
      # shellcheck disable=SC2053  # the pattern is a glob
      if [[ $path == $pattern ]]; then
        printf '%s\n' "$path"
        break
      fi
    done
  done
}
