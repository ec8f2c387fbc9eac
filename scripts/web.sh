#!/usr/bin/env bash
# Builds Hillfire for the browser: build-web/hillfire.html with its .js, .wasm, font, icons, manifest
# and service worker, each beside a brotli and a gzip copy (scripts/web/package.mjs).
#
#   scripts/web.sh            install what is missing, build the libraries (cached) and the page
#   scripts/web.sh --serve    ... then serve build-web on http://127.0.0.1:PORT (HF_WEB_PORT, 8080),
#                             precompressed, as docs/web-server.md sets up a real server
#   scripts/web.sh --test     ... then play it by touch in headless Chromium (scripts/web/page_test.mjs)
#   scripts/web.sh --same     ... and the game for node, then play 23 seeded battles on the desktop
#                             build and in WebAssembly and compare them (scripts/web/same_battle.sh)
#
# The libraries are built from Debian's source packages into ~/.cache/hillfire-web (HF_WEB_CACHE),
# outside the clone, once; a second run only rebuilds the game.
set -euo pipefail
cd "$(dirname "$0")/.."

mode=build
case "${1:-}" in
  "") ;;
  --serve) mode=serve ;;
  --test) mode=test ;;
  --same) mode=same ;;
  -h|--help) sed -n '2,11p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
  *) echo "web.sh: unknown option '$1' (try --help)" >&2; exit 2 ;;
esac

cache=${HF_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/hillfire-web}
jobs=${HF_JOBS:-$(nproc 2>/dev/null || echo 2)}

# --- what the build needs from Debian ------------------------------------------------------------
./scripts/install-deps.sh
packages=(emscripten dpkg-dev nodejs python3-fonttools)
[ "$mode" = test ] && packages+=(chromium)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  if [ "$(id -u)" -ne 0 ]; then
    echo "web.sh needs, as root: apt-get install -y --no-install-recommends ${missing[*]}" >&2
    exit 1
  fi
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
# Source packages need deb-src lines for the mirrors apt already uses.
./scripts/deb-src.sh libsdl2
# Debian's emscripten runs its JavaScript tools on node with modules from Debian's node folders;
# a node from elsewhere does not look there by itself.
export NODE_PATH=${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs:/usr/lib/nodejs

# --- the libraries, for the browser, from Debian's sources (cached) --------------------------------
prefix=$(HF_JOBS=$jobs scripts/web/deps.sh "$cache")

# --- the game ----------------------------------------------------------------------------------
# The font the desktop build finds first, where Debian's fonts-wqy-microhei puts it.
font=/usr/share/fonts/truetype/wqy/wqy-microhei.ttc
[ -f "$font" ] || { echo "web.sh: the WenQuanYi Micro Hei font is missing (fonts-wqy-microhei)" >&2; exit 1; }
mkdir -p build-web
# The page carries only the glyphs the game can show (scripts/web/font_subset.sh).
scripts/web/font_subset.sh "$font" build-web/font/text.ttf 2>build-web/font.log ||
  { cat build-web/font.log >&2; exit 1; }
font=$PWD/build-web/font/text.ttf
export PKG_CONFIG_LIBDIR="$prefix/lib/pkgconfig:$prefix/share/pkgconfig"
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
emcmake cmake -S . -B build-web -DCMAKE_BUILD_TYPE=Release -DCMAKE_PREFIX_PATH="$prefix" \
  -DCMAKE_FIND_ROOT_PATH="$prefix" -DHF_WEB_FONT="$font" "${launcher[@]}" >build-web/configure.log 2>&1 ||
  { tail -30 build-web/configure.log >&2; exit 1; }
targets=(hillfire hillfire-page-icon)
[ "$mode" = same ] && targets+=(hillfire-node)
cmake --build build-web -j"$jobs" --target "${targets[@]}" >build-web/build.log 2>&1 || { grep -B2 -A12 "error" build-web/build.log | head -60 >&2; exit 1; }

# --- the page's files: icons, manifest, service worker, version, precompressed copies -----------
page_files() {
  local size
  for size in 192 512; do
    if [ ! -f build-web/icon-$size.png ] || [ build-web/hillfire-page-icon.wasm -nt build-web/icon-$size.png ]; then
      node build-web/hillfire-page-icon.js "$size" build-web/icon-$size.png || return 1
    fi
  done
  node scripts/web/package.mjs build-web
}
page_files || { echo "web.sh: the page's files could not be made" >&2; exit 1; }
echo "web.sh: built $PWD/build-web/hillfire.html"

case "$mode" in
  serve)
    port=${HF_WEB_PORT:-8080}
    echo "web.sh: serving on http://127.0.0.1:$port/hillfire.html (Ctrl-C stops)"
    exec node scripts/web/serve.mjs build-web "$port"
    ;;
  test)
    exec node scripts/web/page_test.mjs build-web
    ;;
  same)
    # The desktop build to compare with, optimised as a player gets it, on the desktop's libraries.
    unset PKG_CONFIG_LIBDIR
    cmake -S . -B build-same -DCMAKE_BUILD_TYPE=Release -DHF_TESTS=OFF -DHF_BENCH=OFF >build-web/same-configure.log 2>&1 ||
      { tail -30 build-web/same-configure.log >&2; exit 1; }
    cmake --build build-same -j"$jobs" --target hillfire >build-web/same-build.log 2>&1 ||
      { grep -B2 -A12 "error" build-web/same-build.log | head -60 >&2; exit 1; }
    exec scripts/web/same_battle.sh build-same/hillfire build-web/hillfire-node.js out/same
    ;;
esac
