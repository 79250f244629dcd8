"""Packs every sprite frame into a few large pictures, so the game draws sprites that share one in a
single batch. Each frame is copied with a one-pixel border that repeats its edge pixels, so scaled
drawing never picks up a neighbour's colours."""

import os

from png import write_png

PAGE_WIDTH = 1024
MAX_PAGE_HEIGHT = 2048
PAD = 1


def _shelves(items):
    """items: (key, w, h), tallest first. Yields pages of [(key, x, y)] and their heights."""
    pages = []
    page, x, y, shelf = [], 0, 0, 0
    for key, w, h in items:
        cw, ch = w + 2 * PAD, h + 2 * PAD
        assert cw <= PAGE_WIDTH and ch <= MAX_PAGE_HEIGHT, "frame too large for the atlas: %s" % (key,)
        if x + cw > PAGE_WIDTH:
            x, y, shelf = 0, y + shelf, 0
        if y + ch > MAX_PAGE_HEIGHT:
            pages.append((page, y))
            page, x, y, shelf = [], 0, 0, 0
        page.append((key, x + PAD, y + PAD))
        x += cw
        shelf = max(shelf, ch)
    if page:
        pages.append((page, y + shelf))
    return pages


def _copy(page, pw, frame, px, py):
    for sy in range(-PAD, frame.h + PAD):
        ry = min(max(sy, 0), frame.h - 1)
        row = frame.data[ry * frame.w * 4:(ry + 1) * frame.w * 4]
        left, right = row[0:4], row[-4:]
        line = bytes(left) * PAD + bytes(row) + bytes(right) * PAD
        i = ((py + sy) * pw + px - PAD) * 4
        page[i:i + len(line)] = line


def write_atlas(book, folder):
    """Writes atlas_N.png and atlas.txt (one line per frame: name frame page x y w h opaque)."""
    frames = {}
    items = []
    for s in book.sprites:
        for i, f in enumerate(s.frames):
            frames[(s.name, i)] = f
            items.append(((s.name, i), f.w, f.h))
    # Tallest first, then widest, then by name: the same packing on every run.
    items.sort(key=lambda it: (-it[2], -it[1], it[0]))
    lines = []
    for n, (placed, height) in enumerate(_shelves(items)):
        height = max(4, (height + 3) // 4 * 4)
        data = bytearray(PAGE_WIDTH * height * 4)
        for key, x, y in placed:
            f = frames[key]
            _copy(data, PAGE_WIDTH, f, x, y)
            opaque = all(f.data[k] == 255 for k in range(3, len(f.data), 4))
            lines.append("%s %d %d %d %d %d %d %d" % (key[0], key[1], n, x, y, f.w, f.h, 1 if opaque else 0))
        write_png(os.path.join(folder, "atlas_%d.png" % n), PAGE_WIDTH, height, data)
    lines.sort()
    with open(os.path.join(folder, "atlas.txt"), "w", newline="\n") as out:
        out.write("# name frame page x y width height opaque (pixels, y down from the page's top)\n")
        out.write("\n".join(lines) + "\n")
