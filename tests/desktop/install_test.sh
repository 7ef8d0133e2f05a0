#!/usr/bin/env bash
# `cmake --install` of the build folder into a scratch prefix: everything a desktop needs is there, and
# nothing else (no tests, benchmarks or tools). Usage: install_test.sh BUILD_DIR
set -euo pipefail
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

cmake --install "$build" --prefix "$prefix" >/dev/null
id=example.keywright.Keywright
expected=(
  bin/keywright
  bin/keywright-cli
  share/applications/$id.desktop
  share/metainfo/$id.metainfo.xml
  share/icons/hicolor/scalable/apps/$id.svg
  share/man/man1/keywright.1.gz
  share/man/man1/keywright-cli.1.gz
  share/bash-completion/completions/keywright-cli
  share/zsh/vendor-completions/_keywright-cli
  share/fish/vendor_completions.d/keywright-cli.fish
  share/doc/keywright/copyright
  share/doc/keywright/changelog.gz
)
for size in 16 22 24 32 48 64 128 256; do
  expected+=("share/icons/hicolor/${size}x${size}/apps/$id.png")
done

for file in "${expected[@]}"; do
  [ -f "$prefix/$file" ] || fail "missing $file"
done
[ -x "$prefix/bin/keywright" ] && [ -x "$prefix/bin/keywright-cli" ] || fail "programs not executable"
actual=$(cd "$prefix" && find . -type f | sed 's|^\./||' | sort)
wanted=$(printf '%s\n' "${expected[@]}" | sort)
[ "$actual" = "$wanted" ] || fail "installed files differ:"$'\n'"$(diff <(echo "$wanted") <(echo "$actual"))"

# Each PNG has the size of its folder.
if command -v identify >/dev/null; then
  for size in 16 22 24 32 48 64 128 256; do
    got=$(identify -format '%wx%h' "$prefix/share/icons/hicolor/${size}x${size}/apps/$id.png")
    [ "$got" = "${size}x${size}" ] || fail "icon ${size}x${size} is $got"
  done
fi
# The manual pages render without warnings.
if man --version >/dev/null 2>&1; then
  for page in keywright keywright-cli; do
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$prefix/share/man/man1/$page.1.gz" 2>&1 >/dev/null)
    [ -z "$warnings" ] || fail "man page $page: $warnings"
  done
fi
echo "PASS"
