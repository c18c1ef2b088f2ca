# Sourced by the checks: lists the files of the source tree, so that a check
# never passes because it had nothing to look at.
#
# tree_files [PATTERN...] prints the paths (relative to the top of the tree)
# that match any of the patterns, every file when none is given. A pattern's
# '*' also matches '/', as in git's pathspecs. In a git work tree the list is
# what git tracks; without one (a source archive, or no git installed) it is
# every file under the top folder, the build folders left out. Returns
# non-zero, with a message, when no file matches.
# Run from the top of the tree.

tree_files() {
  local files
  if command -v git >/dev/null 2>&1 &&
     [ "$(git rev-parse --show-toplevel 2>/dev/null)" = "$(pwd -P)" ]; then
    files=$(git ls-files -- "$@") || { echo "$0: git ls-files failed" >&2; return 1; }
  else
    files=$(find . \( -path ./.git -o -path ./build -o -path './build-*' -o -path ./compile_commands.json \) \
              -prune -o -type f -print | sed 's|^\./||' | LC_ALL=C sort | tree_files_matching "$@") ||
      { echo "$0: cannot list the files under $(pwd)" >&2; return 1; }
  fi
  if [ -z "$files" ]; then
    echo "$0: no files to check under $(pwd)${1:+ (looked for $*)}" >&2
    return 1
  fi
  printf '%s\n' "$files"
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
