#!/usr/bin/env bash
# Builds Qt 6 for 64-bit Windows with MinGW from Debian's own qt6-base source, once, into a cache folder
# keyed by the Qt version and the configure options; a later call finds it there and returns at once.
# Prints the install folder (the CMAKE_PREFIX_PATH of the Windows build) as its last line.
set -euo pipefail
cd "$(dirname "$0")/.."

cache_root=${KW_WIN_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/keywright-win}
qt_version=$(dpkg-query -W -f='${Version}' qt6-base-dev 2>/dev/null || true)
[ -n "$qt_version" ] || { echo "qt6-base-dev is not installed" >&2; exit 1; }

# What we use: Core, Gui, Widgets, Test (the window's tests); the offscreen platform plugin comes with Gui.
# Everything else is switched off, which is most of the build's time: the network module (the channel
# between copies is a named pipe of our own), the Direct2D platform plugin (a second build of the Windows
# one; Direct2D itself stays on, qwindows needs it), image formats beside PNG, and widgets and text
# formats the program never shows.
configure_options=(
  -release -shared -qt-host-path /usr -xplatform win32-g++ -nomake tests -nomake examples
  -no-opengl -no-dbus -no-icu -no-zstd -no-openssl
  -no-feature-sql -no-feature-printsupport -no-feature-concurrent -no-feature-xml
  -no-feature-vulkan -no-feature-tabletevent -no-feature-androiddeployqt
  -no-feature-network -no-feature-direct2d1_1
  -no-feature-jpeg -no-feature-gif -no-feature-ico -no-feature-movie
  -no-feature-pdf -no-feature-textodfwriter -no-feature-textmarkdownreader -no-feature-textmarkdownwriter
  -no-feature-graphicsview -no-feature-graphicseffect -no-feature-mdiarea -no-feature-dockwidget
  -no-feature-calendarwidget -no-feature-lcdnumber -no-feature-dial -no-feature-wizard
  -no-feature-undoview -no-feature-undocommand -no-feature-fontcombobox -no-feature-colordialog
  -no-feature-fontdialog -no-feature-errormessage -no-feature-columnview -no-feature-keysequenceedit
  -no-feature-splashscreen -no-feature-systemtrayicon -no-feature-syntaxhighlighter
  -qt-zlib -qt-pcre -qt-libpng -qt-freetype -qt-harfbuzz
)
toolchain_text='set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR AMD64)
set(CMAKE_C_COMPILER   x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER  x86_64-w64-mingw32-windres)
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
'
key=$(printf '%s\n' "$qt_version" "${configure_options[*]}" "$toolchain_text" | sha256sum | cut -c1-12)
dir="$cache_root/qt-$key"
install="$dir/install"

# Qt's own translations (qttranslations, a module of its own) are the same files on every platform:
# Debian's, of this Qt version, go where the Windows Qt looks for them.
add_translations() {
  mkdir -p "$install/translations"
  if ! ls "$install"/translations/qtbase_*.qm >/dev/null 2>&1; then
    cp /usr/share/qt6/translations/qtbase_*.qm "$install/translations/" ||
      { echo "Qt's translations are missing (package qt6-translations-l10n)" >&2; exit 1; }
  fi
}

if [ -f "$dir/complete" ]; then
  add_translations
  echo "$install"
  exit 0
fi

echo "== Qt for Windows: building $qt_version into $dir (once; about 25 minutes on 2 cores)" >&2
if [ -f "$dir/build/build.ninja" ] && [ -f "$dir/toolchain.cmake" ]; then
  # An earlier build was stopped half-way: it goes on from where it was.
  resume=1
else
  resume=0
  rm -rf "$dir"
  mkdir -p "$dir/source" "$dir/build"
fi
if [ "$resume" = 0 ]; then
  # Qt remembers the toolchain file's absolute path: it lives inside the cache folder for good.
  printf '%s' "$toolchain_text" >"$dir/toolchain.cmake"

  if ! ls /etc/apt/sources.list.d/*.sources /etc/apt/sources.list 2>/dev/null |
    xargs grep -lqsE '^(Types:.*deb-src|deb-src )'; then
    suite=$(. /etc/os-release && echo "$VERSION_CODENAME")
    cat >/etc/apt/sources.list.d/keywright-deb-src.sources <<EOF
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: $suite
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF
    apt-get update -q >&2
  fi
  # apt-get source unpacks it with Debian's patches applied, as measured.
  (cd "$dir/source" && apt-get source -q "qt6-base=$qt_version" >&2)
  src=$(find "$dir/source" -mindepth 1 -maxdepth 1 -type d -name 'qt6-base-*' | head -n 1)
  [ -x "$src/configure" ] || { echo "no Qt source unpacked in $dir/source" >&2; exit 1; }

  (cd "$dir/build" && "$src/configure" -prefix "$install" "${configure_options[@]}" \
    -- -DCMAKE_TOOLCHAIN_FILE="$dir/toolchain.cmake" \
    -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake >"$dir/configure.log" 2>&1) ||
    { tail -n 40 "$dir/configure.log" >&2; exit 1; }
fi
(cd "$dir/build" && cmake --build . --parallel "$(nproc)" >"$dir/build.log" 2>&1) ||
  { grep -m 20 -B 2 -A 10 'error' "$dir/build.log" >&2 || tail -n 40 "$dir/build.log" >&2; exit 1; }
(cd "$dir/build" && cmake --install . >"$dir/install.log" 2>&1) || { tail -n 40 "$dir/install.log" >&2; exit 1; }
rm -rf "$dir/build" "$dir/source"
add_translations
touch "$dir/complete"
echo "$install"
