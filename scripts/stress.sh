#!/usr/bin/env bash
# Runs the slow, process-heavy tests (whole battles, the program started as a child, the worker
# pool across fork) many times side by side, so that a failure or a hang that comes only now and
# then, under load, shows before it reaches CI.
#   scripts/stress.sh [RUNS] [JOBS]     RUNS copies (default 100), JOBS at once (default 4)
# Each copy runs every test program below once, its tests in a shuffled order (the copy's number
# is the shuffle's seed), each program under a deadline: one that overruns it counts as a hang.
# It uses the test command's build (build-sanitize, HF_STRESS_BUILD names another) and builds it
# first when its programs are missing. Logs of copies that failed or hung stay in out/stress/.
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-100}
jobs=${2:-4}
case "$runs$jobs" in *[!0-9]*) echo "usage: scripts/stress.sh [RUNS] [JOBS] (whole numbers)" >&2; exit 2 ;; esac
build=${HF_STRESS_BUILD:-build-sanitize}
deadline=${HF_STRESS_DEADLINE:-600}

# program:filter, one test program each; the filter keeps a program to its heavy tests.
programs=(
  "tests_battle_e2e:*"
  "tests_hotseat:*"
  "tests_app:*"
  "tests_menu_e2e:*"
  "tests_core:Parallel.*"
)

missing=0
for p in "${programs[@]}"; do [ -x "$build/tests/${p%%:*}" ] || missing=1; done
if [ "$missing" = 1 ]; then
  ./scripts/install-deps.sh
  cmake --preset sanitize >/dev/null
  cmake --build --preset sanitize -j"$(nproc 2>/dev/null || echo 2)"
fi

out=out/stress
rm -rf "$out"
mkdir -p "$out"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0:abort_on_error=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
export build out deadline
export programs_list="${programs[*]}"

# One copy: every program in turn; prints "pass N", "fail N PROGRAM" or "hang N PROGRAM".
one_copy() {
  local n=$1 verdict="pass" p program filter rc
  set -f  # the filters' stars are gtest's, not the shell's
  for p in $programs_list; do
    program=${p%%:*}
    filter=${p#*:}
    rc=0
    timeout -k 10 "$deadline" "$build/tests/$program" --gtest_filter="$filter" --gtest_shuffle \
      --gtest_random_seed="$n" >"$out/copy$n-$program.log" 2>&1 || rc=$?
    if [ "$rc" = 124 ] || [ "$rc" = 137 ]; then
      verdict="hang $program"
      break
    elif [ "$rc" != 0 ]; then
      verdict="fail $program"
      break
    fi
  done
  set +f
  if [ "$verdict" = pass ]; then
    rm -f "$out/copy$n-"*.log
    echo "pass $n"
  else
    echo "${verdict%% *} $n ${verdict#* }"
  fi
}
export -f one_copy

start=$(date +%s)
seq 1 "$runs" | xargs -P "$jobs" -I{} bash -c 'one_copy {}' | tee "$out/verdicts.txt" |
  awk '$1 != "pass" {print "  " $0}'
passed=$(grep -c '^pass' "$out/verdicts.txt" || true)
failed=$(grep -c '^fail' "$out/verdicts.txt" || true)
hung=$(grep -c '^hang' "$out/verdicts.txt" || true)
echo "stress: $runs copies, $jobs at once, $(( $(date +%s) - start )) s: $passed passed, $failed failed, $hung hung"
[ "$passed" = "$runs" ]
