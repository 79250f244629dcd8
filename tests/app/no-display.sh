#!/usr/bin/env bash
# Without a display the window build must stop at once with a clear message, unless a driver that
# draws nowhere was asked for by name. no-display.sh <meteorward executable>
set -u
exe="$1"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
fail() { echo "FAIL: $*" >&2; cat "$dir/err" >&2; exit 1; }

env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy \
  timeout 30 "$exe" --data-dir "$dir/data" --game-seconds 2 2>"$dir/err" >/dev/null
rc=$?
[ "$rc" -eq 1 ] || fail "no display: exit $rc, expected 1"
grep -q "no display to open a window on" "$dir/err" || fail "no display: the message is missing"

env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy \
  timeout 30 "$exe" --data-dir "$dir/data" --scene 1 --autoplay --game-seconds 2 2>"$dir/err" >/dev/null
rc=$?
[ "$rc" -eq 0 ] || fail "offscreen asked for: exit $rc, expected 0"
echo "ok"
