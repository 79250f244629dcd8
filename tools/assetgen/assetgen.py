#!/usr/bin/env python3
"""Generates every sprite and sound of the game into assets/ (deterministic, standard library only).

Usage: python3 tools/assetgen/assetgen.py [--sprites-only | --sounds-only | --icons-only] [--sheet FILE] [--out DIR]
       [--docs FILE] [--icons DIR]
"""

import argparse
import os
import shutil
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.dont_write_bytecode = True  # keep the source folder free of caches

from book import SpriteBook  # noqa: E402
import world  # noqa: E402
import skills  # noqa: E402
import effects  # noqa: E402
import items  # noqa: E402
import ui  # noqa: E402
import basics  # noqa: E402
import sounds  # noqa: E402
import sheet  # noqa: E402
import docs  # noqa: E402
import icon  # noqa: E402

APP_ID = "org.meteorward.Meteorward"


def build_sprites():
    book = SpriteBook()
    basics.make(book)
    world.make_background(book)
    world.make_clouds(book)
    world.make_ship_and_comet(book)
    world.make_planet(book)
    world.make_meteorites(book)
    world.make_bonus(book)
    world.make_enemy_laser(book)
    items.make(book)
    skills.make(book)
    effects.make(book)
    ui.make(book)
    return book


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--out", default=os.path.normpath(os.path.join(HERE, "..", "..", "assets")),
                    help="assets folder (default: the repository's assets/)")
    ap.add_argument("--sprites-only", action="store_true")
    ap.add_argument("--sounds-only", action="store_true")
    ap.add_argument("--icons-only", action="store_true")
    ap.add_argument("--icons", default=os.path.normpath(os.path.join(HERE, "..", "..", "packaging", "icons")),
                    help="folder of the desktop icon in the hicolor layout (default: packaging/icons)")
    ap.add_argument("--sheet", help="also write a 4x contact sheet of every sprite to this PNG")
    ap.add_argument("--docs", default=os.path.normpath(os.path.join(HERE, "..", "..", "docs", "assets.md")),
                    help="where a full run writes the list of assets (default: docs/assets.md)")
    args = ap.parse_args()

    if not args.sounds_only and not args.sprites_only:
        for path in icon.write(args.icons, APP_ID):
            print("icon: " + path)
        # The window's own icon, read by the game from its assets.
        window_icon = os.path.join(args.out, "icon.png")
        shutil.copyfile(os.path.join(args.icons, "64x64", "apps", APP_ID + ".png"), window_icon)
        print("icon: " + window_icon)
    if args.icons_only:
        return
    if not args.sounds_only:
        book = build_sprites()
        book.write(os.path.join(args.out, "sprites"))
        print("sprites: %d names, %d files" % (len(book.sprites), sum(len(s.frames) for s in book.sprites)))
        if args.sheet:
            for name in sheet.write_contact_sheet(book, args.sheet, scale=4):
                print("contact sheet: " + name)
    if not args.sprites_only:
        n = sounds.build(os.path.join(args.out, "sounds"))
        print("sounds: %d files" % n)
    if not args.sounds_only and not args.sprites_only:
        docs.write(args.docs, book)
        print("docs: " + args.docs)


if __name__ == "__main__":
    main()
