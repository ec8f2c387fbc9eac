#!/usr/bin/env bash
# Makes sure apt can fetch Debian source packages: adds deb-src entries for the mirrors apt already
# uses (as root; otherwise prints what to do and fails) and updates apt's index once.
#
#   scripts/deb-src.sh PACKAGE     (a source package that must then be found, e.g. box2d)
set -euo pipefail
probe=${1:?usage: deb-src.sh SOURCE_PACKAGE}
apt-cache showsrc "$probe" 2>/dev/null | grep -q '^Version:' && exit 0
srclist=/etc/apt/sources.list.d/hillfire-deb-src.sources
if [ "$(id -u)" -ne 0 ]; then
  echo "Debian source packages are needed; as root, add deb-src entries for apt (e.g. $srclist) and run apt-get update" >&2
  exit 1
fi
if ls /etc/apt/sources.list.d/*.sources >/dev/null 2>&1; then
  cat /etc/apt/sources.list.d/*.sources | grep -v '^#' | sed 's/^Types: deb$/Types: deb-src/' >"$srclist.tmp"
  mv "$srclist.tmp" "$srclist"
fi
if [ -f /etc/apt/sources.list ]; then
  sed -n 's/^deb \(.*\)/deb-src \1/p' /etc/apt/sources.list >/etc/apt/sources.list.d/hillfire-deb-src.list
fi
apt-get update -qq
apt-cache showsrc "$probe" 2>/dev/null | grep -q '^Version:' ||
  { echo "apt finds no source package '$probe' even with deb-src entries" >&2; exit 1; }
