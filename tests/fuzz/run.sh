#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build for a bounded time, all at once, each seeded with the
# fixtures and its regression cases (tests/fixtures/fuzz/<target>/, replayed first). New inputs go
# to a temporary corpus, never into the repository. Fails when any target finds a crash, a leak,
# undefined behaviour or a run over the memory limit; the input is kept in the build folder.
# usage: tests/fuzz/run.sh BUILD_DIR [SECONDS]
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="$(cd "$1" && pwd)"  # the runs below change folder
seconds="${2:-15}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

seeds() {
  case "$1" in
    fuzz_progress) echo "$root"/tests/fixtures/nrbf/progress-*.bin ;;
    fuzz_settings) echo "$root"/tests/fixtures/nrbf/settings-*.bin ;;
    fuzz_localisation) echo "$root/assets/Localization.csv" ;;
    *) echo "$root"/tests/fixtures/fuzz/"$1"/seed-* ;;
  esac
}

pids=()
names=()
for exe in "$build"/tests/fuzz/fuzz_*; do
  [ -x "$exe" ] && [ -f "$exe" ] || continue
  name="$(basename "$exe")"
  corpus="$work/$name"
  mkdir -p "$corpus"
  for f in $(seeds "$name"); do [ -f "$f" ] && cp "$f" "$corpus/"; done
  regressions="$root/tests/fixtures/fuzz/$name"
  (
    cd "$build"
    if [ -d "$regressions" ] && ls "$regressions"/* >/dev/null 2>&1; then
      "$exe" -rss_limit_mb=512 -malloc_limit_mb=256 "$regressions"/* >"$work/$name.regressions.log" 2>&1 \
        || { echo "$name: a regression case fails again"; tail -30 "$work/$name.regressions.log"; exit 1; }
    fi
    "$exe" "$corpus" -max_total_time="$seconds" -rss_limit_mb=512 -malloc_limit_mb=256 -max_len=65536 \
      -timeout=10 -print_final_stats=1 -artifact_prefix="$build/$name-" >"$work/$name.log" 2>&1 \
      || { echo "$name: found a failing input (kept in $build)"; grep -A30 "==ERROR\|ERROR:" "$work/$name.log" | head -40; exit 1; }
    echo "$name: $(grep -o 'number_of_executed_units: [0-9]*' "$work/$name.log" | cut -d' ' -f2) inputs, no failure"
  ) &
  pids+=($!)
  names+=("$name")
done
[ ${#pids[@]} -gt 0 ] || { echo "no fuzz targets in $build"; exit 1; }
status=0
for pid in "${pids[@]}"; do wait "$pid" || status=1; done
exit $status
