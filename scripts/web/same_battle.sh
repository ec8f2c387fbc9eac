#!/usr/bin/env bash
# Plays the same seeded battles on the desktop build and on the WebAssembly build (under node) and
# checks that they are the same battle, byte for byte: every ground, 2 to 7 tanks, a hot-seat
# battle and a battle begun again from the results screen, 23 battles in all. Each is played once
# natively by the autoplay pilot (its replay recorded), then its replay is played back by both
# builds; the three event logs of the battle must be identical, "state" of every turn's start
# (a hash of every tank's position, turn, speeds, gun and resources) included.
#
#   scripts/web/same_battle.sh NATIVE_HILLFIRE NODE_HILLFIRE_JS OUT_DIR
set -euo pipefail
native=${1:?usage: same_battle.sh NATIVE NODE_JS OUT}
wasm=${2:?usage: same_battle.sh NATIVE NODE_JS OUT}
out=${3:?usage: same_battle.sh NATIVE NODE_JS OUT}
jobs=${HF_JOBS:-4}
rm -rf "$out"
mkdir -p "$out"

# seed tanks map battles [hotseat]
runs=()
for i in $(seq 0 19); do runs+=("$((i + 1)) $((2 + i % 6)) $((i % 5)) 1"); done
runs+=("31 3 2 2")    # a restart: the second battle is begun from the results screen
runs+=("32 3 4 1 2")  # a hot-seat battle of two people and a computer tank

play() {
  local n=$1 seed tanks map battles hotseat
  read -r seed tanks map battles hotseat <<<"$2"
  local dir="$out/$n"
  mkdir -p "$dir"
  "$native" --headless --autoplay --battles "$battles" --seed "$seed" --tanks "$tanks" --map "$map" \
    ${hotseat:+--hotseat "$hotseat"} --data-dir "$dir/data" --events "$dir/played.jsonl" >"$dir/played.summary" 2>"$dir/played.err"
  local k=0
  for r in "$dir"/data/replays/*.hfreplay; do
    "$native" --headless --replay "$r" --data-dir "$dir/x" --events "$dir/native$k.jsonl" >/dev/null 2>"$dir/native$k.err"
    node --no-experimental-fetch "$wasm" --headless --replay "$r" --data-dir "$dir/x" --events "$dir/wasm$k.jsonl" \
      >/dev/null 2>"$dir/wasm$k.err"
    k=$((k + 1))
  done
}
export -f play
export native wasm out
i=0
for r in "${runs[@]}"; do
  printf '%s\t%s\n' "$i" "$r"
  i=$((i + 1))
done | xargs -P "$jobs" -L 1 bash -c 'play "$0" "$1 $2 $3 $4 ${5:-}"'

# The battles of each played log, one file each, to hold the replays' logs against.
python3 - "$out" <<'PY'
import json, pathlib, sys
out = pathlib.Path(sys.argv[1])
battles = same = 0
bad = []
for d in sorted((p for p in out.iterdir() if p.is_dir()), key=lambda p: int(p.name)):
    segs, cur = [], None
    for line in (d / "played.jsonl").read_text().splitlines():
        e = json.loads(line)
        if e.get("type") == "scene":
            cur = [] if e.get("index") == 1 else None
            if cur is not None: segs.append(cur)
        if cur is not None: cur.append(line + "\n")
    for k, seg in enumerate(segs):
        battles += 1
        played = "".join(seg)
        native = (d / f"native{k}.jsonl").read_text() if (d / f"native{k}.jsonl").exists() else None
        wasm = (d / f"wasm{k}.jsonl").read_text() if (d / f"wasm{k}.jsonl").exists() else None
        turns = played.count('"type":"round"')
        ok = native == played and wasm == played and '"gameover"' in played
        if ok: same += 1
        else: bad.append(f"{d.name}/{k}: native replay {'same' if native == played else 'DIFFERS'}, "
                         f"wasm replay {'same' if wasm == played else 'DIFFERS'}")
        print(f"battle {d.name}/{k}: {len(seg)} lines, {turns} turns: {'same' if ok else 'DIFFERENT'}")
print(f"{same} of {battles} battles the same on the desktop and in WebAssembly")
for b in bad: print(b)
sys.exit(0 if battles >= 20 and same == battles else 1)
PY
