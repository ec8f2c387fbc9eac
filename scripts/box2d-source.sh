#!/usr/bin/env bash
# Prints the folder of Box2D 2.4.1's Debian source, fetching and unpacking it once into a cache
# outside the clone (HF_SOURCE_CACHE, by default ~/.cache/hillfire-src). The desktop and the
# browser builds both compile Box2D from it with the game's own math (cmake/box2d.cmake), so a
# battle steps the same on both.
#
# Needs apt's deb-src entries (scripts/deb-src.sh adds them as root) and dpkg-dev.
set -euo pipefail
cd "$(dirname "$0")/.."
cache=${HF_SOURCE_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/hillfire-src}
want=2.4.1
dir="$cache/box2d-$want"
if [ -f "$dir/include/box2d/box2d.h" ]; then
  echo "$dir"
  exit 0
fi
./scripts/deb-src.sh box2d >&2
mkdir -p "$cache"
# Unpacked beside the cache in a folder of its own, then moved in whole, so two builds fetching at
# the same time never see half a tree.
work=$(mktemp -d "$cache/.fetch-XXXXXX")
trap 'rm -rf "$work"' EXIT
ok=
for ver in $(apt-cache showsrc box2d | sed -n 's/^Version: //p' | grep "^$want-" | sort -rV); do
  if (cd "$work" && apt-get source -qq --download-only "box2d=$ver" >/dev/null 2>&1); then ok=$ver; break; fi
done
[ -n "$ok" ] || { echo "box2d-source: cannot download Debian's source of Box2D $want" >&2; exit 1; }
(cd "$work" && dpkg-source -x --no-check box2d_"$ok".dsc unpacked >/dev/null)
[ -f "$work/unpacked/include/box2d/box2d.h" ] || { echo "box2d-source: the source has no include/box2d" >&2; exit 1; }
mv -T "$work/unpacked" "$dir" 2>/dev/null || [ -f "$dir/include/box2d/box2d.h" ]
echo "$dir"
