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
exit $rc
