#!/usr/bin/env bash
# Checks that every C++ file of the tree is formatted as .clang-format says; with --fix, formats them.
# Generated sources are left as their generators write them.
set -euo pipefail
cd "$(dirname "$0")/../.."
mode=(--dry-run --Werror)
[ "${1:-}" = "--fix" ] && mode=(-i)
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -t files < <(git ls-files '*.cpp' '*.h')
else
  mapfile -t files < <(find src tests bench fuzz tools -name '*.cpp' -o -name '*.h')
fi
generated=(src/engine/TrigramWeights.cpp)
keep=()
for f in "${files[@]}"; do
  [[ " ${generated[*]} " == *" $f "* ]] || keep+=("$f")
done
clang-format "${mode[@]}" "${keep[@]}"
echo "${#keep[@]} files checked"
