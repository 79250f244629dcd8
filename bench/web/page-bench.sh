#!/usr/bin/env bash
# The browser build's figures (./web bench): the page in headless chromium served by the board
# server from its web_root (gzip copies, as a deployment sends them), then the headless game under
# node against the native one on the same seeds.
# Usage: page-bench.sh ROOT DIST NODE_DIR NODE_GAME_JS
set -euo pipefail
ROOT="$1" DIST="$2" NODE_DIR="$3" NODE_GAME="$4"
NATIVE="$ROOT/build/meteorward" BOARD="$ROOT/build/meteorward-board"
[ -x "$NATIVE" ] && [ -x "$BOARD" ] || { echo "web bench: build the native game first (./test or ./run does)" >&2; exit 1; }

work="$(mktemp -d)"
board_pid=""
cleanup() {
  [ -n "$board_pid" ] && kill "$board_pid" 2>/dev/null && wait "$board_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
printf 'port = 0\nweb_root = %s\nsqlite_path = %s/board.sqlite3\n' "$DIST" "$work" >"$work/board.ini"
"$BOARD" --config "$work/board.ini" 2>"$work/board.log" &
board_pid=$!
url=""
for _ in $(seq 100); do
  url="$(grep -o 'http://127.0.0.1:[0-9]*/' "$work/board.log" | head -n1 || true)"
  [ -n "$url" ] && break
  sleep 0.1
done
[ -n "$url" ] || { echo "web bench: the board server did not start:" >&2; cat "$work/board.log" >&2; exit 1; }

echo "web bench: $(date -u +%Y-%m-%d), page at $url"
MW_NODE="$NODE_DIR" MW_URL="$url" node "$ROOT/bench/web/page-bench.mjs"

# The same games headless: the node build against the native one, by the game's own wall time
# (its result line) and by the whole process's (the node one compiles its .wasm first).
seconds=600
for seed in 3 7; do
  args=(--headless --scene 1 --seed "$seed" --game-seconds "$seconds" --autoplay)
  t0=$(date +%s.%N); native_line="$("$NATIVE" "${args[@]}" 2>/dev/null | tail -n1)"; t1=$(date +%s.%N)
  node_line="$(node --no-experimental-fetch --stack-size=4000 "$NODE_GAME" "${args[@]}" 2>/dev/null | tail -n1)"; t2=$(date +%s.%N)
  wall() { sed -n 's/.* wall_seconds=\([0-9.]*\).*/\1/p' <<<"$1"; }
  strip() { sed 's/ wall_seconds=[0-9.]*//' <<<"$1"; }
  same=$([ -n "$native_line" ] && [ "$(strip "$native_line")" = "$(strip "$node_line")" ] && echo same || echo DIFFERENT)
  awk -v a="$t0" -v b="$t1" -v c="$t2" -v gn="$(wall "$native_line")" -v gw="$(wall "$node_line")" -v s="$seed" -v same="$same" -v secs="$seconds" 'BEGIN {
    printf "node_vs_native seed %s, %s s game: game loop native %.3f s, node %.3f s, ratio %.2f; whole process native %.2f s, node %.2f s, ratio %.2f (result lines %s)\n",
      s, secs, gn, gw, gw / gn, b - a, c - b, (c - b) / (b - a), same }'
done
