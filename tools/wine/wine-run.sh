#!/bin/sh
# Runs a Windows program under wine64 in the project's own Wine prefix, creating the prefix on first use.
# The emulator of the Windows build (cmake/toolchain-mingw-w64.cmake): ctest runs every test through it.
set -eu
: "${WINEPREFIX:=${XDG_CACHE_HOME:-$HOME/.cache}/keywright/wine64}"
: "${WINEDEBUG:=-all}"
# No Mono or Gecko installer prompts: nothing of ours needs them.
: "${WINEDLLOVERRIDES:=mscoree,mshtml=}"
export WINEPREFIX WINEDEBUG WINEDLLOVERRIDES WINEARCH=win64
# KW_WINE_DLL_DIRS: folders (Unix paths, colon-separated) of the DLLs a program loads that are not beside
# it, such as Qt's and the C++ runtime's; Windows finds them through the search path.
if [ -n "${KW_WINE_DLL_DIRS:-}" ]; then
    # /a/b:/c -> Z:\a\b;Z:\c
    dirs=$(printf '%s\n' "$KW_WINE_DLL_DIRS" | sed -e 's|:/|;Z:/|g' -e 's|^|Z:|' -e 's|/|\\|g')
    WINEPATH="$dirs${WINEPATH:+;$WINEPATH}"
    export WINEPATH
fi

if command -v wine64 >/dev/null 2>&1; then
    wine=wine64
elif [ -x /usr/lib/wine/wine64 ]; then
    wine=/usr/lib/wine/wine64
else
    echo "wine-run.sh: wine64 is not installed (apt-get install wine64)" >&2
    exit 127
fi

if [ ! -f "$WINEPREFIX/system.reg" ]; then
    mkdir -p "$(dirname "$WINEPREFIX")"
    # Two tests may start at once: one of them creates the prefix, the other waits for it.
    (
        flock 9
        if [ ! -f "$WINEPREFIX/system.reg" ]; then
            "$wine" wineboot -i >/dev/null 2>&1 || { echo "wine-run.sh: wineboot failed in $WINEPREFIX" >&2; exit 1; }
            wineserver -w 2>/dev/null || /usr/lib/wine/wineserver64 -w || true
        fi
    ) 9>"$WINEPREFIX.lock"
fi
# Debian's Wine does not find its own Tahoma, the default face of Windows dialogs and of Qt there.
if [ ! -f "$WINEPREFIX/drive_c/windows/Fonts/tahoma.ttf" ] && [ -f /usr/share/wine/fonts/tahoma.ttf ]; then
    mkdir -p "$WINEPREFIX/drive_c/windows/Fonts"
    cp /usr/share/wine/fonts/tahoma*.ttf "$WINEPREFIX/drive_c/windows/Fonts/" 2>/dev/null || true
fi
exec "$wine" "$@"
