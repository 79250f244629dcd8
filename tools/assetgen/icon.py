"""The desktop icon: the planet inside its ring, a beam across it between two weapon ends and a
meteorite coming in, on a rounded square of deep space. Drawn once at 64 pixels in the game's
pixel-art style, then scaled up by whole steps (crisp) or down by averaging (for 16 and 32)."""

import math
import os

from book import SpriteBook
from canvas import Canvas, with_alpha
from png import write_png
import palette as P
import world

SIZES = (16, 32, 48, 64, 128, 256)


def _rounded_square(c, radius, colour_at):
    for y in range(c.h):
        for x in range(c.w):
            dx = max(radius - x - 0.5, x + 0.5 - (c.w - radius), 0)
            dy = max(radius - y - 0.5, y + 0.5 - (c.h - radius), 0)
            if dx * dx + dy * dy <= radius * radius:
                c.set(x, y, colour_at(x, y))


def _master():
    c = Canvas(64, 64)
    rng = SpriteBook.rng("icon")

    def space(x, y):
        t = (x + y) / 126.0
        return P.SPACE[1] if t < 0.35 else P.SPACE[2] if t < 0.7 else P.SPACE[3]
    _rounded_square(c, 12, space)
    for _ in range(22):
        x, y = rng.randrange(4, 60), rng.randrange(4, 60)
        c.set(x, y, P.STAR[rng.randrange(len(P.STAR))])

    book = SpriteBook()
    world.make_planet(book)
    planet = next(s for s in book.sprites if s.name == "planet").frames[0]
    c.ring(32, 33, 25, 26.2, with_alpha(P.CYAN[2], 150), blend=True)
    c.stamp(planet, 32 - planet.w // 2, 33 - planet.h // 2)

    # The meteorite, upper right, with its trail.
    for i in range(6, 0, -1):  # the trail points away from the planet, the way it came
        c.disc(49 + i * 1.5, 15 - i * 1.5, 3.0 - i * 0.35, with_alpha(P.EMBER[3], 230 - i * 30), blend=True)
    c.disc(49, 15, 3.2, P.ROCK[4])
    c.disc(48, 14, 1.6, P.ROCK[6])

    # The beam between the two weapon ends, crossing in front of the planet.
    ends = ((8, 22), (56, 40))
    c.thick_line(*ends[0], *ends[1], 2.2, with_alpha(P.CYAN[3], 160), blend=True)
    c.thick_line(*ends[0], *ends[1], 0.9, P.CYAN[5])
    for x, y in ends:
        c.glow(x, y, 6, P.CYAN[4], power=1.6)
        c.disc(x, y, 2.6, P.CYAN[3])
        c.disc(x, y, 1.2, P.WHITE)
    return c


def _scaled_down(src, size):
    """Area average with premultiplied alpha, so transparent edges do not darken."""
    k = src.w // size
    out = Canvas(size, size)
    for y in range(size):
        for x in range(size):
            r = g = b = a = 0
            for yy in range(y * k, y * k + k):
                for xx in range(x * k, x * k + k):
                    p = src.get(xx, yy)
                    r += p[0] * p[3]
                    g += p[1] * p[3]
                    b += p[2] * p[3]
                    a += p[3]
            if a:
                out.set(x, y, (r // a, g // a, b // a, a // (k * k)))
    return out


def write(folder, app_id):
    """Writes folder/<size>x<size>/apps/<app_id>.png for every size, as the hicolor theme lays out."""
    master = _master()
    written = []
    for size in SIZES:
        if size % master.w == 0:
            img = master.scaled(size // master.w)
        else:  # up by whole steps until the size divides it, then averaged down (48 = 192 / 4)
            img = _scaled_down(master.scaled(size // math.gcd(size, master.w)), size)
        path = os.path.join(folder, "%dx%d" % (size, size), "apps", app_id + ".png")
        os.makedirs(os.path.dirname(path), exist_ok=True)
        write_png(path, img.w, img.h, img.data)
        written.append(path)
    return written


WEB_SIZES = (192, 512)


def write_web(folder):
    """Writes folder/icon-<size>.png for the web page's manifest, the same picture scaled up by whole steps."""
    master = _master()
    os.makedirs(folder, exist_ok=True)
    written = []
    for size in WEB_SIZES:
        img = master.scaled(size // master.w)
        path = os.path.join(folder, "icon-%d.png" % size)
        write_png(path, img.w, img.h, img.data)
        written.append(path)
    return written
