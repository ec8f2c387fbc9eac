#!/usr/bin/env bash
# Builds the fuzz targets with clang's libFuzzer (AddressSanitizer and UndefinedBehaviorSanitizer)
# and runs each for SECONDS (default 600), starting from the seed corpus in fuzz/corpus/.
#   scripts/fuzz.sh [SECONDS] [TARGET...]      targets: terrain_png settings_file replay_file (default: all)
# What the fuzzer learns stays in build-fuzz/corpus/; an input that crashes or hangs a target is
# saved in build-fuzz/artifacts/TARGET/ and ends the run with exit 1. Add such an input to
# fuzz/regressions/TARGET/ (with the fix): the ordinary test suite replays every file there.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-600}
shift || true
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(terrain_png settings_file replay_file)
jobs=${HF_JOBS:-$(nproc 2>/dev/null || echo 2)}
build=build-fuzz

./scripts/install-deps.sh
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ -DHF_FUZZ=ON \
  -DHF_TESTS=OFF -DHF_BENCH=OFF >/dev/null
cmake --build "$build" -j"$jobs" --target "${targets[@]/#/fuzz_}"

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
status=0
for t in "${targets[@]}"; do
  corpus="$build/corpus/$t" artifacts="$build/artifacts/$t/"
  mkdir -p "$corpus" "$artifacts"
  log="$build/fuzz-$t.log"
  # -timeout: an input that takes this long counts as a hang; -rss_limit_mb: as running away.
  if "$build/fuzz/fuzz_$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
      -artifact_prefix="$artifacts" "$corpus" "fuzz/corpus/$t" >"$log" 2>&1; then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log")
    echo "fuzz $t: ${runs:-?} inputs in ${seconds}s (${rate:-?}/s), nothing found"
  else
    status=1
    echo "fuzz $t: FAILED; the input is in $artifacts (last lines of $log):" >&2
    tail -n 30 "$log" >&2
  fi
done
exit $status
