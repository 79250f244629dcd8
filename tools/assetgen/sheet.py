"""Contact sheet of every sprite (all frames, scaled up) for looking the art over; never committed."""

from canvas import Canvas, hexc
from png import write_png

# 3x5 label glyphs, rows top to bottom, '#' set
_G = {
    "a": ".#.#.####.##.#.", "b": "##.#.###.#.###.", "c": ".###..#..#...##", "d": "##.#.##.##.###.",
    "e": "####..##.#..###", "f": "####..##.#..#..", "g": ".###..#.##.#.##", "h": "#.##.####.##.#.",
    "i": "###.#..#..#.###", "j": "..#..#..##.#.#.", "k": "#.##.###.#.##.#", "l": "#..#..#..#..###",
    "m": "#.#####.##.##.#", "n": "##.#.##.##.##.#", "o": ".#.#.##.##.#.#.", "p": "##.#.###.#..#..",
    "q": ".#.#.##.##.#.##", "r": "##.#.###.#.##.#", "s": ".###...#...###.", "t": "###.#..#..#..#.",
    "u": "#.##.##.##.#.#.", "v": "#.##.##.##.#.#.", "w": "#.##.##.######.", "x": "#.##.#.#.#.##.#",
    "y": "#.##.#.#..#..#.", "z": "###..#.#.#..###", "0": "####.##.##.####", "1": ".#.##..#..#.###",
    "2": "###..#####..###", "3": "###..#.##..####", "4": "#.##.####..#..#", "5": "####..###..####",
    "6": "####..####.####", "7": "###..#..#..#..#", "8": "####.#####.####", "9": "####.####..####",
    "_": "............###", " ": "...............",
}


def _label(c, x, y, text, color):
    for ch in text.lower():
        g = _G.get(ch, _G[" "])
        for i, cell in enumerate(g):
            if cell == "#":
                c.set(x + i % 3, y + i // 3, color)
        x += 4


def _composite(c, bg):
    a = c[3] / 255.0
    return bytes(int(round(c[k] * a + bg[k] * (1 - a))) for k in range(3)) + b"\xff"


def write_contact_sheet(book, path, scale=4, width=1400, page_height=1500):
    """Writes path, or path_1.png, path_2.png ... when the sprites need more than one page."""
    bg_a, bg_b = hexc("2a2d3a"), hexc("343848")
    cells = []
    for s in book.sprites:
        fw, fh = s.size
        for i, f in enumerate(s.frames):
            label = s.name if len(s.frames) == 1 else "%s %d" % (s.name, i)
            cw = max(fw * scale, len(label) * 4) + 8
            cells.append((label, f, cw, fh * scale + 14))
    rows, row, x = [], [], 0
    for cell in cells:
        if x + cell[2] > width and row:
            rows.append(row)
            row, x = [], 0
        row.append(cell)
        x += cell[2]
    if row:
        rows.append(row)
    pages, page, h = [], [], 0
    for r in rows:
        rh = max(c[3] for c in r)
        if h + rh > page_height and page:
            pages.append(page)
            page, h = [], 0
        page.append(r)
        h += rh
    if page:
        pages.append(page)
    written = []
    for n, page in enumerate(pages):
        height = sum(max(c[3] for c in r) for r in page) + 4
        out = Canvas(width, height, (20, 22, 30, 255))
        stride = width * 4
        y = 2
        for r in page:
            x = 2
            for label, f, cw, ch in r:
                for sy in range(f.h):
                    for sx in range(f.w):
                        bx, by = sx * scale, sy * scale
                        bg = bg_a if ((bx // 8) + (by // 8)) % 2 else bg_b
                        px = _composite(f.get(sx, sy), bg) * scale
                        for k in range(scale):
                            i = (y + 8 + by + k) * stride + (x + bx) * 4
                            out.data[i:i + 4 * scale] = px
                _label(out, x, y + 1, label, hexc("e0e6ff"))
                x += cw
            y += max(c[3] for c in r)
        name = path if len(pages) == 1 else path.replace(".png", "_%d.png" % (n + 1))
        write_png(name, out.w, out.h, out.data, adaptive=False)
        written.append(name)
    return written
