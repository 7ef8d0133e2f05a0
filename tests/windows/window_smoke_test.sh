#!/usr/bin/env bash
# keywright.exe of the portable folder under Wine on an X server (DISPLAY, with a window manager): the
# window shows, Enter generates a password, Ctrl+Shift+C puts it on the clipboard, a second start wakes
# the running copy and ends, and closing the window writes keywright.ini beside the program in UTF-16LE;
# the end of the session (Windows ends the process right after telling it) still leaves the settings
# written.
# Usage: window_smoke_test.sh <portable folder> <wine-run.sh> [close|session-end]   (both by default)
set -euo pipefail
folder=$1
wine_run=$2
part=${3:-both}
fail() {
  echo "window smoke test: FAILED: $*" >&2
  exit 1
}
[ -n "${DISPLAY:-}" ] || fail "no DISPLAY"

# Starts keywright.exe and waits for its window: $app, $window. Wine makes and drops helper windows while
# it starts, and xdotool gives up on a vanished one, so the search is asked again.
start_window() {
  "$wine_run" "$folder/keywright.exe" >>"$folder/../keywright.log" 2>&1 &
  app=$!
  window=""
  for _ in $(seq 1800); do
    window=$(xdotool search --onlyvisible --name '^Keywright$' 2>/dev/null | head -n 1 || true)
    [ -n "$window" ] && return 0
    kill -0 "$app" 2>/dev/null || fail "keywright.exe ended early (log: $(tail -n 5 "$folder/../keywright.log"))"
    sleep 0.1
  done
  fail "no window appeared (log: $(tail -n 5 "$folder/../keywright.log"))"
}

# Keys to the program's window, found again each time: Qt makes the native window anew when it changes
# the window's kind (staying on top), and Wine gives the new one another X window.
send_keys() {
  local w
  for _ in $(seq 600); do
    w=$(xdotool search --onlyvisible --name '^Keywright$' 2>/dev/null | head -n 1 || true)
    [ -n "$w" ] && xdotool key --window "$w" --clearmodifiers "$@" 2>/dev/null && return 0
    sleep 0.1
  done
  return 1
}

# Enter generates, Ctrl+Shift+C copies: the password read back from the X clipboard ($copied). It also
# shows that the program's event loop runs.
generate_and_copy() {
  # The clipboard starts with a marker, so a copy is seen as a change.
  printf 'nothing-copied' | xclip -selection clipboard
  copied=nothing-copied
  for _ in $(seq 600); do
    send_keys Return || fail "the window is gone"
    send_keys ctrl+shift+c || fail "the window is gone"
    copied=$(timeout 5 xclip -selection clipboard -o 2>/dev/null || true)
    [ "$copied" != nothing-copied ] && [ -n "$copied" ] && break
    sleep 0.2
  done
  [ "$copied" != nothing-copied ] || fail "no password reached the clipboard"
  # The Simple page's defaults: 8 characters, no white space.
  [[ $copied =~ ^[^[:space:]]{8}$ ]] || fail "the clipboard holds '$copied', not an 8-character password"
}

if [ "$part" != session-end ]; then
rm -f "$folder/keywright.ini"
start_window
# A program that has not ended when the test does is ended with it.
trap 'kill "$app" 2>/dev/null || true' EXIT
echo "window $window: $(xdotool getwindowname "$window")"
xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"

generate_and_copy
echo "generated and copied: ${#copied} characters"

# A second start over the same settings file asks the running copy to come to the front and ends with
# status 0 (through the named pipe); the running copy goes on.
second=0
timeout 300 "$wine_run" "$folder/keywright.exe" >>"$folder/../keywright.log" 2>&1 || second=$?
[ "$second" -eq 0 ] || fail "a second start ended with status $second (log: $(tail -n 5 "$folder/../keywright.log"))"
kill -0 "$app" 2>/dev/null || fail "the running copy ended when a second one started"
echo "a second start woke the running copy and ended"

# Closed as the user closes it: the window manager's close (Alt+F4).
# The window goes at the key press, so xdotool's releases may find it gone: the process ending is the test.
send_keys alt+F4 || true
for _ in $(seq 1200); do
  kill -0 "$app" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$app" 2>/dev/null && fail "the program did not end after Alt+F4"
status=0
wait "$app" || status=$?
[ "$status" -eq 0 ] || fail "keywright.exe ended with status $status"
[ -f "$folder/keywright.ini" ] || fail "no keywright.ini beside keywright.exe"
head -c 2 "$folder/keywright.ini" | od -An -tx1 | grep -q 'ff fe' || fail "keywright.ini is not UTF-16LE with a byte-order mark"
python3 - "$folder/keywright.ini" <<'PY' || fail "keywright.ini does not hold the window's settings"
import sys
text = open(sys.argv[1], "rb").read()[2:].decode("utf-16-le")
assert "[MAIN]" in text and "[SIMPLE]" in text, text[:200]
PY
fi
[ "$part" = close ] && { echo "window smoke test passed"; exit 0; }

echo "== the end of the session"
# Alt+F4 went to a window that vanished before xdotool sent the key releases, and Wine keeps the keys'
# state for the session: a fresh Wine session, or the next window would get them too.
wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver64)
"$wineserver" -k 2>/dev/null || true
"$wineserver" -w 2>/dev/null || true
rm -f "$folder/keywright.ini"
start_window
generate_and_copy
# WM_QUERYENDSESSION, WM_ENDSESSION, then the process is ended, as Windows does at logoff.
"$wine_run" wineboot.exe --end-session || fail "wineboot --end-session exited with $?"
for _ in $(seq 1200); do
  kill -0 "$app" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$app" 2>/dev/null && fail "the program still runs after the end of the session"
wait "$app" 2>/dev/null || true
# The session's own processes (explorer.exe: the desktop, the clipboard) ended too: a fresh Wine session
# for whatever runs next.
"$wineserver" -k 2>/dev/null || true
"$wineserver" -w 2>/dev/null || true
[ -f "$folder/keywright.ini" ] || fail "the end of the session left no keywright.ini"
head -c 2 "$folder/keywright.ini" | od -An -tx1 | grep -q 'ff fe' || fail "keywright.ini is not UTF-16LE after the end of the session"
echo "window smoke test passed"
