#!/usr/bin/env bash
# Prints the files of the tree that match the patterns and are written by hand, one a line: the files that
# .gitattributes marks linguist-generated (the one list of generated files) are left out.
#
#   tools/handwritten.sh PATTERN...    e.g. tools/handwritten.sh '*.cpp' '*.h'
set -euo pipefail
cd "$(dirname "$0")/.."
[ $# -gt 0 ] || { echo "usage: tools/handwritten.sh PATTERN..." >&2; exit 2; }
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  git ls-files -- "$@" | git check-attr --stdin linguist-generated |
    sed -nE 's/^(.*): linguist-generated: (unspecified|unset|false)$/\1/p'
else
  # A tree without git (a source archive): the same attribute lines, read as shell patterns, in which
  # * also matches a slash, as it does in git's.
  mapfile -t generated < <(sed -nE 's/^([^#[:space:]]+)[[:space:]]+linguist-generated(=true)?[[:space:]]*$/\1/p' \
    .gitattributes)
  { find . -maxdepth 1 -type f | sed 's|^\./||'
    find bench cmake docs fuzz resources scripts src tests tools -type f 2>/dev/null || true
  } | LC_ALL=C sort | while read -r f; do
    wanted=false
    for p in "$@"; do
      # shellcheck disable=SC2053  # the pattern is meant to match as a pattern
      [[ $f == $p ]] && wanted=true
    done
    for p in "${generated[@]}"; do
      # shellcheck disable=SC2053  # likewise; ** is git's, * alone does the same here
      [[ $f == ${p//\*\*/*} ]] && wanted=false
    done
    if $wanted; then echo "$f"; fi
  done
fi
