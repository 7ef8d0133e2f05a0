#!/usr/bin/env bash
# Packs the Windows program built by scripts/build-windows.sh (with the window) into
#   build/win/package/keywright-<version>-win64.zip    a portable folder: settings beside keywright.exe
#   build/win/package/keywright-<version>-setup.exe    the per-user installer (NSIS)
# The folder holds the two programs, the DLLs they load (followed from their import tables), Qt's
# Windows platform and style plugins and Qt's own translations of the program's languages.
# Both are the same bytes whenever they are made from the same commit and the same Qt for Windows
# (scripts/check-reproducible.sh); SHA256SUMS beside them lists their digests.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
. scripts/source-date-epoch.sh
build=build/win

fail() {
  echo "package-windows.sh: $*" >&2
  exit 1
}

# The packages it uses (nsis, the MinGW binutils, Qt's translations) come with scripts/build-windows.sh.
[ -f "$build/src/ui/keywright.exe" ] || fail "$build/src/ui/keywright.exe is missing: run scripts/build-windows.sh first"
qt=$(sed -n 's/^CMAKE_PREFIX_PATH:[A-Z]*=//p' "$build/CMakeCache.txt")
[ -f "$qt/bin/Qt6Core.dll" ] || fail "no Qt for Windows at '$qt' (CMAKE_PREFIX_PATH of $build)"
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:[A-Z]*=//p' "$build/CMakeCache.txt")
[ -n "$version" ] || fail "no project version in $build/CMakeCache.txt"

gxx=x86_64-w64-mingw32-g++-posix
objdump=x86_64-w64-mingw32-objdump
strip=x86_64-w64-mingw32-strip
# Where the DLLs we ship come from; anything else imported is the system's own.
search=("$qt/bin" "$(dirname "$($gxx -print-file-name=libstdc++-6.dll)")"
  "$(dirname "$($gxx -print-file-name=libwinpthread-1.dll)")")

name=keywright-$version-win64
out=$build/package
dist=$out/$name
rm -rf "$out"
mkdir -p "$dist/platforms" "$dist/styles" "$dist/translations"

cp "$build/src/ui/keywright.exe" "$build/src/cli/keywright-cli.exe" "$dist/"
cp "$qt/plugins/platforms/qwindows.dll" "$dist/platforms/"
if [ -f "$qt/plugins/styles/qwindowsvistastyle.dll" ]; then
  cp "$qt/plugins/styles/qwindowsvistastyle.dll" "$dist/styles/"
fi

# Every DLL the programs and plugins import, and what those import in turn, from the folders above.
queue=("$dist"/*.exe "$dist"/platforms/*.dll "$dist"/styles/*.dll)
declare -A shipped=()
while [ ${#queue[@]} -gt 0 ]; do
  file=${queue[0]}
  queue=("${queue[@]:1}")
  while read -r dll; do
    key=${dll,,}
    [ -n "${shipped[$key]:-}" ] && continue
    for dir in "${search[@]}"; do
      if [ -f "$dir/$dll" ]; then
        shipped[$key]=1
        cp "$dir/$dll" "$dist/"
        queue+=("$dist/$dll")
        break
      fi
    done
  done < <($objdump -p "$file" | sed -n 's/^\s*DLL Name: //p' | tr -d '\r')
done
for dll in Qt6Core.dll Qt6Gui.dll Qt6Widgets.dll libstdc++-6.dll; do
  [ -f "$dist/$dll" ] || fail "$dll was not found among the imports"
done

# Qt's own texts (standard buttons, dialogs) in the program's languages.
for locale in cs fr it ja ru zh_CN pt_BR; do
  qm=/usr/share/qt6/translations/qtbase_$locale.qm
  [ -f "$qm" ] || fail "$qm is missing (package qt6-translations-l10n)"
  cp "$qm" "$dist/translations/"
done

# Debugging information stays in the build folder: the runtime's C++ DLL alone is 24 MB with it.
find "$dist" -name '*.exe' -o -name '*.dll' | while read -r f; do $strip --strip-unneeded "$f"; done
sed 's/$/\r/' LICENSE >"$dist/LICENSE.txt"
# The word lists', rules' and pictures' credits, as their licences ask.
sed 's/$/\r/' resources/THIRD-PARTY.txt >"$dist/THIRD-PARTY.txt"
ico=$(find "$build" -name keywright.ico -print -quit)
[ -n "$ico" ] || fail "keywright.ico was not built"

# Every file carries the commit's time, in the zip and (NSIS keeps file times) once installed.
find "$dist" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +

echo "== $out/$name.zip"
(cd "$out" && python3 - "$name" "$SOURCE_DATE_EPOCH" <<'PY') || fail "zipping failed"
import os, sys, time, zipfile
name, epoch = sys.argv[1], int(sys.argv[2])
# A zip holds local times without a zone: the commit's time in UTC, whatever the builder's zone.
stamp = time.gmtime(max(epoch, 315532800))[:6]
with zipfile.ZipFile(name + ".zip", "w", zipfile.ZIP_DEFLATED, compresslevel=9) as z:
    for folder, dirs, files in os.walk(name):
        dirs.sort()
        for f in sorted(files):
            path = os.path.join(folder, f)
            entry = zipfile.ZipInfo(path, stamp)
            entry.create_system = 0  # MS-DOS: no owner or Unix mode to carry the builder's umask
            entry.external_attr = 0x20  # the archive attribute, as Windows' own zip folders set it
            entry.compress_type = zipfile.ZIP_DEFLATED
            with open(path, "rb") as data:
                z.writestr(entry, data.read(), compresslevel=9)
PY

echo "== $out/keywright-$version-setup.exe"
# The installer's file list, so the uninstaller removes exactly what was installed.
{
  echo '!macro InstallFiles'
  (cd "$dist" && find . -type d ! -name . | sort) | while read -r d; do
    d=${d#./}
    echo "  CreateDirectory \"\$INSTDIR\\${d//\//\\}\""
  done
  (cd "$dist" && find . -type f | sort) | while read -r f; do
    f=${f#./}
    dir=$(dirname "$f")
    [ "$dir" = . ] && dir="" || dir="\\${dir//\//\\}"
    echo "  SetOutPath \"\$INSTDIR$dir\""
    echo "  File \"$root/$dist/$f\""
  done
  echo '  SetOutPath "$INSTDIR"'
  echo '!macroend'
  echo '!macro UninstallFiles'
  (cd "$dist" && find . -type f | sort) | while read -r f; do
    f=${f#./}
    echo "  Delete \"\$INSTDIR\\${f//\//\\}\""
  done
  (cd "$dist" && find . -type d ! -name . | sort -r) | while read -r d; do
    d=${d#./}
    echo "  RMDir \"\$INSTDIR\\${d//\//\\}\""
  done
  echo '!macroend'
} >"$out/files.nsh"
cp "$ico" "$out/keywright.ico"
# The files' own sizes (what the system lists), not the blocks this file system gives them.
size_kb=$(find "$dist" -type f -printf '%s\n' | awk '{ total += $1 } END { printf "%d", (total + 1023) / 1024 }')
makensis -V2 -INPUTCHARSET UTF8 -DVERSION="$version" -DDIST="$root/$dist" -DICON="$root/$out/keywright.ico" \
  -DFILES="$root/$out/files.nsh" -DSIZE_KB="$size_kb" -DOUTFILE="$root/$out/keywright-$version-setup.exe" \
  resources/windows/installer.nsi || fail "makensis failed"

(cd "$out" && sha256sum -- "$name.zip" "keywright-$version-setup.exe" >SHA256SUMS)
ls -l "$out/$name.zip" "$out/keywright-$version-setup.exe"
cat "$out/SHA256SUMS"
