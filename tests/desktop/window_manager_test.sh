#!/usr/bin/env bash
# The window under a real X server and openbox: the window manager offers no maximize, the size is fixed,
# and a termination signal ends the program normally. Usage: window_manager_test.sh PROGRAM
set -euo pipefail
program=$1

for tool in Xvfb openbox xprop xdotool; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done

work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; exit 1; }

# A copy of the program, so its settings file lands in the test's own folder.
cp "$program" "$work/keywright"

# Xvfb picks a free display number itself and writes it to file descriptor 3. Without -noreset it resets
# whenever its last client leaves, and a client that connects during the reset (openbox after the check
# below) is refused: on a busy machine the reset takes long enough for that to happen.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$work/display" >"$work/xvfb.log" 2>&1 &
pids+=($!)
for _ in $(seq 1200); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || fail "Xvfb did not start"
export DISPLAY=":$(tr -d '[:space:]' <"$work/display")"
xprop -root >/dev/null 2>&1 || fail "cannot reach Xvfb on $DISPLAY"

openbox --sm-disable >"$work/openbox.log" 2>&1 &
openbox=$!
pids+=("$openbox")
managed=""
for _ in $(seq 1200); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && { managed=1; break; }
  kill -0 "$openbox" 2>/dev/null || break
  sleep 0.1
done
[ -n "$managed" ] || fail "openbox did not take the display: $(cat "$work/openbox.log")"

QT_QPA_PLATFORM=xcb "$work/keywright" >"$work/keywright.log" 2>&1 &
app=$!
pids+=("$app")

window=$(timeout 120 xdotool search --sync --onlyvisible --class Keywright | tail -1) || fail "no window appeared"
actions=""
for _ in $(seq 1200); do
  actions=$(xprop -id "$window" _NET_WM_ALLOWED_ACTIONS 2>/dev/null || true)
  [[ $actions == *_NET_WM_ACTION_CLOSE* ]] && break
  sleep 0.1
done
echo "$actions"
[[ $actions == *_NET_WM_ACTION_CLOSE* ]] || fail "openbox did not manage the window"
[[ $actions != *MAXIMIZE* ]] || fail "the window manager offers maximize"
[[ $actions != *_NET_WM_ACTION_RESIZE* ]] || fail "the window manager offers resizing"
[[ $actions == *_NET_WM_ACTION_MINIMIZE* ]] || fail "the window cannot be minimized"

hints=$(xprop -id "$window" WM_NORMAL_HINTS)
echo "$hints"
min=$(sed -n 's/.*minimum size: \([0-9]* by [0-9]*\).*/\1/p' <<<"$hints")
max=$(sed -n 's/.*maximum size: \([0-9]* by [0-9]*\).*/\1/p' <<<"$hints")
[ -n "$min" ] && [ "$min" = "$max" ] || fail "minimum size '$min' differs from maximum size '$max'"

before=$(xdotool getwindowgeometry "$window" | grep Geometry)
echo "before: $before"
xdotool windowsize "$window" 1000 800
sleep 0.5
after=$(xdotool getwindowgeometry "$window" | grep Geometry)
[ "$before" = "$after" ] || fail "the window was resized: $before -> $after"

kill -TERM "$app"
status=0
wait "$app" || status=$?
[ "$status" -eq 0 ] || fail "the program ended with status $status"
[ -f "$work/keywright.ini" ] || fail "no settings file was written"
echo "PASS"
