#!/usr/bin/env bash
# Installs what is missing, builds the game and runs it: in a window when there is a display,
# otherwise one headless autoplay battle that saves a screenshot of its last frame.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
jobs=$(nproc 2>/dev/null || echo 2)
cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release -DHF_TESTS=OFF -DHF_BENCH=OFF >/dev/null
cmake --build build-release -j"$jobs" --target hillfire hillfire-terrain
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && [ "$#" -eq 0 ]; then
  exec ./build-release/hillfire
fi
if [ "$#" -gt 0 ]; then
  exec ./build-release/hillfire "$@"
fi
mkdir -p out
shot="$PWD/out/last-frame.png"
./build-release/hillfire --headless --autoplay --battles 1 --screenshot "$shot" --screenshot-at last \
  --events "$PWD/out/events.jsonl"
echo "No display found: played one headless battle from the menu. Last frame: $shot  Event log: $PWD/out/events.jsonl"
