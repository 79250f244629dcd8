#!/usr/bin/env bash
# Builds the browser build's libraries once, from Debian's own sources, into build-web/deps/prefix.
# Each library leaves a stamp; a second run rebuilds nothing. Sourced by ./web.
set -euo pipefail
ROOT="${ROOT:-$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)}"
WEB_BUILD="${WEB_BUILD:-$ROOT/build-web}"
DEPS="$WEB_BUILD/deps"
PREFIX="$DEPS/prefix"
JOBS="${WEB_JOBS:-${CMAKE_BUILD_PARALLEL_LEVEL:-4}}"

# A private apt set-up: its lists and downloads stay in the build folder, the system's apt is untouched.
deps_apt() {
  local apt="$DEPS/apt"
  if [ ! -f "$apt/apt.conf" ]; then
    mkdir -p "$apt/lists/partial" "$apt/cache/archives/partial" "$apt/state"
    local suite
    suite="$(. /etc/os-release && echo "${VERSION_CODENAME:-bookworm}")"
    cat >"$apt/sources.list" <<LIST
deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian $suite main
LIST
    cat >"$apt/apt.conf" <<CONF
Dir::State "$apt/state";
Dir::State::Lists "$apt/lists";
Dir::State::status "/var/lib/dpkg/status";
Dir::Cache "$apt/cache";
Dir::Etc::SourceList "$apt/sources.list";
Dir::Etc::SourceParts "$apt/sources.list.d";
APT::Sandbox::User "root";
CONF
    mkdir -p "$apt/sources.list.d"
  fi
  if [ ! -f "$apt/updated" ]; then
    APT_CONFIG="$apt/apt.conf" apt-get update -qq >&2
    touch "$apt/updated"
  fi
}

# deps_source PACKAGE: unpacks Debian's source of PACKAGE under $DEPS/src; prints its folder.
deps_source() {
  local pkg="$1" dir
  dir="$(ls -d "$DEPS/src/$pkg"/*/ 2>/dev/null | head -1 || true)"
  if [ -z "$dir" ]; then
    deps_apt
    mkdir -p "$DEPS/src/$pkg"
    (cd "$DEPS/src/$pkg" && APT_CONFIG="$DEPS/apt/apt.conf" apt-get source -qq "$pkg" >&2)
    dir="$(ls -d "$DEPS/src/$pkg"/*/ | head -1)"
  fi
  echo "${dir%/}"
}

# deps_cmake NAME PACKAGE [cmake options...]: a static build of one source package into the prefix.
deps_cmake() {
  local name="$1" pkg="$2"; shift 2
  [ -f "$DEPS/stamps/$name" ] && return 0
  local src
  src="$(deps_source "$pkg")"
  echo "web: building $name from Debian's $(basename "$src")" >&2
  rm -rf "$DEPS/work/$name"
  emcmake cmake -S "$src" -B "$DEPS/work/$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$PREFIX" -DCMAKE_PREFIX_PATH="$PREFIX" -DCMAKE_FIND_ROOT_PATH="$PREFIX" \
    -DBUILD_SHARED_LIBS=OFF "$@" >"$DEPS/logs/$name.log" 2>&1 || { tail -30 "$DEPS/logs/$name.log" >&2; return 1; }
  cmake --build "$DEPS/work/$name" -j "$JOBS" >>"$DEPS/logs/$name.log" 2>&1 &&
    cmake --install "$DEPS/work/$name" >>"$DEPS/logs/$name.log" 2>&1 || { tail -30 "$DEPS/logs/$name.log" >&2; return 1; }
  mkdir -p "$DEPS/stamps" && touch "$DEPS/stamps/$name"
}

deps_all() {
  mkdir -p "$DEPS/logs" "$DEPS/stamps" "$PREFIX"
  deps_cmake sdl2 libsdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF
  deps_cmake box2d box2d -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF
  deps_cmake gtest googletest -DBUILD_GMOCK=ON -Dgtest_disable_pthreads=ON
  deps_cmake freetype freetype -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
  deps_cmake sdl2_image libsdl2-image -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_DEPS_SHARED=OFF \
    -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_AVIF=OFF \
    -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_VENDORED=OFF
  deps_cmake sdl2_ttf libsdl2-ttf -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF
  deps_cmake sdl2_mixer libsdl2-mixer -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VENDORED=OFF \
    -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF \
    -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_WAVE=ON -DSDL2MIXER_CMD=OFF
}
