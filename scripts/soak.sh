#!/usr/bin/env bash
# Plays N seeded headless battles from the menu, one program run each, across every tank count and
# ground, several at a time, and prints two tables (by tank count, by ground): results, rounds,
# crashes, stuck battles and peak memory; then the many-battle rule checks of hillfire-rules over
# every event log, when that tool is in the tree.
#   scripts/soak.sh N [JOBS]      JOBS: battles at once (default HF_JOBS, else 4)
# Battle i (from 0) has seed i + 1, 1 + i mod 7 tanks and ground (i div 7) mod GROUNDS, GROUNDS
# being the count the program's --help gives for --map. A battle still running after
# HF_SOAK_TIMEOUT seconds of wall time (default 300) is killed and counts as stuck, as does one that
# reaches the program's frame limit without a result. Any other failure (a crash, an abort, a
# sanitizer report, a lost output) counts as a crash. Everything a battle wrote stays in out/soak/
# (its event log, summary and stderr), for reading. Exit 0 when every battle ended and every rule held.
set -euo pipefail
cd "$(dirname "$0")/.."
n=${1:?usage: scripts/soak.sh N [JOBS]}
jobs=${2:-${HF_JOBS:-4}}
case "$n$jobs" in *[!0-9]*) echo "soak: N and JOBS are whole numbers" >&2; exit 2 ;; esac

./scripts/install-deps.sh
build=build-soak
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DHF_TESTS=OFF -DHF_BENCH=OFF >/dev/null
targets=(hillfire)
[ -d tools/battle_rules ] && targets+=(hillfire-rules)
cmake --build "$build" -j"$jobs" --target "${targets[@]}" >/dev/null
game="$PWD/$build/hillfire"

grounds=$("$game" --help | sed -n 's/.*--map.* 0 to \([0-9][0-9]*\).*/\1/p' | head -n 1)
[ -n "$grounds" ] || { echo "soak: the program's --help gives no range for --map" >&2; exit 1; }
grounds=$((grounds + 1))

out="$PWD/out/soak"
rm -rf "$out"
mkdir -p "$out"
limit=${HF_SOAK_TIMEOUT:-300}

play() {
  local i=$1 seed=$(($1 + 1)) tanks=$((1 + $1 % 7)) map=$((($1 / 7) % grounds))
  local base="$out/$i" rc=0
  timeout -s KILL "$limit" "$game" --headless --autoplay --battles 1 --seed "$seed" --tanks "$tanks" --map "$map" \
    --data-dir "$base.data" --events "$base.jsonl" >"$base.summary" 2>"$base.err" || rc=$?
  rm -rf "$base.data"
  echo "$i $tanks $map $rc" >"$out/$i.exit"
}
export -f play
export game out grounds limit
start=$(date +%s)
seq 0 $((n - 1)) | xargs -P "$jobs" -I{} bash -c 'play {}'
wall=$(($(date +%s) - start))

# One line per battle: index tanks ground exit result rounds peak_rss_mb.
for ((i = 0; i < n; i++)); do
  read -r _ tanks map rc <"$out/$i.exit"
  line=$(tail -n 1 "$out/$i.summary" 2>/dev/null || true)
  result=$(sed -n 's/.*"result":"\([a-z]*\)".*/\1/p' <<<"$line")
  rounds=$(sed -n 's/.*"rounds":\([0-9]*\).*/\1/p' <<<"$line")
  rss=$(sed -n 's/.*"peak_rss_mb":\([0-9.]*\).*/\1/p' <<<"$line")
  echo "$i $tanks $map $rc ${result:-none} ${rounds:-0} ${rss:-0}"
done >"$out/battles.txt"

echo
echo "soak: $n battles in ${wall}s, seeds 1..$n, 1 to 7 tanks, $grounds grounds, $jobs at a time"
# $1 the column to group by (2 tanks, 3 ground) and its heading.
table() {
  awk -v col="$1" -v head="$2" '
    { k = $col; keys[k] = 1; total[k]++; all++
      if ($4 == 137) { stuck[k]++; nstuck++ }                 # killed at the time limit
      else if ($4 != 0) { crash[k]++; ncrash++ }               # a crash, an abort, a sanitizer report
      else if ($5 == "won") { won[k]++; nwon++ }
      else if ($5 == "lost") { lost[k]++; nlost++ }
      else { stuck[k]++; nstuck++ }                            # the frame limit came before a result
      if ($4 == 0) { r[k] += $6; rall += $6; nr[k]++; nrall++
                     if ($6 > rmax[k]) rmax[k] = $6; if ($6 > rmaxall) rmaxall = $6 }
      if ($7 > mem[k]) mem[k] = $7; if ($7 > memall) memall = $7 }
    END {
      fmt = "%-7s %8s %6s %6s %8s %6s %12s %11s %12s\n"
      printf fmt, head, "battles", "won", "lost", "crashed", "stuck", "rounds mean", "rounds max", "peak MB max"
      for (k = 0; k <= 7; k++) if (k in keys)
        printf "%-7d %8d %6d %6d %8d %6d %12.1f %11d %12.1f\n", k, total[k], won[k], lost[k], crash[k], stuck[k],
               nr[k] ? r[k] / nr[k] : 0, rmax[k], mem[k]
      printf "%-7s %8d %6d %6d %8d %6d %12.1f %11d %12.1f\n", "all", all, nwon, nlost, ncrash, nstuck,
             nrall ? rall / nrall : 0, rmaxall, memall
    }' "$out/battles.txt"
}
table 2 tanks
echo
table 3 ground

status=0
if awk '$4 != 0 || ($5 != "won" && $5 != "lost") { bad = 1 } END { exit !bad }' "$out/battles.txt"; then
  status=1
  echo
  echo "soak: crashed or stuck battles (index tanks ground exit; files in $out):"
  awk '$4 != 0 || ($5 != "won" && $5 != "lost") { print "  " $1, $2, $3, $4 }' "$out/battles.txt" | head -n 20
fi

rules="$PWD/$build/hillfire-rules"
echo
if [ -x "$rules" ]; then
  logs=()
  for ((i = 0; i < n; i++)); do [ -s "$out/$i.jsonl" ] && logs+=("$out/$i.jsonl"); done
  rc=0
  "$rules" "${logs[@]}" >"$out/rules.txt" 2>&1 || rc=$?
  if [ "$rc" -eq 0 ]; then
    echo "rule checks (hillfire-rules over ${#logs[@]} event logs): every rule held"
  else
    status=1
    echo "rule checks (hillfire-rules over ${#logs[@]} event logs, exit $rc): $(wc -l <"$out/rules.txt") lines, by rule:"
    sed -n 's/^[^:]*:[0-9]*: \([^:]*\):.*/\1/p' "$out/rules.txt" | sort | uniq -c | sort -rn
    echo "first lines:"
    head -n 10 "$out/rules.txt"
  fi
else
  echo "rule checks: skipped, hillfire-rules is not in this tree (tools/battle_rules)"
fi
exit $status
