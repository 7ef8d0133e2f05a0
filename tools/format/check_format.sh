#!/usr/bin/env bash
# Checks that every C++ file of the tree is formatted as .clang-format says; with --fix, formats them.
# Generated sources (.gitattributes names them) are left as their generators write them.
set -euo pipefail
cd "$(dirname "$0")/../.."
mode=(--dry-run --Werror)
[ "${1:-}" = "--fix" ] && mode=(-i)
mapfile -t files < <(tools/handwritten.sh '*.cpp' '*.h')
clang-format "${mode[@]}" "${files[@]}"
echo "${#files[@]} files checked"
