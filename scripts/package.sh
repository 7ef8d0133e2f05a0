#!/usr/bin/env bash
# Builds the Debian package from a fresh build folder: build/package/keywright_<version>_<arch>.deb.
# Dependencies are computed from the binaries (dpkg-shlibdeps); lintian, desktop-file-validate and
# appstreamcli then check the result, and any error fails the script. The package is the same bytes
# whenever it is made from the same commit (scripts/check-reproducible.sh); SHA256SUMS beside it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
. scripts/source-date-epoch.sh

dir=build/package
rm -rf "$dir"

# Debian's hardening flags (fortify, stack protector, relro, bindnow, PIE).
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
CXXFLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)"
LDFLAGS="$(dpkg-buildflags --get LDFLAGS)"
export CXXFLAGS LDFLAGS

# /usr: the compiled-in install folder /usr/bin is where the program looks for ~/.config/keywright.
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
  -DKW_BUILD_TESTS=OFF -DKW_BUILD_BENCH=OFF -DKW_BUILD_FUZZ=OFF -DKW_REPRODUCIBLE=ON
cmake --build "$dir" -j"$(nproc)"
(cd "$dir" && cpack -G DEB)

deb=$(ls "$dir"/keywright_*.deb)
echo "== $deb"
dpkg-deb --info "$deb"

echo "== checks"
desktop-file-validate resources/desktop/example.keywright.Keywright.desktop
appstreamcli validate --no-net resources/desktop/example.keywright.Keywright.metainfo.xml
# Errors fail the build; warnings are printed for the record.
lintian --fail-on error --info "$deb"
(cd "$dir" && sha256sum -- "$(basename "$deb")" >SHA256SUMS)
cat "$dir/SHA256SUMS"
echo "Package ready: $deb"
