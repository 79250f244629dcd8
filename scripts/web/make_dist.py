#!/usr/bin/env python3
"""Lays out build-web/dist: the page, the game's .js/.wasm/.data, the manifest, the icons and a
service worker that caches exactly these files under this build's version."""

import argparse
import gzip
import hashlib
import json
import os
import shutil
import sys

PAGE_FILES = ["index.html", "boot.js", "late.js", "manifest.webmanifest"]
GAME_FILES = ["meteorward.js", "meteorward.wasm", "meteorward.data"]
FONTS = "/usr/share/fonts/opentype/unifont"
FACES = ["unifont.otf", "unifont_jp.otf"]


def late_files(root):
    """The files the page fetches after its first frame, as (source, path in the game's file
    system): the whole fonts (cmake/Web.cmake packs cut-down ones) and the music it leaves out."""
    files = [(os.path.join(FONTS, face), FONTS + "/" + face) for face in FACES]
    sounds = os.path.join(root, "assets", "sounds")
    for name in sorted(os.listdir(sounds)):
        if name.startswith("music_") and name.endswith(".wav"):
            files.append((os.path.join(sounds, name), os.path.join(sounds, name)))
    return files


def versioned_name(path):
    """NAME.HASH.EXT: the name changes with the bytes, so servers may cache it for good."""
    with open(path, "rb") as f:
        digest = hashlib.sha256(f.read()).hexdigest()[:16]
    stem, ext = os.path.splitext(os.path.basename(path))
    return "%s.%s%s" % (stem, digest, ext)


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--root", required=True, help="the source tree")
    ap.add_argument("--build", required=True, help="the emscripten build folder")
    ap.add_argument("--dist", required=True, help="where the page goes")
    ap.add_argument("--online", help="the deployment's online.ini, served beside the page")
    args = ap.parse_args()

    page = os.path.join(args.root, "packaging", "web")
    staging = args.dist + ".new"
    shutil.rmtree(staging, ignore_errors=True)
    os.makedirs(staging)
    for name in PAGE_FILES:
        shutil.copy2(os.path.join(page, name), staging)
    for name in GAME_FILES:
        shutil.copy2(os.path.join(args.build, name), staging)
    late = []
    os.makedirs(os.path.join(staging, "late"))
    for source, fs_path in late_files(os.path.abspath(args.root)):
        name = "late/" + versioned_name(source)
        shutil.copy2(source, os.path.join(staging, name))
        late.append({"url": name, "path": fs_path})
    late_js = os.path.join(staging, "late.js")
    with open(late_js, encoding="utf-8") as f:
        text = f.read()
    with open(late_js, "w", encoding="utf-8") as f:
        f.write(text.replace("@LATE_FILES@", json.dumps(late)))

    sys.path.insert(0, os.path.join(args.root, "tools", "assetgen"))
    import icon  # the asset generator draws the icons
    icons = [os.path.relpath(p, staging) for p in icon.write_web(os.path.join(staging, "icons"))]

    cached = PAGE_FILES + GAME_FILES + sorted(icons) + [f["url"] for f in late]
    digest = hashlib.sha256()
    for name in cached:
        with open(os.path.join(staging, name), "rb") as f:
            digest.update(name.encode() + b"\0" + f.read())
    version = digest.hexdigest()[:16]
    with open(os.path.join(page, "sw.js"), encoding="utf-8") as f:
        worker = f.read()
    worker = worker.replace("@VERSION@", version).replace("@FILES@", json.dumps(["./"] + cached))
    with open(os.path.join(staging, "sw.js"), "w", encoding="utf-8") as f:
        f.write(worker)
    if args.online:
        shutil.copy2(args.online, os.path.join(staging, "online.ini"))

    # Compressed copies of the large files, for servers that send them to browsers taking gzip
    # (the board server's web_root does).
    for name in GAME_FILES + ["boot.js", "late.js"] + [f["url"] for f in late]:
        path = os.path.join(staging, name)
        with open(path, "rb") as f, open(path + ".gz", "wb") as out:
            with gzip.GzipFile(filename="", mode="wb", fileobj=out, compresslevel=9, mtime=0) as packed:
                packed.write(f.read())

    # The old folder goes only once the new one is whole, so a server never serves half a build.
    old = args.dist + ".old"
    shutil.rmtree(old, ignore_errors=True)
    if os.path.isdir(args.dist):
        os.rename(args.dist, old)
    os.rename(staging, args.dist)
    shutil.rmtree(old, ignore_errors=True)
    total = sum(os.path.getsize(os.path.join(args.dist, n)) for n in cached)
    print("web: %s, version %s, %d files, %.1f MB" % (args.dist, version, len(cached) + 1, total / 1e6))


if __name__ == "__main__":
    main()
