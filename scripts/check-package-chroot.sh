#!/usr/bin/env bash
# Installs the package built by scripts/package.sh with apt into a clean Debian 12 chroot and runs both
# programs there from /usr/bin as an ordinary user (the window on Qt's offscreen platform).
# Needs root and debootstrap. Usage: scripts/check-package-chroot.sh CHROOT_DIR [PACKAGE.deb]
#   CHROOT_DIR: an empty folder (a minbase bookworm is bootstrapped into it) or an earlier such chroot.
set -euo pipefail
root=$1
cd "$(dirname "$0")/.."
deb=${2:-$(ls build/package/keywright_*.deb)}
[ "$(id -u)" -eq 0 ] || { echo "run as root" >&2; exit 2; }

if [ ! -x "$root/usr/bin/apt-get" ]; then
  mirror=$(sed -n 's/^URIs: *//p' /etc/apt/sources.list.d/debian.sources 2>/dev/null | head -1)
  debootstrap --variant=minbase bookworm "$root" "${mirror:-http://deb.debian.org/debian}"
fi
mountpoint -q "$root/proc" || mount -t proc proc "$root/proc"
trap 'umount "$root/proc" 2>/dev/null || true' EXIT

cp "$deb" "$root/tmp/keywright.deb"
chroot "$root" apt-get update -q
DEBIAN_FRONTEND=noninteractive chroot "$root" apt-get install -y -q --no-install-recommends /tmp/keywright.deb
chroot "$root" id ann >/dev/null 2>&1 || chroot "$root" useradd -m -s /bin/bash ann
chroot "$root" rm -rf /home/ann/.config/keywright

run() { chroot "$root" runuser -u ann -- env -i HOME=/home/ann PATH=/usr/bin:/bin LANG=C.UTF-8 "$@"; }
echo "== as $(run id -un): which keywright keywright-cli"
run sh -c 'for p in keywright keywright-cli; do command -v "$p"; done'
run keywright-cli --version
run keywright-cli simple -l 16 -n 3
run keywright-cli pattern 'A[3]d[4]' -n 2

echo "== the window, offscreen, closed by SIGTERM after 5 s"
status=0
run QT_QPA_PLATFORM=offscreen timeout --preserve-status -s TERM 5 keywright || status=$?
echo "exit status $status"
[ "$status" -eq 0 ]
run stat -c '%A %U %n' /home/ann/.config/keywright /home/ann/.config/keywright/keywright.ini
run sh -c 'test -s /home/ann/.config/keywright/keywright.ini'
[ ! -e "$root/usr/bin/keywright.ini" ]
echo "== settings written by the window"
run sh -c "iconv -f UTF-16LE -t UTF-8 /home/ann/.config/keywright/keywright.ini | head -12"
echo "== installed files"
chroot "$root" sh -c 'dpkg -L keywright | while read -r f; do [ -f "$f" ] && echo "$f"; done'
echo "PASS"
