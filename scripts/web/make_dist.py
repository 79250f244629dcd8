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

PAGE_FILES = ["index.html", "boot.js", "manifest.webmanifest"]
GAME_FILES = ["meteorward.js", "meteorward.wasm", "meteorward.data"]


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

    sys.path.insert(0, os.path.join(args.root, "tools", "assetgen"))
    import icon  # the asset generator draws the icons
    icons = [os.path.relpath(p, staging) for p in icon.write_web(os.path.join(staging, "icons"))]

    cached = PAGE_FILES + GAME_FILES + sorted(icons)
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
    for name in GAME_FILES + ["boot.js"]:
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
