#!/usr/bin/env bash
# Plays a fixed set of seeded headless battles and writes their event logs with an md5 list, so a
# change that should not alter play can be checked against the logs of the tree before it:
#   scripts/play-logs.sh PROGRAM OUT_DIR            writes OUT_DIR/*.jsonl and OUT_DIR/md5.txt
#   diff before/md5.txt after/md5.txt               empty when every battle went the same way
# The set: seeds 1 to 10 on every ground, two battles a run, the tank count varying with the
# seed; then a few runs in English and hot-seat runs, whose screens and rosters differ. Each run
# has a settings folder of its own, so no best score carries over from another run.
set -euo pipefail
program=${1:?usage: scripts/play-logs.sh PROGRAM OUT_DIR}
out=${2:?usage: scripts/play-logs.sh PROGRAM OUT_DIR}
jobs=${HF_JOBS:-4}
grounds=$("$program" --help | sed -n 's/.*--map.* 0 to \([0-9][0-9]*\).*/\1/p' | head -n 1)
[ -n "$grounds" ] || { echo "play-logs: the program's --help gives no range for --map" >&2; exit 1; }
mkdir -p "$out"
rm -f "$out"/*.jsonl "$out"/md5.txt

runs=()
for seed in $(seq 1 10); do
  for map in $(seq 0 "$grounds"); do
    runs+=("s${seed}_m${map} --seed $seed --map $map --tanks $((2 + seed % 6))")
  done
done
for seed in 11 12; do
  runs+=("s${seed}_en --seed $seed --map $((seed % (grounds + 1))) --tanks 5 --lang en")
  runs+=("s${seed}_hot --seed $seed --map $((seed % (grounds + 1))) --hotseat 2 --tanks 4")
done

play() {
  local name=$1
  shift
  local dir
  dir=$(mktemp -d)
  "$program" --headless --autoplay --battles 2 "$@" --data-dir "$dir" --events "$out/$name.jsonl" >/dev/null
  rm -rf "$dir"
}
export -f play
export program out
printf '%s\n' "${runs[@]}" | xargs -P "$jobs" -I{} bash -c 'play {}'
(cd "$out" && md5sum ./*.jsonl | sed 's| \./| |' | sort -k2) >"$out/md5.txt"
echo "play-logs: $(wc -l <"$out/md5.txt") event logs in $out"
