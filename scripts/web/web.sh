# The browser build's commands, sourced by ./web and ./test.
WEB_BUILD="$ROOT/build-web"
WEB_CMAKE="$WEB_BUILD/cmake"
WEB_DIST="$WEB_BUILD/dist"
# The browser tests' tools from npm (puppeteer-core, pinned in tests/web/browser/package-lock.json).
WEB_NODE="$WEB_BUILD/node"
WEB_SHOTS="$WEB_BUILD/shots"
WEB_PACKAGES=(emscripten binaryen chromium dpkg-dev fonts-unifont python3 python3-fonttools)
source "$ROOT/scripts/web/deps.sh"

web_env() {
  # Debian's emscripten needs Debian's node modules (acorn) at -O1 and above.
  export NODE_PATH=/usr/share/nodejs
  export EMCC_SKIP_SANITY_CHECK=1
  # em++ is a script that ccache cannot see through.
  unset CMAKE_CXX_COMPILER_LAUNCHER CMAKE_C_COMPILER_LAUNCHER
  local p missing=()
  for p in "${WEB_PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  # Debian's node or another one already there (with its own npm) will do.
  command -v npm >/dev/null || missing+=(nodejs npm)
  if [ ${#missing[@]} -gt 0 ]; then
    local saved=("${PACKAGES[@]}")
    PACKAGES=("${missing[@]}")
    ensure_packages
    PACKAGES=("${saved[@]}")
  fi
}

# Node 20's own fetch breaks loading the .wasm; the game's flags pass through.
web_node_run() {
  node --no-experimental-fetch --stack-size=4000 "$@"
}

web_compile() {
  web_env
  deps_all
  if [ ! -f "$WEB_CMAKE/build.ninja" ]; then
    emcmake cmake -S "$ROOT" -B "$WEB_CMAKE" -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_PREFIX_PATH="$PREFIX" -DCMAKE_FIND_ROOT_PATH="$PREFIX" >&2
  fi
  cmake --build "$WEB_CMAKE" -j "$JOBS" --target "$@" >&2
}

web_dist() {
  web_compile meteorward
  python3 "$ROOT/scripts/web/make_dist.py" --root "$ROOT" --build "$WEB_CMAKE" --dist "$WEB_DIST" \
    ${WEB_ONLINE_INI:+--online "$WEB_ONLINE_INI"} >&2
}

web_main() {
  local cmd="${1:-}"
  [ $# -gt 0 ] && shift
  case "$cmd" in
    build)
      while [ $# -gt 0 ]; do
        case "$1" in
          --online) WEB_ONLINE_INI="$(realpath "$2")"; shift 2 ;;
          *) echo "web build: unknown option $1" >&2; return 2 ;;
        esac
      done
      web_dist ;;
    node)
      web_compile meteorward-node
      web_node_run "$WEB_CMAKE/meteorward-node.js" "$@" ;;
    unit)
      web_compile meteorward_tests
      "$ROOT/tests/web/node-tests.sh" "$WEB_CMAKE/meteorward_tests.js" ;;
    serve)
      local port=8080
      while [ $# -gt 0 ]; do
        case "$1" in
          --port) port="$2"; shift 2 ;;
          *) echo "web serve: unknown option $1" >&2; return 2 ;;
        esac
      done
      web_dist
      exec python3 "$ROOT/scripts/web/serve.py" --root "$WEB_DIST" --port "$port" ;;
    browser) web_browser "$@" ;;
    bench) web_bench ;;
    test) web_test "$@" ;;
    *)
      echo "usage: ./web build [--online FILE] | serve [--port N] | node ARGS... | unit | browser [FILE...] | bench | test" >&2
      return 2 ;;
  esac
}

# puppeteer-core as the lock file pins it, into build-web/node; installed again only when the
# lock file changes.
web_browser_tools() {
  local src="$ROOT/tests/web/browser"
  if [ -f "$WEB_NODE/node_modules/puppeteer-core/package.json" ] && cmp -s "$src/package-lock.json" "$WEB_NODE/package-lock.json"; then
    return 0
  fi
  mkdir -p "$WEB_NODE"
  cp "$src/package.json" "$src/package-lock.json" "$WEB_NODE/"
  echo "web: installing the browser tests' tools from npm (puppeteer-core, pinned)" >&2
  if ! (cd "$WEB_NODE" && npm ci --no-audit --no-fund --ignore-scripts --loglevel=error >"$WEB_NODE/npm.log" 2>&1); then
    rm -f "$WEB_NODE/package-lock.json"  # so the next run tries again
    echo "web: npm could not install puppeteer-core from its registry ($(npm config get registry 2>/dev/null))." >&2
    echo "web: the browser tests need it once (then build-web/node keeps it); check the network or npm's registry setting." >&2
    echo "web: npm said (all of it in $WEB_NODE/npm.log):" >&2
    { grep -E "npm error (code|errno|network|request|[0-9]{3})" "$WEB_NODE/npm.log" || tail -n 5 "$WEB_NODE/npm.log"; } | head -n 6 >&2
    return 1
  fi
}

# The page in Debian's chromium: ./web browser [FILE...] runs the given test files, or all.
web_browser() {
  web_dist
  web_browser_tools
  local files=() f
  for f in "$@"; do files+=("$(realpath "$f")"); done
  "$ROOT/tests/web/browser-tests.sh" "$ROOT" "$WEB_DIST" "$WEB_NODE" "$WEB_SHOTS" "${files[@]}"
}

# The page's size and speed figures (bench/web/page-bench.sh; docs/benchmarks.md).
web_bench() {
  web_dist
  web_compile meteorward-node
  web_browser_tools
  "$ROOT/bench/web/page-bench.sh" "$ROOT" "$WEB_DIST" "$WEB_NODE" "$WEB_CMAKE/meteorward-node.js"
}

# Everything ./test runs for the browser build.
web_test() {
  web_compile meteorward-node meteorward_tests
  "$ROOT/tests/web/node-tests.sh" "$WEB_CMAKE/meteorward_tests.js"
  [ -x "$ROOT/build/meteorward" ] || { echo "web test: build the native game first (./test does)" >&2; return 1; }
  "$ROOT/tests/web/parity.sh" "$ROOT/build/meteorward" "$WEB_CMAKE/meteorward-node.js" 120 120
  web_browser
}
