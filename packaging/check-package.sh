#!/usr/bin/env bash
# Builds the Debian package, unpacks it into a temporary root (nothing is installed on the
# system) and plays a short headless session from there with a fresh HOME: the game must find
# its assets in the unpacked tree and write its files under that HOME. Then lints the desktop
# entry and the AppStream metainfo with the freedesktop tools.
set -euo pipefail
build="$1"
app_id="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

(cd "$build" && cpack -G DEB -B "$work/out" >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log"; exit 1; }
deb="$(ls "$work"/out/*.deb)"
echo "package: $(basename "$deb")"
info="$(dpkg-deb --info "$deb")"  # read once: grep -q on a pipe would cut the writer off
grep -E "^ (Package|Version|Section|Depends):" <<<"$info"
grep -q "Depends:.*libsdl2" <<<"$info" || { echo "no SDL dependency declared"; exit 1; }

root="$work/root"
dpkg-deb -x "$deb" "$root"
for f in usr/bin/meteorward usr/share/meteorward/Localization.csv usr/share/meteorward/sprites/manifest.txt \
         "usr/share/applications/$app_id.desktop" "usr/share/metainfo/$app_id.metainfo.xml" \
         "usr/share/icons/hicolor/256x256/apps/$app_id.png" "usr/share/icons/hicolor/16x16/apps/$app_id.png" \
         usr/share/man/man6/meteorward.6.gz; do
  [ -e "$root/$f" ] || { echo "missing from the package: $f"; exit 1; }
done

version="$("$root/usr/bin/meteorward" --version)"
echo "$version"
grep -q "^meteorward $(sed -n 's/^Version: //p' <(dpkg-deb -f "$deb"))\$" <<<"$version" \
  || { echo "--version does not match the package"; exit 1; }

# From an unrelated folder, with a fresh HOME and no XDG_DATA_HOME.
home="$work/home"
mkdir -p "$home" "$work/elsewhere"
(cd "$work/elsewhere" && env -u XDG_DATA_HOME HOME="$home" \
  "$root/usr/bin/meteorward" --headless --scene 0 --autoplay --seed 3 --game-seconds 20 \
  >"$work/run.out" 2>"$work/run.err") || { cat "$work/run.err"; exit 1; }
grep -q "^result scene=0" "$work/run.out" || { cat "$work/run.out" "$work/run.err"; exit 1; }
grep -q "assets: $root/usr/share/meteorward;" "$work/run.err" \
  || { echo "the unpacked game did not use its own assets:"; grep "assets:" "$work/run.err"; exit 1; }
if grep -q "missing resource\|not found in" "$work/run.err"; then
  echo "assets missing at run time:"; grep "missing resource\|not found in" "$work/run.err"; exit 1
fi
for f in savedata.ren settingssavedata.ren; do
  [ -f "$home/.local/share/meteorward/$f" ] || { echo "no $f under the fresh HOME"; ls -laR "$home"; exit 1; }
done
[ -z "$(ls -A "$work/elsewhere")" ] || { echo "files written to the current folder"; ls -la "$work/elsewhere"; exit 1; }

desktop-file-validate "$root/usr/share/applications/$app_id.desktop"
appstreamcli validate --no-net "$root/usr/share/metainfo/$app_id.metainfo.xml"
echo "package ok"
