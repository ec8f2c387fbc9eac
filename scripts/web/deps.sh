#!/usr/bin/env bash
# Builds the game's libraries for the browser from Debian's own source packages, into a prefix
# kept outside the clone. Each library is rebuilt only when its source version or this file
# changes, so a second run takes seconds.
#
#   scripts/web/deps.sh CACHE_DIR      (the prefix ends up in CACHE_DIR/prefix)
#
# Needs: emscripten (emcmake, emcc), cmake, dpkg-dev (dpkg-source) and deb-src entries for apt.
set -euo pipefail

cache=${1:?usage: deps.sh CACHE_DIR}
src="$cache/src"
build="$cache/build"
prefix="$cache/prefix"
mkdir -p "$src" "$build" "$prefix"
jobs=${HF_JOBS:-$(nproc 2>/dev/null || echo 2)}
toolchain=$(emcc --version 2>/dev/null | head -1)

# The mark of one installed library: its source folder and a hash of how it was built (the
# toolchain and the build options), so changing one library's options rebuilds that one alone.
stamp_of() {
  local name=$1 dir=$2; shift 2
  echo "$prefix/.built-$name-$(basename "$dir")-$(printf '%s\n' "$toolchain" "$@" | sha256sum | cut -c1-12)"
}
# Marks a library as installed (and forgets its earlier builds).
mark_built() {
  rm -f "$prefix"/.built-"$1"-*
  touch "$2"
}

# Downloads and unpacks a Debian source package once. apt's index can name a version the mirror no
# longer carries (a security update that moved on), so every listed version is tried, newest first.
# Prints the unpacked folder.
fetch() {
  local pkg=$1 dir
  dir=$(find "$src" -maxdepth 1 -type d -name "$pkg-[0-9]*" | sort | tail -1)
  if [ -z "$dir" ]; then
    local ver ok=
    for ver in $(apt-cache showsrc "$pkg" | sed -n 's/^Version: //p' | sort -rV); do
      if (cd "$src" && apt-get source -qq --download-only "$pkg=$ver" >/dev/null 2>&1); then ok=$ver; break; fi
    done
    [ -n "$ok" ] || { echo "web: cannot download the Debian source of $pkg" >&2; exit 1; }
    local dsc
    dsc=$(ls "$src"/"${pkg}"_*.dsc | sort -V | tail -1)
    (cd "$src" && dpkg-source -x --no-check "$dsc" >/dev/null)
    dir=$(find "$src" -maxdepth 1 -type d -name "$pkg-[0-9]*" | sort | tail -1)
  fi
  echo "$dir"
}

# Configures, builds and installs one CMake project for the browser, unless its stamp says the same
# source and recipe are installed already.
cmake_lib() {
  local name=$1 dir=$2; shift 2
  local stamp
  stamp=$(stamp_of "$name" "$dir" cmake "$@")
  [ -f "$stamp" ] && return 0
  echo "web: building $name for the browser ($(basename "$dir"))" >&2
  rm -rf "$build/$name"
  emcmake cmake -S "$dir" -B "$build/$name" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
    -DBUILD_SHARED_LIBS=OFF -DCMAKE_POSITION_INDEPENDENT_CODE=OFF "$@" >"$build/$name.log" 2>&1 ||
    { tail -30 "$build/$name.log" >&2; exit 1; }
  cmake --build "$build/$name" -j"$jobs" >>"$build/$name.log" 2>&1 || { tail -30 "$build/$name.log" >&2; exit 1; }
  cmake --install "$build/$name" >>"$build/$name.log" 2>&1 || { tail -30 "$build/$name.log" >&2; exit 1; }
  mark_built "$name" "$stamp"
}

# zlib's own configure script (its CMake file wants Windows resources Debian's source leaves out);
# it builds inside its folder, so a copy is built.
zlib_lib() {
  local dir=$1 stamp
  stamp=$(stamp_of zlib "$dir" configure --static)
  [ -f "$stamp" ] && return 0
  echo "web: building zlib for the browser ($(basename "$dir"))" >&2
  rm -rf "$build/zlib" && cp -r "$dir" "$build/zlib"
  (cd "$build/zlib" && emconfigure ./configure --static --prefix="$prefix" && emmake make -j"$jobs" libz.a &&
    emmake make install) >"$build/zlib.log" 2>&1 || { tail -30 "$build/zlib.log" >&2; exit 1; }
  mark_built zlib "$stamp"
}

zlib_lib "$(fetch zlib)"
# libspng decodes PNG files from outside the game (size and chunk limits). It is one C file, and
# its CMake file cannot make the static library alone, so it is compiled directly.
spng_lib() {
  local dir=$1 stamp
  stamp=$(stamp_of spng "$dir" emcc -O2 -DSPNG_STATIC -DSPNG_DISABLE_OPT=1)
  [ -f "$stamp" ] && return 0
  echo "web: building libspng for the browser ($(basename "$dir"))" >&2
  rm -rf "$build/spng" && mkdir -p "$build/spng" "$prefix/lib/pkgconfig" "$prefix/include"
  (emcc -O2 -DSPNG_STATIC -DSPNG_DISABLE_OPT=1 -I"$prefix/include" -c "$dir/spng/spng.c" -o "$build/spng/spng.o" &&
    emar rcs "$prefix/lib/libspng.a" "$build/spng/spng.o") >"$build/spng.log" 2>&1 ||
    { tail -30 "$build/spng.log" >&2; exit 1; }
  cp "$dir/spng/spng.h" "$prefix/include/"
  cat >"$prefix/lib/pkgconfig/spng.pc" <<PC
prefix=$prefix
Name: spng
Description: PNG decoding library
Version: ${dir##*-}
Requires.private: zlib
Cflags: -I\${prefix}/include -DSPNG_STATIC
Libs: -L\${prefix}/lib -lspng
PC
  cp "$prefix/lib/pkgconfig/spng.pc" "$prefix/lib/pkgconfig/libspng.pc"
  mark_built spng "$stamp"
}

spng_lib "$(fetch libspng)"
# Text: FreeType without the optional codecs and shaping (the game draws plain UTF-8 lines). Its
# gzip reader uses the zlib above: left to itself it compiles its own copy of zlib in, whose
# symbols clash with the real one that libspng needs in the same program.
cmake_lib freetype "$(fetch freetype)" -DFT_REQUIRE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
  -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
# SDL's browser backend: canvas, WebGL renderer, touch, mouse and keys, no threads.
cmake_lib sdl2 "$(fetch libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_TESTS=OFF
cmake_lib sdl2_ttf "$(fetch libsdl2-ttf)" -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF
# PNG only (screenshots), through the built-in readers and writer: no further libraries.
cmake_lib sdl2_image "$(fetch libsdl2-image)" -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_VENDORED=OFF \
  -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_PNG_SAVE=ON \
  -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_BMP=OFF -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_JXL=OFF \
  -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_SVG=OFF \
  -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF \
  -DSDL2IMAGE_XV=OFF
# Box2D is not here: the game builds it from its Debian source with its own math (cmake/box2d.cmake).
# Header-only: installed with their CMake package files, as the desktop build finds them.
cmake_lib nlohmann_json "$(fetch nlohmann-json3)" -DJSON_BuildTests=OFF -DJSON_Install=ON
cmake_lib cli11 "$(fetch cli11)" -DCLI11_BUILD_TESTS=OFF -DCLI11_BUILD_EXAMPLES=OFF -DCLI11_BUILD_DOCS=OFF \
  -DCLI11_PRECOMPILED=OFF
echo "$prefix"
