#!/usr/bin/env bash
# Runs clang-tidy (.clang-tidy at the top) over every source file of src/ in a configured build folder's
# compilation database, warnings as errors. Generated tables (.gitattributes names them) are left as their
# generators write them.
# KW_TIDY_JOBS sets how many run at once (default: the processor count).
#
#   tools/tidy/run.sh BUILD_FOLDER [FILE...]
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:?usage: tools/tidy/run.sh BUILD_FOLDER [FILE...]}
shift
[ -f "$build/compile_commands.json" ] || { echo "tidy: $build has no compile_commands.json" >&2; exit 2; }
if [ $# -gt 0 ]; then
  files=("$@")
else
  # The files this build compiles: the other system's files are not in its database.
  mapfile -t files < <(tools/handwritten.sh 'src/*.cpp' |
    while read -r f; do grep -qF "\"file\": \"$(pwd)/$f\"" "$build/compile_commands.json" && echo "$f"; done)
fi
jobs=${KW_TIDY_JOBS:-$(nproc)}
log="$build/clang-tidy.log"
# One clang-tidy per file, so each file's findings come out together; its exit status does not count
# warnings-as-errors reliably across versions: the findings decide.
printf '%s\0' "${files[@]}" |
  xargs -0 -P "$jobs" -n 1 clang-tidy -p "$build" --quiet > "$log" 2>&1 || true
if grep -E "(warning|error): " "$log" >/dev/null; then
  grep -E -A3 "(warning|error): " "$log" | grep -v "^--$" | head -n 400
  count=$(grep -cE "(warning|error): " "$log" || true)
  echo "clang-tidy: $count findings (all in $log)" >&2
  exit 1
fi
echo "clang-tidy: ${#files[@]} files, no findings"
