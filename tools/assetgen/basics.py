"""Engine helper sprites: a 1x1 white pixel and the placeholder shown for a missing sprite."""

from canvas import Canvas, hexc


def make(book):
    px = Canvas(1, 1, (255, 255, 255, 255))
    book.add("pixel", px, (0.5, 0.5), note="1x1 white; tinted and scaled for bars, dimmers and flashes")
    c = Canvas(16, 16)
    magenta, black = hexc("ff00ff"), hexc("000000")
    for y in range(16):
        for x in range(16):
            c.set(x, y, magenta if ((x // 4) + (y // 4)) % 2 == 0 else black)
    book.add("missing", c, (0.5, 0.5), note="placeholder the engine draws for a sprite it cannot load")
