#!/usr/bin/env bash
# Runs the unit tests compiled to WebAssembly under node, each test in its own process as ctest
# runs the native ones, skipping those named in node-exclusions.txt.
# Usage: node-tests.sh meteorward_tests.js [gtest options...]  (options given: one process, as is)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
tests_js="$(realpath "$1")"
shift
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export NODE_PATH=/usr/share/nodejs SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy
run_node() { node --no-experimental-fetch --stack-size=4000 "$tests_js" "$@"; }
if [ $# -gt 0 ]; then
  cd "$work" && HOME="$work" TMPDIR="$work" run_node "$@"
  exit
fi

# Test names: "Suite.Name" lines, parameterised ones without their "# GetParam() = ..." note.
run_node --gtest_list_tests | awk '
  /^Running main/ { next }
  /^[^ ]/ { suite = $1; next }
  { print suite $1 }' >"$work/all"
: >"$work/skip"
sed -n 's/^test \+\([^ #]\+\).*/\1/p' "$here/node-exclusions.txt" | while read -r pattern; do
  grep -x -- "$(printf '%s' "$pattern" | sed 's/[.[\^$]/\\&/g; s/\*/.*/g')" "$work/all" >>"$work/skip" || true
done
grep -vxF -f "$work/skip" "$work/all" >"$work/run" || true

export tests_js work
one() {
  local name="$1" dir status=0
  dir="$(mktemp -d "$work/t.XXXXXX")"
  # A test that hangs fails after 300 s instead of holding the whole run.
  (cd "$dir" && HOME="$dir" TMPDIR="$dir" XDG_DATA_HOME="$dir/data" \
    timeout 300 node --no-experimental-fetch --stack-size=4000 "$tests_js" --gtest_filter="$name" >"$dir/log" 2>&1) ||
    status=$?
  if [ "$status" -eq 0 ]; then
    echo "ok $name"
  else
    echo "FAILED $name"
    [ "$status" -eq 124 ] && echo "    no answer within 300 s"
    sed 's/^/    /' "$dir/log" | tail -40
  fi
  rm -rf "$dir"
}
export -f one
xargs -a "$work/run" -P "${WEB_TEST_JOBS:-$(nproc)}" -I{} bash -c 'one "$@"' _ {} >"$work/results"
grep -v '^ok ' "$work/results" || true
passed="$(grep -c '^ok ' "$work/results" || true)"
failed="$(grep -c '^FAILED ' "$work/results" || true)"
skipped="$(wc -l <"$work/skip")"
echo "wasm unit tests under node: $passed passed, $failed failed, $skipped skipped"
[ "$failed" -eq 0 ]
