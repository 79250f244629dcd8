#!/usr/bin/python3
"""Cuts a font down to the characters the game's own texts use, for the page's first frame; the
page loads the whole font later (names in the rankings may use any character).

The characters: every one in the text tables (all languages), every non-ASCII one in the game's
sources (symbols drawn from code), printable ASCII and the Latin letters of Latin-1 and Latin
Extended-A. A character outside them shows as the font's empty box until the whole font is in."""

import argparse
import logging
import os
import sys

from fontTools import subset

SOURCE_FOLDERS = ["src/game", "src/scenes", "src/app", "src/engine"]
ALWAYS = set(range(0x20, 0x7F)) | set(range(0xA0, 0x180)) | {0xFFFD}


def characters(root, tables):
    found = set(ALWAYS)
    for table in tables:
        with open(table, encoding="utf-8") as f:
            found.update(ord(c) for c in f.read())
    for folder in SOURCE_FOLDERS:
        for base, _, names in os.walk(os.path.join(root, folder)):
            for name in names:
                if name.endswith((".cpp", ".h")):
                    with open(os.path.join(base, name), encoding="utf-8", errors="replace") as f:
                        found.update(ord(c) for c in f.read() if ord(c) > 0x7F)
    return sorted(c for c in found if c >= 0x20)


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--root", required=True, help="the source tree")
    ap.add_argument("--table", action="append", required=True, help="a text table (CSV, UTF-8)")
    ap.add_argument("--font", required=True)
    ap.add_argument("--out", required=True)
    args = ap.parse_args()
    logging.getLogger("fontTools").setLevel(logging.ERROR)
    wanted = characters(args.root, args.table)
    options = subset.Options()
    options.notdef_outline = True  # a missing character shows as a box, not as nothing
    options.layout_features = ["*"]
    options.name_IDs = ["*"]
    options.name_languages = ["*"]
    options.glyph_names = False
    options.hinting = False
    options.prune_unicode_ranges = False  # this font sets a range bit the checker does not know
    font = subset.load_font(args.font, options)
    sub = subset.Subsetter(options)
    sub.populate(unicodes=wanted)
    sub.subset(font)
    tmp = args.out + ".tmp"
    subset.save_font(font, tmp, options)
    os.replace(tmp, args.out)
    print("web: %s: %d characters, %d bytes (from %d)" % (os.path.basename(args.out), len(wanted),
          os.path.getsize(args.out), os.path.getsize(args.font)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
