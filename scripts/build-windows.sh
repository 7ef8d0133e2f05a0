#!/usr/bin/env bash
# Cross-builds the Windows program on Debian 12 with MinGW-w64 into build/win: keywright.exe,
# keywright-cli.exe and the tests (warnings are errors). Installs the Debian packages it needs first, and
# builds Qt for Windows once (scripts/build-windows-qt.sh; kept in a cache folder).
#
#   scripts/build-windows.sh                       # everything, with the cached Qt's toolchain file
#   KW_WIN_QT=<Qt for Windows prefix> scripts/build-windows.sh
#                                                  # the same with a Qt for Windows of your own
#   KW_WIN_UI=0 scripts/build-windows.sh           # only the core, keywright-cli.exe and the core tests,
#                                                  # with cmake/toolchain-mingw-w64.cmake (no Qt needed)
#   KW_WIN_TESTS=0 scripts/build-windows.sh        # the programs without the tests (what the packages need)
#
# KW_JOBS (default 2) limits the parallel jobs; ccache is used when installed.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

fail() {
  echo "build-windows.sh: $*" >&2
  exit 1
}

packages=(
  # the cross compilers (-posix: std::thread needs the winpthreads threading model), windres
  g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
  cmake ninja-build ccache
  # GoogleTest's sources, built for the target
  googletest
  # the application icon (icotool makes the .ico from the committed PNGs)
  icoutils
  # running the tests: wine64, and the locales that Wine's interface language follows
  wine wine64 locales
  # building Qt for Windows from Debian's source: its host tools, apt-get source
  qt6-base-dev qt6-base-dev-tools dpkg-dev perl qt6-translations-l10n
  # the packages: the installer, and the window smoke tests on an X server
  nsis xvfb openbox xdotool xclip x11-utils
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "== installing: ${missing[*]}"
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -q || fail "apt-get update failed"
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}" ||
    fail "could not install: ${missing[*]}"
fi

build=build/win
# Qt's resource compiler stamps each embedded file with its modification time (a checkout's time) unless
# SOURCE_DATE_EPOCH is set: the commit's time, so the packages made from this build are the same bytes
# (scripts/package-windows.sh). A build from a folder that is no git checkout keeps the files' times.
if [ -z "${SOURCE_DATE_EPOCH:-}" ] && SOURCE_DATE_EPOCH=$(git log -1 --format=%ct 2>/dev/null); then
  export SOURCE_DATE_EPOCH
fi
# KW_REPRODUCIBLE: the packages are made from this build (scripts/package-windows.sh).
options=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DKW_WERROR=ON -DKW_BUILD_BENCH=OFF -DKW_BUILD_FUZZ=OFF -DKW_REPRODUCIBLE=ON
  -DKW_BUILD_TESTS="$([ "${KW_WIN_TESTS:-1}" != 0 ] && echo ON || echo OFF)"
  -DCMAKE_CROSSCOMPILING_EMULATOR="$root/tools/wine/wine-run.sh")
if [ "${KW_WIN_UI:-1}" != 0 ] && [ -z "${KW_WIN_QT:-}" ]; then
  KW_WIN_QT=$(scripts/build-windows-qt.sh | tail -n 1) || fail "building Qt for Windows failed"
fi
if [ "${KW_WIN_UI:-1}" != 0 ]; then
  toolchain="$KW_WIN_QT/lib/cmake/Qt6/qt.toolchain.cmake"
  [ -f "$toolchain" ] || fail "KW_WIN_QT=$KW_WIN_QT holds no Qt for Windows ($toolchain is missing)"
  options+=(-DCMAKE_PREFIX_PATH="$KW_WIN_QT" -DKW_BUILD_UI=ON)
else
  toolchain="$root/cmake/toolchain-mingw-w64.cmake"
  options+=(-DKW_BUILD_UI=OFF)
fi
if command -v ccache >/dev/null; then
  options+=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$(dirname "$root")}"
fi

# A folder configured with another toolchain cannot be reconfigured in place.
if [ -f "$build/CMakeCache.txt" ] && ! grep -qxF "CMAKE_TOOLCHAIN_FILE:FILEPATH=$toolchain" "$build/CMakeCache.txt"; then
  echo "== $build was configured with another toolchain: configuring afresh"
  rm -rf "$build/CMakeCache.txt" "$build/CMakeFiles"
fi

echo "== configure $build ($(basename "$toolchain"))"
cmake -S . -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" "${options[@]}" ||
  fail "configuring $build failed"
echo "== build $build"
cmake --build "$build" -j"${KW_JOBS:-2}" || fail "building $build failed"
[ -f "$build/src/cli/keywright-cli.exe" ] || fail "$build/src/cli/keywright-cli.exe was not made"
if [ "${KW_WIN_UI:-1}" != 0 ]; then
  [ -f "$build/src/ui/keywright.exe" ] || fail "$build/src/ui/keywright.exe was not made"
  echo "== built: $build/src/ui/keywright.exe, $build/src/cli/keywright-cli.exe and the tests"
else
  echo "== built: $build/src/cli/keywright-cli.exe and the core tests"
fi
