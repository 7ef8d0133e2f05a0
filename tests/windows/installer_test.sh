#!/usr/bin/env bash
# The installer under Wine: a silent install (/S) for the current user puts the programs, the Start-menu
# entry and the uninstall entry in place without administrator rights; the installed programs start; the
# silent uninstall removes all of it and leaves the user's settings.
# Usage: installer_test.sh <setup.exe> <wine-run.sh>   (WINEPREFIX set; DISPLAY for the window)
set -euo pipefail
setup=$1
wine_run=$2
fail() {
  echo "installer test: FAILED: $*" >&2
  exit 1
}
key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Keywright'

"$wine_run" "$setup" /S || fail "the silent install exited with $?"
local_app=$("$wine_run" cmd.exe /c 'echo %LOCALAPPDATA%' | tr -d '\r')
dir=$("$wine_run" winepath.exe -u "$local_app\\Programs\\Keywright" | tr -d '\r')
dir=${dir%/}
echo "installed into $dir"
for f in keywright.exe keywright-cli.exe uninstall.exe Qt6Core.dll platforms/qwindows.dll translations/qtbase_ru.qm; do
  [ -f "$dir/$f" ] || fail "$f was not installed"
done
start_menu=$("$wine_run" cmd.exe /c 'echo %APPDATA%' | tr -d '\r')
link=$("$wine_run" winepath.exe -u "$start_menu\\Microsoft\\Windows\\Start Menu\\Programs\\Keywright.lnk" | tr -d '\r')
[ -f "$link" ] || fail "no Start-menu entry at $link"
entry=$("$wine_run" reg.exe query "$key" | tr -d '\r')
for value in DisplayName DisplayVersion DisplayIcon UninstallString QuietUninstallString InstallLocation; do
  grep -q "$value" <<<"$entry" || fail "the uninstall entry has no $value: $entry"
done

out=$("$wine_run" "$dir/keywright-cli.exe" simple -l 12 -n 2) || fail "the installed keywright-cli.exe exited with $?"
[ "$(grep -c '^.\{12\}$' <<<"$out")" -eq 2 ] || fail "the installed keywright-cli.exe printed: $out"

if [ -n "${DISPLAY:-}" ]; then
  "$wine_run" "$dir/keywright.exe" >/dev/null 2>&1 &
  app=$!
  window=""
  for _ in $(seq 1800); do
    window=$(xdotool search --onlyvisible --name '^Keywright$' 2>/dev/null | head -n 1 || true)
    [ -n "$window" ] && break
    sleep 0.1
  done
  [ -n "$window" ] || fail "the installed keywright.exe showed no window"
  # Found again for the key: Qt may have made the native window anew since (staying on top).
  for _ in $(seq 600); do
    window=$(xdotool search --onlyvisible --name '^Keywright$' 2>/dev/null | head -n 1 || true)
    # The window goes at the key press, so the releases may find it gone: the process ending is the test.
    [ -n "$window" ] && { xdotool key --window "$window" --clearmodifiers alt+F4 2>/dev/null || true; break; }
    sleep 0.1
  done
  for _ in $(seq 1200); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$app" 2>/dev/null && { kill "$app"; fail "the installed keywright.exe did not end after Alt+F4"; }
  wait "$app" || fail "the installed keywright.exe ended with $?"
  echo "the installed keywright.exe started and closed"
fi
# The user's own file in the folder outlives the uninstall.
printf '\xff\xfe' >"$dir/keywright.ini"

"$wine_run" "$dir/uninstall.exe" /S || fail "the silent uninstall exited with $?"
# The uninstaller runs from a copy of itself and returns at once: wait for it to finish.
for _ in $(seq 1800); do
  [ ! -e "$dir/keywright.exe" ] && [ ! -e "$dir/uninstall.exe" ] && [ ! -e "$link" ] && break
  sleep 0.1
done
for f in keywright.exe keywright-cli.exe uninstall.exe Qt6Core.dll platforms translations; do
  [ ! -e "$dir/$f" ] || fail "$f is still there after the uninstall"
done
[ ! -e "$link" ] || fail "the Start-menu entry is still there after the uninstall"
for _ in $(seq 600); do
  "$wine_run" reg.exe query "$key" >/dev/null 2>&1 || break
  sleep 0.1
done
"$wine_run" reg.exe query "$key" >/dev/null 2>&1 && fail "the uninstall entry is still registered"
[ -f "$dir/keywright.ini" ] || fail "the uninstall removed the user's keywright.ini"
rm -rf "$dir"
echo "installer test passed"
