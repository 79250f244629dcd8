#!/usr/bin/env bash
# The page's tests in a real browser: Debian's chromium driven by puppeteer-core, every
# tests/web/browser/*.test.mjs, each file in its own node process (two at a time), each test bounded.
# Usage: browser-tests.sh ROOT DIST NODE_DIR SHOTS_DIR [FILE...]
set -euo pipefail
export MW_ROOT="$1" MW_DIST="$2" MW_NODE="$3" MW_SHOTS="$4"
shift 4
files=("$@")
[ ${#files[@]} -gt 0 ] || files=("$MW_ROOT"/tests/web/browser/*.test.mjs)
rm -rf "$MW_SHOTS"
mkdir -p "$MW_SHOTS"
log="$MW_SHOTS/browser-tests.log"
echo "browser tests: ${#files[@]} files; screenshots and the log in $MW_SHOTS" >&2
set +e
node --test --test-concurrency="${WEB_BROWSER_JOBS:-2}" --test-reporter=spec "${files[@]}" >"$log" 2>&1
rc=$?
set -e
# The log keeps chromium's chatter; the summary shows each test's line and every failure.
grep -vE 'GL Driver Message|^\s*\[[0-9/.:]+' "$log" | sed -n '1,400p' >&2
[ $rc -eq 0 ] && exit 0
# The browser draws on the processor here, so a game two pages play at once can run slowly
# enough for a timed sweep to miss. A fault that is real fails again when its file runs alone.
echo "browser tests: some failed; each file again, one at a time" >&2
rc=0
for f in "${files[@]}"; do
  one="$MW_SHOTS/again-$(basename "$f" .mjs).log"
  if ! node --test --test-concurrency=1 --test-reporter=spec "$f" >"$one" 2>&1; then
    rc=1
    grep -vE 'GL Driver Message|^\s*\[[0-9/.:]+' "$one" | sed -n '1,200p' >&2
  fi
done
echo "browser tests: one at a time: $([ $rc -eq 0 ] && echo all passed || echo failed)" >&2
exit $rc
