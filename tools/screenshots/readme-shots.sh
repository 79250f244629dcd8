#!/usr/bin/env bash
# Makes the README's pictures with the game's own --screenshot, in a window on a virtual display:
# the menu, a game late in a wave, and the result panel. Run from anywhere:
#   tools/screenshots/readme-shots.sh [OUT_DIR]     (default: docs/screenshots)
# It uses build/meteorward (building it when missing) and a throwaway data folder, so the pictures
# show a first launch and nothing of the player's own progress.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/../.." && pwd)"
OUT="${1:-$ROOT/docs/screenshots}"
GAME="$ROOT/build/meteorward"
if [ ! -x "$GAME" ]; then
  cmake -S "$ROOT" -B "$ROOT/build" -G Ninja >/dev/null
  cmake --build "$ROOT/build" --target meteorward
fi
mkdir -p "$OUT"
DATA="$(mktemp -d)"
trap 'rm -rf "$DATA"' EXIT
export SDL_AUDIODRIVER=dummy

# One picture: the game runs S game seconds undrawn (seeded, so the same on every run), then the
# frame it stopped at is drawn and saved. The window is 540 x 1080.
shot() {
  local file="$1" seconds="$2"
  shift 2
  rm -rf "${DATA:?}"/*
  xvfb-run -a -s "-screen 0 720x1440x24" "$GAME" --data-dir "$DATA" \
    --fast-forward "$seconds" --game-seconds "$seconds" --screenshot "$OUT/$file" "$@"
  echo "$OUT/$file"
}

shot menu.png 3 --scene 0 --seed 7
# With seed 3 the bot is in its third minute's waves at 150 s and has lost by 400 s (a change to
# the bot or the waves moves these moments: pick them again by looking).
shot late-game.png 150 --scene 1 --autoplay --seed 3
shot result.png 400 --scene 1 --autoplay --seed 3
