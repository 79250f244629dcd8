#!/usr/bin/env bash
# A game played by the bot in the window of one build (under Xvfb, frame steps from the real clock)
# replays headless in another build to the same result line, both ways round: the sanitizer build
# and the optimised build agree on every frame.
# usage: tests/app/replay-across-builds.sh BUILD_A BUILD_B
set -euo pipefail
a="$1"
b="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0

line() { grep '^result ' | sed 's/ wall_seconds=[^ ]*//'; }

check() {
  local window="$1" headless="$2" scene="$3" name="$4"
  mkdir -p "$work/$name"
  local played replayed
  played="$(xvfb-run -a "$window/meteorward" --autoplay --scene "$scene" --seed 6 --game-seconds 9 \
    --data-dir "$work/$name" --record "$work/$name/game.replay" 2>/dev/null | line)"
  replayed="$("$headless/meteorward" --headless --replay "$work/$name/game.replay" --data-dir "$work/$name" \
    2>/dev/null | line)"
  if [ "$replayed" != "$played replay=ok" ]; then
    echo "replay across builds: $name differs"
    echo "  played:   $played"
    echo "  replayed: $replayed"
    exit 1
  fi
  echo "replay across builds: $name agrees ($played)"
}

check "$a" "$b" 1 original
check "$b" "$a" 2 speed
