#!/bin/sh
# Runs a Windows program under wine64 in the project's own Wine prefix, creating the prefix on first use.
# The emulator of the Windows build (cmake/toolchain-mingw-w64.cmake): ctest runs every test through it.
set -eu
: "${WINEPREFIX:=${XDG_CACHE_HOME:-$HOME/.cache}/keywright/wine64}"
: "${WINEDEBUG:=-all}"
# No Mono or Gecko installer prompts: nothing of ours needs them.
: "${WINEDLLOVERRIDES:=mscoree,mshtml=}"
export WINEPREFIX WINEDEBUG WINEDLLOVERRIDES WINEARCH=win64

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
exec "$wine" "$@"
