#!/usr/bin/env bash
# Builds the Windows program (scripts/build-windows.sh) and its packages (scripts/package-windows.sh),
# then runs its tests under wine64: every core test and the window's offscreen tests through ctest, a
# smoke test of keywright-cli.exe, the interface language and Unicode arguments under a Russian locale,
# and on Xvfb the window of the portable zip and the installer's silent install and uninstall.
# Any failure stops the run with a message and a non-zero status.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
build=build/win

fail() {
  echo "test-windows.sh: FAILED: $*" >&2
  exit 1
}

scripts/build-windows.sh || fail "the Windows build failed"
scripts/package-windows.sh || fail "packing the Windows program failed"

# Wine's interface language follows the locale only when that locale is generated on the machine.
if ! locale -a 2>/dev/null | grep -qix 'ru_RU.utf8'; then
  echo "== generating the ru_RU.UTF-8 locale"
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo sed -i 's/^# *\(ru_RU.UTF-8 UTF-8\)/\1/' /etc/locale.gen
  grep -q '^ru_RU.UTF-8 UTF-8' /etc/locale.gen || echo 'ru_RU.UTF-8 UTF-8' | $sudo tee -a /etc/locale.gen >/dev/null
  $sudo locale-gen >/dev/null || fail "locale-gen could not generate ru_RU.UTF-8"
fi

# One Wine prefix for every run (tools/wine/wine-run.sh creates it on first use), and one wineserver kept
# for the whole run, so that each test does not start its own.
export WINEPREFIX="${WINEPREFIX:-${XDG_CACHE_HOME:-$HOME/.cache}/keywright/wine64}"
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
wine_run="$root/tools/wine/wine-run.sh"
wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver64)
echo "== Wine prefix $WINEPREFIX"
"$wine_run" cmd.exe /c exit >/dev/null 2>&1 || fail "Wine cannot run programs in $WINEPREFIX"
# The server that run started lingers a few seconds and then quits, and a persistent one asked for while
# it lingers is refused: wait for it to go first. One that stays longer (a developer's own) is kept.
timeout 60 "$wineserver" -w 2>/dev/null || true
"$wineserver" -p 2>/dev/null || echo "== a wineserver for $WINEPREFIX is already running: kept"
# The first program of a server starts Wine's own background processes, which inherit its output and
# stay as long as the server: started here, they hold no test's output open.
"$wine_run" cmd.exe /c exit >/dev/null 2>&1 || fail "Wine cannot run programs in $WINEPREFIX"
trap '"$wineserver" -k 2>/dev/null || true' EXIT

echo "== core and window tests under Wine"
# Most of a test's time under Wine is starting the process, waiting rather than computing: more tests at
# once than there are processors.
if ! ctest --test-dir "$build" --output-on-failure -j"${KW_TEST_JOBS:-$(($(nproc) * 3))}" --timeout 300; then
  # On a loaded machine Wine now and then fails a test for reasons of its own: a program that ends before
  # its first line of output, a window timer not delivered for seconds. The failed tests run once more,
  # one at a time and with Wine's error messages on; a test that fails again fails the run. Their first
  # output stays above, and both runs are named here.
  echo "test-windows.sh: WARNING: the tests named above failed under Wine; running them once more" >&2
  WINEDEBUG=fixme-all ctest --test-dir "$build" --rerun-failed --output-on-failure --timeout 300 ||
    fail "ctest in $build: the tests above failed twice"
  echo "test-windows.sh: WARNING: the tests that failed under Wine passed when run again" >&2
fi

echo "== keywright-cli.exe smoke test"
# Wine turns the Unix command line into UTF-16 with the locale's character set: a UTF-8 one, so that the
# Cyrillic arguments below arrive as typed.
unset LC_ALL LC_MESSAGES LANGUAGE
export LANG=C.UTF-8
cli="$root/$build/src/cli/keywright-cli.exe"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"; "$wineserver" -k 2>/dev/null || true' EXIT
cd "$scratch"

out=$("$wine_run" "$cli" simple -l 16 -n 5) || fail "simple -l 16 -n 5 exited with $?"
[ "$(printf '%s\n' "$out" | grep -c '^.\{16\}$')" -eq 5 ] || fail "simple -l 16 -n 5 printed: $out"
"$wine_run" "$cli" simple -n 3 | od -c | grep -q '\\r' && fail "standard output has CR LF line ends"

explain=$("$wine_run" "$cli" pattern '{aAd$}[16]' --explain) || fail "--explain exited with $?"
case "$explain" in '[{"set":['*) ;; *) fail "--explain printed: $explain" ;; esac

echo "== a Cyrillic and CJK pattern, under a Russian locale"
export LANG=ru_RU.UTF-8
word=$("$wine_run" "$cli" pattern 'Пароль-密码-d[2]') || fail "the Cyrillic pattern exited with $?"
printf '%s\n' "$word" | grep -qx 'Пароль-密码-[0-9][0-9]' || fail "the Cyrillic pattern came back as: $word"
KW_EXPECT_UI_LANGUAGE=1049 "$wine_run" "$root/$build/tests/support/utils_tests.exe" \
  --gtest_filter='UserDefaultUILanguageWin.*' >/dev/null || fail "the interface language under ru_RU is not 1049"
export LANG=C.UTF-8

echo "== eight first starts at once in a new Wine prefix"
# Each process of a user without a key container yet tries to make one: all must start.
fresh_prefix="$scratch/fresh-prefix"
WINEPREFIX="$fresh_prefix" "$wine_run" cmd.exe /c exit >/dev/null 2>&1 || fail "Wine cannot make $fresh_prefix"
pids=()
for i in 1 2 3 4 5 6 7 8; do
  WINEPREFIX="$fresh_prefix" "$wine_run" "$cli" simple -l 16 >"$scratch/first-$i.out" 2>&1 &
  pids+=($!)
done
for i in 1 2 3 4 5 6 7 8; do
  wait "${pids[$((i - 1))]}" || fail "first start $i of 8 exited with $?: $(cat "$scratch/first-$i.out")"
  grep -qx '.\{16\}' "$scratch/first-$i.out" || fail "first start $i of 8 printed: $(cat "$scratch/first-$i.out")"
done
WINEPREFIX="$fresh_prefix" "$wineserver" -k 2>/dev/null || true

echo "== -o: UTF-16LE with byte-order mark and CR LF"
mkdir -p 'списки'
"$wine_run" "$cli" pattern 'Жd[3]' -n 4 -o 'списки/пароли.txt' || fail "-o exited with $?"
python3 - 'списки/пароли.txt' <<'PY' || fail "the -o file is not UTF-16LE with BOM and CR LF"
import re, sys
data = open(sys.argv[1], "rb").read()
assert data[:2] == b"\xff\xfe", data[:2]
text = data[2:].decode("utf-16-le")
lines = text.split("\r\n")
assert lines[-1] == "" and len(lines) == 5, lines
assert all(re.fullmatch("Ж[0-9]{3}", line) for line in lines[:-1]), lines
assert "\n" not in text.replace("\r\n", ""), "bare line feed"
PY
[ "$(ls -A 'списки')" = 'пароли.txt' ] || fail "-o left other files: $(ls -A 'списки')"

echo "== the window of the portable zip, and the installer, on Xvfb"
for tool in Xvfb openbox xdotool xclip; do
  command -v "$tool" >/dev/null || fail "$tool is not installed (scripts/install-deps.sh)"
done
package=$root/$build/package
mkdir -p "$scratch/usb"
(cd "$scratch/usb" && python3 -m zipfile -e "$package"/keywright-*-win64.zip .) || fail "the zip does not unpack"
portable=$(ls -d "$scratch"/usb/keywright-*-win64)
# Each on an X server and window manager of its own, so that nothing one leaves behind reaches the other.
with_x() {
  local x="$scratch/x$RANDOM" status=0
  mkdir -p "$x"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$x/display" >"$x/xvfb.log" 2>&1 &
  local xvfb=$!
  for _ in $(seq 1200); do [ -s "$x/display" ] && break; sleep 0.1; done
  [ -s "$x/display" ] || { kill "$xvfb"; fail "Xvfb did not start"; }
  DISPLAY=":$(tr -d '[:space:]' <"$x/display")" openbox --sm-disable >"$x/openbox.log" 2>&1 &
  local openbox=$!
  for _ in $(seq 1200); do
    DISPLAY=":$(tr -d '[:space:]' <"$x/display")" xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.1
  done
  DISPLAY=":$(tr -d '[:space:]' <"$x/display")" "$@" || status=$?
  kill "$openbox" "$xvfb" 2>/dev/null || true
  wait "$openbox" "$xvfb" 2>/dev/null || true
  return "$status"
}
with_x "$root/tests/windows/window_smoke_test.sh" "$portable" "$wine_run" close || fail "the window smoke test"
with_x "$root/tests/windows/window_smoke_test.sh" "$portable" "$wine_run" session-end ||
  fail "the window smoke test at the end of the session"
# A copied password read back by another process through the system's clipboard, with the formats that
# keep it out of the clipboard history; beside the portable program's DLLs.
cp "$root/$build/tests/ui/clipboard_probe.exe" "$portable/"
with_x "$wine_run" "$portable/clipboard_probe.exe" || fail "the clipboard formats (clipboard_probe.exe)"
rm -f "$portable/clipboard_probe.exe"
with_x "$root/tests/windows/installer_test.sh" "$(ls "$package"/keywright-*-setup.exe)" "$wine_run" ||
  fail "the installer test"

echo "== Windows tests passed"
