#!/usr/bin/env bash
# Installs what is missing, checks the include arrows, the layout and the tidy checks, builds everything with
# AddressSanitizer and UndefinedBehaviorSanitizer, and runs the whole test suite, each benchmark once
# among it, then each fuzz target briefly.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
# The include arrows and the layout first: a wrong one fails in seconds, before any build.
./scripts/check-layers.sh
./scripts/check-format.sh
jobs=${HF_JOBS:-$(nproc 2>/dev/null || echo 2)}
build=build-sanitize  # the "sanitize" preset of CMakePresets.json, with the benchmarks for their one run
cmake --preset sanitize
# The tidy checks read the build's compilation database, so they too run before anything is built.
# On a branch they check what changed since it left main; on main itself (as in CI) and outside
# git, the whole tree. HF_TIDY_BASE names another base.
tidy_base=${HF_TIDY_BASE:-}
if [ -z "$tidy_base" ] && git rev-parse -q --verify main^{commit} >/dev/null 2>&1 &&
   [ "$(git rev-parse HEAD)" != "$(git rev-parse main)" ]; then
  tidy_base=$(git merge-base HEAD main)
fi
HF_TIDY_DB=$build HF_JOBS=$jobs ./scripts/check-tidy.sh ${tidy_base:+--since "$tidy_base"}
cmake --build --preset sanitize -j"$jobs"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0:abort_on_error=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
ctest --test-dir "$build" --output-on-failure -j"$jobs" --timeout 600
# Each fuzz target for a bounded time (about a minute in all); scripts/fuzz.sh runs them longer.
./scripts/fuzz.sh "${HF_FUZZ_SECONDS:-30}"
