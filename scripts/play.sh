#!/usr/bin/env bash
# Installs what is missing, builds the game and runs it: in a window when there is a display,
# otherwise one headless autoplay battle that saves a screenshot of its last frame.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
jobs=$(nproc 2>/dev/null || echo 2)
# The "release" preset's tree (build-rel), the one the README's builds and the tests also use:
# only the game and the terrain tool are built here, the tests when asked for.
cmake --preset release >/dev/null
cmake --build --preset release -j"$jobs" --target hillfire hillfire-terrain
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && [ "$#" -eq 0 ]; then
  exec ./build-rel/hillfire
fi
if [ "$#" -gt 0 ]; then
  exec ./build-rel/hillfire "$@"
fi
mkdir -p out
shot="$PWD/out/last-frame.png"
./build-rel/hillfire --headless --autoplay --battles 1 --screenshot "$shot" --screenshot-at last \
  --events "$PWD/out/events.jsonl"
echo "No display found: played one headless battle from the menu. Last frame: $shot  Event log: $PWD/out/events.jsonl"
