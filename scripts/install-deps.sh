#!/usr/bin/env bash
# Installs the Debian 12 packages that building, running and testing need. Safe to run again: it only
# calls apt-get when something is missing.
set -euo pipefail

packages=(
  # toolchain
  build-essential cmake ninja-build pkg-config clang libclang-rt-14-dev clang-format clang-tidy
  # tests and benchmarks; python3 runs the checks of the generated data
  googletest libgtest-dev libgmock-dev libbenchmark-dev python3
  # the window
  qt6-base-dev libgl-dev
  # Qt's own texts (standard buttons, file dialog) in the interface languages
  qt6-translations-l10n
  # window tests under a real window manager, screenshots of the real window, drawing the help pictures
  xvfb openbox xdotool xclip imagemagick librsvg2-bin
  # fonts the window draws with: metric-compatible faces, Cyrillic and CJK
  fonts-liberation fonts-dejavu-core fonts-noto-cjk fonts-wine
  # word lists the trigram-table and passphrase-table tools read (English, German and Brazilian
  # Portuguese, French, Italian, Spanish, Japanese and Chinese)
  wamerican xkcdpass diceware python3-mnemonic
  # the window under a real X server with a window manager (tests)
  x11-utils
  # the Debian package (scripts/package.sh) and the checks of the desktop files
  dpkg-dev file lintian desktop-file-utils appstream
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
$sudo apt-get update -q
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
