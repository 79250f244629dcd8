#!/usr/bin/env bash
# The WebAssembly game under node against the native one: the same seed prints the same result
# line in every game scene, and a game recorded by either build replays "replay=ok" in the other.
# Usage: parity.sh NATIVE_EXE NODE_JS [GAME_SECONDS [REPLAY_SECONDS]]
# Game logic runs on the game's own float routines, so replays hold bit for bit across the builds
# over whole games (REPLAY_SECONDS may still be set shorter to save time).
set -euo pipefail
native="$1"
node_js="$(realpath "$2")"
seconds="${3:-60}"
replay_seconds="${4:-$seconds}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export NODE_PATH=/usr/share/nodejs SDL_AUDIODRIVER=dummy
web() { node --no-experimental-fetch --stack-size=4000 "$node_js" "$@"; }
# The wall clock is the one field that may differ.
line() { grep '^result ' | sed 's/ wall_seconds=[0-9.]*//'; }

passed=0 failed=0
check() {
  if [ "$2" = "$3" ]; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    printf 'FAILED %s\n  native: %s\n  node:   %s\n' "$1" "$2" "$3"
  fi
}

for scene in 1 2 3; do
  for seed in 3 17; do
    flags=(--headless --scene "$scene" --seed "$seed" --game-seconds "$seconds" --autoplay)
    mkdir -p "$work/n$scene-$seed" "$work/w$scene-$seed"
    a="$("$native" "${flags[@]}" --data-dir "$work/n$scene-$seed" --record "$work/n$scene-$seed.replay" 2>/dev/null | line)"
    b="$(web "${flags[@]}" --data-dir "$work/w$scene-$seed" --record "$work/w$scene-$seed.replay" 2>/dev/null | line)"
    check "scene $scene seed $seed: same result line" "$a" "$b"
    [ "$seed" = 3 ] || continue
    # Each build's recording replays in the other.
    if [ "$replay_seconds" != "$seconds" ]; then
      flags=(--headless --scene "$scene" --seed "$seed" --game-seconds "$replay_seconds" --autoplay)
      a="$("$native" "${flags[@]}" --data-dir "$work/n$scene-$seed" --record "$work/n$scene-$seed.replay" 2>/dev/null | line)"
      b="$(web "${flags[@]}" --data-dir "$work/w$scene-$seed" --record "$work/w$scene-$seed.replay" 2>/dev/null | line)"
    fi
    c="$(web --headless --replay "$work/n$scene-$seed.replay" --data-dir "$work/w$scene-$seed" 2>/dev/null | line)"
    check "scene $scene: native recording replayed under node" "$a replay=ok" "$c"
    d="$("$native" --headless --replay "$work/w$scene-$seed.replay" --data-dir "$work/n$scene-$seed" 2>/dev/null | line)"
    check "scene $scene: node recording replayed natively" "$b replay=ok" "$d"
  done
done
echo "web parity: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
