#!/usr/bin/env bash
# The bot's verdict: seeds 1 to SEEDS of the original mode, 600 s each, several games at a time;
# fails when fewer than AT_LEAST of them end with the planet still held. One seed's outcome is
# chaotic (a harmless change to the play stream reshuffles which seeds hold), so the verdict rests
# on the share over many seeds, with the threshold set well below the surveyed share
# (docs/autoplay.md says how it was chosen).
# usage: tests/app/bot-survey.sh GAME SEEDS AT_LEAST [JOBS]
set -euo pipefail
game="$1"
seeds="$2"
at_least="$3"
jobs="${4:-4}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export SDL_AUDIODRIVER=dummy

seq "$seeds" | xargs -P "$jobs" -I{} sh -c \
  'mkdir -p "$2/$1" && "$0" --headless --scene 1 --autoplay --seed "$1" --game-seconds 600 --data-dir "$2/$1" 2>/dev/null' \
  "$game" {} "$work" > "$work/results" || true

played="$(grep -c '^result ' "$work/results" || true)"
held="$(grep -c ' lives=[1-9]' "$work/results" || true)"
lost="$(grep -v ' lives=[1-9]' "$work/results" | sed -n 's/.* seed=\([0-9]*\) .*/\1/p' | sort -n | tr '\n' ' ')"
echo "bot survey: $held of $seeds games held to 600 s (at least $at_least wanted); lost: ${lost:-none}"
if [ "$played" -ne "$seeds" ]; then
  echo "bot survey: only $played of $seeds games printed a result"
  exit 1
fi
[ "$held" -ge "$at_least" ]
