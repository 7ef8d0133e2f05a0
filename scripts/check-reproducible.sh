#!/usr/bin/env bash
# Builds the packages twice from one commit and compares them byte for byte: the Debian package, the
# Windows zip and the Windows installer. The two builds run in fresh clones in folders of different names
# (and lengths), one after the other, with different umask, time zone, locale and user name, without
# ccache (each compiles everything itself), and with the same Qt for Windows. When a package differs,
# diffoscope shows where.
#
#   scripts/check-reproducible.sh [COMMIT]       # default: HEAD; needs a committed tree, not the work tree
#   KW_REPRO_PARTS=deb scripts/check-reproducible.sh
#                                                # only the Debian package ("deb", "win" or both)
#
# Both builds' packages and SHA256SUMS end up in build/reproducible/first and build/reproducible/second.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

fail() {
  echo "check-reproducible.sh: $*" >&2
  exit 1
}

commit=$(git rev-parse --verify "${1:-HEAD}^{commit}") || fail "no such commit: ${1:-HEAD}"
parts=${KW_REPRO_PARTS:-deb win}
for part in $parts; do
  case $part in deb | win) ;; *) fail "KW_REPRO_PARTS: unknown part '$part' (deb, win)" ;; esac
done
want() { [[ " $parts " == *" $1 "* ]]; }

scripts/install-deps.sh
for p in diffoscope-minimal; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    $sudo apt-get update -q && DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "$p" ||
      fail "could not install $p"
  fi
done
if ! locale -a 2>/dev/null | grep -qix 'ru_RU.utf8'; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo sed -i 's/^# *\(ru_RU.UTF-8 UTF-8\)/\1/' /etc/locale.gen
  grep -q '^ru_RU.UTF-8 UTF-8' /etc/locale.gen || echo 'ru_RU.UTF-8 UTF-8' | $sudo tee -a /etc/locale.gen >/dev/null
  $sudo locale-gen >/dev/null || fail "locale-gen could not generate ru_RU.UTF-8"
fi
if want win; then
  # One Qt for Windows for both builds (its DLLs are shipped as they are); built once and cached.
  KW_WIN_QT=${KW_WIN_QT:-$(scripts/build-windows-qt.sh | tail -n 1)} || fail "building Qt for Windows failed"
  export KW_WIN_QT
fi

scratch=$(mktemp -d /tmp/kw-repro.XXXXXX)
trap 'rm -rf "$scratch"' EXIT
out=$root/build/reproducible
rm -rf "$out"
mkdir -p "$out"

# build NAME FOLDER UMASK TZ LOCALE USER
build() {
  local name=$1 dir=$scratch/$2 log=$out/$1.log
  echo "== $name build in $dir (umask $3, TZ=$4, LC_ALL=$5, USER=$6), started $(date -u +%H:%M:%S)"
  git clone -q --no-local --no-checkout "$root" "$dir" || fail "cloning into $dir failed"
  git -C "$dir" checkout -q --detach "$commit" || fail "checking out $commit failed"
  if ! (
    cd "$dir"
    umask "$3"
    export TZ=$4 LC_ALL=$5 LANG=$5 USER=$6 LOGNAME=$6 CCACHE_DISABLE=1
    unset SOURCE_DATE_EPOCH
    if want deb; then scripts/package.sh; fi
    if want win; then
      KW_WIN_TESTS=0 scripts/build-windows.sh
      scripts/package-windows.sh
    fi
  ) >"$log" 2>&1; then
    tail -n 40 "$log" >&2
    fail "the $name build failed (all of it in $log)"
  fi
  mkdir -p "$out/$name"
  if want deb; then cp "$dir"/build/package/keywright_*.deb "$out/$name/"; fi
  if want win; then cp "$dir"/build/win/package/keywright-*.zip "$dir"/build/win/package/keywright-*-setup.exe "$out/$name/"; fi
  (cd "$out/$name" && LC_ALL=C sha256sum -- * >SHA256SUMS)
}

build first kw "$(umask)" UTC C.UTF-8 builder
# Another name of another length, a later time, a private umask, a zone east of UTC with a half hour and
# a locale with other sorting and number formats.
build second "second build of keywright" 077 Asia/Kolkata ru_RU.UTF-8 someone-else

echo "== packages of the first build"
cat "$out/first/SHA256SUMS"
echo "== packages of the second build"
cat "$out/second/SHA256SUMS"

differ=0
for f in "$out"/first/*; do
  name=$(basename "$f")
  case $name in SHA256SUMS) continue ;; esac
  if cmp -s "$f" "$out/second/$name"; then
    echo "same: $name"
  else
    differ=1
    echo "DIFFERENT: $name; the first differences:"
    diffoscope --text - --max-text-report-size 60000 "$f" "$out/second/$name" | head -n 120 || true
  fi
done
[ $differ -eq 0 ] || fail "the two builds of $commit differ"
echo "== reproducible: the two builds of $commit gave the same bytes"
