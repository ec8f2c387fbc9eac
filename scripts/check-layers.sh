#!/usr/bin/env bash
# Checks the include arrows of src/ against the layers (ARCHITECTURE.md): every arrow points down.
#
#   scripts/check-layers.sh [ROOT]     ROOT defaults to this checkout
#
# Prints one line per wrong include, "file:line: what is wrong", and exits 1 if there is any.
#
# The rules:
# - The game folders stand in this order, each above the ones before it; a folder includes only
#   itself and folders below it:
#     platform, terrain_core, art, frontend, terrain, ground, shells, battle, hud, scenes, app
# - src/platform (the runtime) includes no game code, and its libraries keep their own arrows:
#   core, storage and ads are the core; physics, audio and the media group (render, ui, input)
#   each include the core and themselves only; png (the picture reader and writer, standard
#   library and libspng) includes itself only, and the media group may use it.
# - Box2D belongs to platform/physics, OpenAL to platform/audio, SDL and fontconfig to the media
#   group; no other folder includes them.
# - src/terrain_core (the terrain maths) includes the C++ standard library (and the compiler's
#   SIMD intrinsics) and itself, nothing else.
# - Quoted includes name their folder from src/ ("battle/game.h"); "../" paths are refused, so
#   no arrow can hide.
# - Inside a game folder the arrows go one way too: no unit (a header with its source file)
#   includes, through any chain of units of the same folder, one that includes it back. The
#   runtime's units lean on each other by design (an object and its components, the world and its
#   bodies) and are left out of this rule.
set -euo pipefail

root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
cd "$root"
[ -d src ] || { echo "check-layers: no src/ folder under $root" >&2; exit 2; }

mapfile -t files < <(find src -type f \( -name '*.h' -o -name '*.hpp' -o -name '*.cpp' -o -name '*.cc' -o -name '*.inl' \) | LC_ALL=C sort)
[ ${#files[@]} -gt 0 ] || exit 0

awk '
BEGIN {
  n = split("platform terrain_core art frontend terrain ground shells battle hud scenes app", order, " ")
  for (i = 1; i <= n; ++i) rank[order[i]] = i

  # The runtime libraries and what each may include.
  split("core storage ads", coreGroup, " ")
  for (i in coreGroup) { lib[coreGroup[i]] = "core" }
  lib["physics"] = "physics"; lib["audio"] = "audio"
  lib["render"] = "media"; lib["ui"] = "media"; lib["input"] = "media"
  lib["png"] = "png"; uses["media"] = "png"

  # The C++ standard library (C++20) with its C headers, and the SIMD intrinsics.
  std_list = "algorithm any array atomic barrier bit bitset cassert cctype cerrno cfenv cfloat " \
    "charconv chrono cinttypes climits clocale cmath codecvt compare complex concepts " \
    "condition_variable coroutine csetjmp csignal cstdarg cstddef cstdint cstdio cstdlib " \
    "cstring ctime cuchar cwchar cwctype deque exception execution filesystem format " \
    "forward_list fstream functional future initializer_list iomanip ios iosfwd iostream " \
    "istream iterator latch limits list locale map memory memory_resource mutex new numbers " \
    "numeric optional ostream queue random ranges ratio regex scoped_allocator semaphore set " \
    "shared_mutex source_location span sstream stack stdexcept stop_token streambuf string " \
    "string_view syncstream system_error thread tuple type_traits typeindex typeinfo " \
    "unordered_map unordered_set utility valarray variant vector version " \
    "emmintrin.h immintrin.h xmmintrin.h pmmintrin.h smmintrin.h nmmintrin.h arm_neon.h"
  m = split(std_list, stdh, " ")
  for (i = 1; i <= m; ++i) isStd[stdh[i]] = 1
  bad = 0
}

function fail(msg) {
  printf "%s:%d: %s\n", FILENAME, FNR, msg
  bad = 1
}

# The folder a file lives in: "battle", or "platform/physics" inside the runtime.
function folderOf(path,    p) {
  split(path, p, "/")
  if (p[2] == "platform") return "platform/" p[3]
  return p[2]
}

FNR == 1 {
  here = folderOf(FILENAME)
  top = here; sub(/\/.*/, "", top)
  sublib = (top == "platform") ? substr(here, 10) : ""
  if (!(top in rank)) {
    printf "%s:1: src/%s is in no layer: place it in the order in scripts/check-layers.sh and ARCHITECTURE.md\n", FILENAME, top
    bad = 1
  } else if (top == "platform" && !(sublib in lib)) {
    printf "%s:1: src/%s is in no runtime library: place it in scripts/check-layers.sh and ARCHITECTURE.md\n", FILENAME, here
    bad = 1
  }
}

/^[ \t]*#[ \t]*include[ \t]*[<"]/ {
  line = $0
  sub(/^[ \t]*#[ \t]*include[ \t]*/, "", line)
  quoted = substr(line, 1, 1) == "\""
  name = substr(line, 2)
  if (quoted) sub(/".*/, "", name); else sub(/>.*/, "", name)
  shown = quoted ? "\"" name "\"" : "<" name ">"

  if (quoted) {
    if (name ~ /(^|\/)\.\.\//) { fail("#include " shown ": name the folder from src/ instead of a ../ path"); next }
    if (name !~ /\//) next   # a file beside this one
    split(name, q, "/")
    dest = q[1]
    if (!(dest in rank)) { fail("#include " shown ": " dest "/ is no folder of src/"); next }
    if (top == "terrain_core" && dest != "terrain_core") {
      fail("#include " shown ": the terrain maths includes the standard library and itself only"); next
    }
    if (top == "platform" && dest != "platform") {
      fail("#include " shown ": the runtime (src/platform) includes no game code"); next
    }
    if (top == "platform" && (sublib in lib)) {
      destlib = lib[q[2]]
      if (destlib == "") { fail("#include " shown ": platform/" q[2] "/ is in no runtime library"); next }
      if (lib[sublib] == "png" && destlib != "png") {
        fail("#include " shown ": platform/png includes the standard library, libspng and itself only"); next
      }
      if (destlib != "core" && destlib != lib[sublib] && uses[lib[sublib]] != destlib) {
        fail("#include " shown ": platform/" sublib " (" lib[sublib] ") may include only the core and its own library, not " destlib)
      }
      next
    }
    if ((top in rank) && rank[dest] > rank[top]) {
      fail("#include " shown ": " top " sits below " dest " and may not include it")
    }
    next
  }

  # Angle includes: the outside libraries each belong to one runtime library.
  if (top == "terrain_core") {
    if (!(name in isStd)) fail("#include " shown ": the terrain maths includes the standard library only")
    next
  }
  owner = ""
  if (name ~ /^box2d\//) owner = "physics"
  else if (name ~ /^AL\//) owner = "audio"
  else if (name ~ /^SDL/ || name ~ /^SDL2\// || name ~ /^fontconfig\//) owner = "media"
  if (owner == "") next
  if (top != "platform") { fail("#include " shown ": only the runtime (src/platform) includes " (owner == "physics" ? "Box2D" : owner == "audio" ? "OpenAL" : "SDL and fontconfig")); next }
  if (lib[sublib] != owner) fail("#include " shown ": belongs to the runtime library " owner ", not to platform/" sublib)
}

END { exit bad }
' "${files[@]}" || status=1

# The arrows between the units of each folder, "from to" per line (x.h and x.cpp are unit x), and
# any loop among them.
awk '
function unitOf(path) { sub(/\.[a-z]+$/, "", path); return path }
function dirOf(path) { sub(/\/[^\/]*$/, "", path); return path }
/^[ \t]*#[ \t]*include[ \t]*"/ {
  name = $0
  sub(/^[ \t]*#[ \t]*include[ \t]*"/, "", name)
  sub(/".*/, "", name)
  to = (name ~ /\//) ? "src/" name : dirOf(FILENAME) "/" name
  from = unitOf(FILENAME)
  to = unitOf(to)
  if (from != to && dirOf(from) == dirOf(to) && from !~ /^src\/platform\//) print from, to
}
' "${files[@]}" | LC_ALL=C sort -u | awk '
{ edges[$1] = edges[$1] " " $2; units[$1] = 1; units[$2] = 1 }
# Depth first; a unit met again while it is still on the path closes a loop.
function visit(u,    list, n, i, v, k, loop) {
  state[u] = 1
  path[++depth] = u
  n = split(edges[u], list, " ")
  for (i = 1; i <= n; ++i) {
    v = list[i]
    if (state[v] == 1) {
      loop = ""
      for (k = depth; k >= 1; --k) { loop = path[k] (loop == "" ? "" : " -> ") loop; if (path[k] == v) break }
      printf "%s: includes loop inside its folder: %s -> %s\n", u, loop, v
      bad = 1
    } else if (state[v] == 0) {
      visit(v)
    }
  }
  --depth
  state[u] = 2
}
END {
  for (u in units) if (state[u] == 0) visit(u)
  exit bad
}
' || status=1
exit "${status:-0}"
