#!/usr/bin/env bash
# Builds the two Debian packages, lints them, unpacks them into a temporary root (nothing is
# installed on the system) and plays a short headless session from there with a fresh HOME: the
# game must find its assets in the unpacked tree and write its files under that HOME. Also lints
# the desktop entry and the AppStream metainfo with the freedesktop tools and checks that the man
# pages cover every option.
set -euo pipefail
build="$1"
app_id="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "$*"; exit 1; }

(cd "$build" && cpack -G DEB -B "$work/out" >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log"; exit 1; }
game="$(ls "$work"/out/meteorward_*.deb)"
board="$(ls "$work"/out/meteorward-board_*.deb)"
[ "$(ls "$work"/out/*.deb | wc -l)" -eq 2 ] || fail "expected exactly two packages: $(ls "$work"/out)"

for deb in "$game" "$board"; do
  echo "package: $(basename "$deb")"
  dpkg-deb -f "$deb" Package Version Section Depends
done
game_depends="$(dpkg-deb -f "$game" Depends)"
grep -q "libsdl2" <<<"$game_depends" || fail "no SDL dependency declared"
grep -q "libcurl" <<<"$game_depends" || fail "no libcurl dependency declared"
# The server's database libraries belong to the server's package only.
if grep -Eq "libpq|postgres|libsqlite|httplib" <<<"$game_depends"; then
  fail "the game pulls in the server's libraries: $game_depends"
fi
grep -q "libpq" <<<"$(dpkg-deb -f "$board" Depends)" || fail "the board does not declare libpq"

# lintian at its default level fails on an error; warnings are shown.
lintian --tag-display-limit 0 "$game" "$board" | tee "$work/lintian.txt" || fail "lintian found errors"
if grep -q "^W:" "$work/lintian.txt"; then fail "lintian warnings"; fi

root="$work/root"
dpkg-deb -x "$game" "$root"
dpkg-deb -x "$board" "$root"
for f in usr/games/meteorward usr/share/meteorward/Localization.csv usr/share/meteorward/sprites/manifest.txt \
         "usr/share/applications/$app_id.desktop" "usr/share/metainfo/$app_id.metainfo.xml" \
         "usr/share/icons/hicolor/256x256/apps/$app_id.png" "usr/share/icons/hicolor/16x16/apps/$app_id.png" \
         usr/share/man/man6/meteorward.6.gz usr/share/doc/meteorward/copyright \
         usr/share/doc/meteorward/changelog.gz \
         usr/bin/meteorward-board usr/share/man/man1/meteorward-board.1.gz \
         usr/share/doc/meteorward-board/copyright usr/share/doc/meteorward-board/changelog.gz \
         usr/share/doc/meteorward-board/examples/board.ini lib/systemd/system/meteorward-board.service; do
  [ -e "$root/$f" ] || fail "missing from the packages: $f"
done
[ ! -e "$root/usr/bin/meteorward" ] || fail "the game belongs in /usr/games"

for pair in "meteorward:$root/usr/games/meteorward:$game" "meteorward-board:$root/usr/bin/meteorward-board:$board"; do
  IFS=: read -r name exe deb <<<"$pair"
  version="$("$exe" --version)"
  echo "$version"
  [ "$version" = "$name $(dpkg-deb -f "$deb" Version)" ] || fail "$name --version does not match the package"
done

# Every option --help lists is in the man page; every page the man pages name exists.
for opt in $("$root/usr/games/meteorward" --help | grep -oE '^  --[a-z-]+'); do
  zcat "$root/usr/share/man/man6/meteorward.6.gz" | sed 's/\\-/-/g' | grep -q -- "^\.B[I]* $opt\b" \
    || fail "the man page does not describe $opt"
done
for opt in $("$root/usr/bin/meteorward-board" --help | grep -oE -- '--[a-z-]+' | sort -u); do
  zcat "$root/usr/share/man/man1/meteorward-board.1.gz" | sed 's/\\-/-/g' | grep -q -- "$opt" \
    || fail "the server's man page does not describe $opt"
done
for page in "$root"/usr/share/man/man*/*.gz; do
  for ref in $(zcat "$page" | grep -oE '^\.BR [a-z\\-]+ \([0-9]\)' | sed -E 's/^\.BR ([a-z\\-]+) \(([0-9])\)/\1.\2/; s/\\-/-/g'); do
    name="${ref%.*}" section="${ref##*.}"
    ls "$root/usr/share/man/man$section/$name.$section"* /usr/share/man/man"$section"/"$name.$section"* \
      >/dev/null 2>&1 || fail "$(basename "$page") names $name($section), which no package here has"
  done
done

# From an unrelated folder, with a fresh HOME and no XDG variables.
home="$work/home"
mkdir -p "$home" "$work/elsewhere"
(cd "$work/elsewhere" && env -u XDG_DATA_HOME -u XDG_CONFIG_HOME -u XDG_STATE_HOME HOME="$home" \
  "$root/usr/games/meteorward" --headless --scene 0 --autoplay --seed 3 --game-seconds 20 \
  >"$work/run.out" 2>"$work/run.err") || { cat "$work/run.err"; exit 1; }
grep -q "^result scene=0" "$work/run.out" || { cat "$work/run.out" "$work/run.err"; exit 1; }
grep -q "assets: $root/usr/share/meteorward;" "$work/run.err" \
  || { echo "the unpacked game did not use its own assets:"; grep "assets:" "$work/run.err"; exit 1; }
if grep -q "missing resource\|not found in" "$work/run.err"; then
  echo "assets missing at run time:"; grep "missing resource\|not found in" "$work/run.err"; exit 1
fi
for f in .local/share/meteorward/savedata.ren .config/meteorward/settingssavedata.ren \
         .config/meteorward/settingsextra.txt; do
  [ -f "$home/$f" ] || { echo "no $f under the fresh HOME"; ls -laR "$home"; exit 1; }
done
[ -z "$(ls -A "$work/elsewhere")" ] || { echo "files written to the current folder"; ls -la "$work/elsewhere"; exit 1; }

desktop-file-validate "$root/usr/share/applications/$app_id.desktop"
appstreamcli validate --no-net "$root/usr/share/metainfo/$app_id.metainfo.xml"
echo "packages ok"
