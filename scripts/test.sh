#!/usr/bin/env bash
# Builds everything from scratch with warnings as errors, runs every test and clang-tidy, then the core tests again
# under AddressSanitizer + UndefinedBehaviorSanitizer, then each fuzz target briefly, then the Windows build
# of the core and keywright-cli under Wine, then builds the three packages twice and compares them byte for
# byte. Any failure stops the run with a non-zero status.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh

jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen
export CTEST_OUTPUT_ON_FAILURE=1

echo "== build and test (warnings are errors)"
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKW_WERROR=ON
cmake --build build/test -j"$jobs"
ctest --test-dir build/test -j"$jobs" --timeout 300

echo "== clang-tidy over the sources of this build (.clang-tidy; findings are errors)"
tools/tidy/run.sh build/test

echo "== core tests under AddressSanitizer + UndefinedBehaviorSanitizer"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
cmake -S . -B build/sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKW_WERROR=ON -DKW_SANITIZE=ON \
  -DKW_BUILD_UI=OFF -DKW_BUILD_BENCH=OFF
cmake --build build/sanitize -j"$jobs"
ctest --test-dir build/sanitize -j"$jobs" --timeout 600

echo "== fuzz targets (clang, libFuzzer, sanitizers), briefly"
cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++ -DKW_WERROR=ON \
  -DKW_SANITIZE=ON -DKW_BUILD_FUZZ=ON -DKW_BUILD_UI=OFF -DKW_BUILD_BENCH=OFF -DKW_BUILD_TESTS=OFF
cmake --build build/fuzz -j"$jobs"
for target in build/fuzz/fuzz/fuzz_*; do
  [ -x "$target" ] || continue
  name=$(basename "$target")
  # Work on a copy of the seed corpus the build put together (fuzz/CMakeLists.txt): libFuzzer adds what
  # it finds to the folder it is given.
  work=$(mktemp -d)
  [ -d "build/fuzz/fuzz/corpus/$name" ] && cp -r "build/fuzz/fuzz/corpus/$name/." "$work/"
  echo "-- $name"
  "$target" -max_total_time=20 -rss_limit_mb=2048 -print_final_stats=1 "$work" 2>&1 | tail -n 4
  rm -rf "$work"
done
echo "== the Windows build: the core and keywright-cli cross-built with MinGW, tested under Wine"
scripts/test-windows.sh
echo "== the packages (.deb, zip, installer) built twice from this commit: the same bytes"
scripts/check-reproducible.sh
echo "== all tests passed"
