"""Short effect animations (pooled objects that play once and hide)."""

import math

from canvas import Canvas, ramp_pick, with_alpha
import draw as D
import palette as P

C = (0.5, 0.5)


def hit_spark(book):
    frames = []
    for i in range(4):
        c = Canvas(9, 9)
        r = [4, 3.5, 2.5, 1.5][i]
        c.glow(4.5, 4.5, r + 1, P.CYAN[4], power=1.0)
        D.burst_lines(c, 4.5, 4.5, 0, r, 4, P.WHITE if i < 2 else P.CYAN[4], rot=45 * (i % 2))
        c.set(4, 4, P.WHITE)
        frames.append(c)
    book.add("hit_spark", frames, C, fps=30, loop=0, note="beam hit spark")


def critical(book):
    frames = []
    for i in range(5):
        c = Canvas(32, 32)
        half = [6, 14, 15, 15, 13][i]
        thick = [1.0, 2.0, 1.6, 1.0, 0.6][i]
        col = [P.WHITE, P.GOLD[5], P.GOLD[4], P.GOLD[3], P.EMBER[3]][i]
        c.thick_line(16 - half, 16, 16 + half, 16, thick, col)
        if i >= 1:
            c.line(16 - half + 2, 16, 16 + half - 2, 16, P.WHITE)
        if 1 <= i <= 3:
            for k in range(4):
                a = math.radians(20 + k * 95 + i * 12)
                d = 4 + i * 3
                D.sparkle(c, int(16 + d * math.cos(a)), int(16 + d * math.sin(a)), 1, P.GOLD[5])
        frames.append(c)
    book.add("critical_effect", frames, C, fps=24, loop=0, note="critical-hit slash, turned by 0/45/90/135 degrees")


def core_break(book):
    rng = book.rng("core_break")
    cracks = []
    for k in range(4):
        a = math.radians(k * 90 + rng.uniform(-20, 20))
        pts = [(20.0, 20.0)]
        for _ in range(6):
            a += rng.uniform(-0.5, 0.5)
            x, y = pts[-1]
            pts.append((x + 3 * math.cos(a), y + 3 * math.sin(a)))
        cracks.append(pts)
    frames = []
    for i in range(6):
        c = Canvas(40, 40)
        n = min(6, 2 + i * 2)
        col = [P.WHITE, P.RED[5], P.RED[4], P.RED[3], P.RED[2], P.RED[1]][i]
        if i < 3:
            c.glow(20, 20, 6 + i * 4, P.RED[4], power=1.3)
        for pts in cracks:
            for j in range(min(n, len(pts) - 1)):
                c.thick_line(pts[j][0], pts[j][1], pts[j + 1][0], pts[j + 1][1], 1.0 if i < 4 else 0.6, col)
        if i >= 3:
            c.ring(20, 20, 6 + (i - 3) * 5, 7.5 + (i - 3) * 5, with_alpha(P.RED[4], 200 - (i - 3) * 60))
        c.disc(20, 20, max(0.8, 3 - i * 0.5), P.WHITE)
        frames.append(c)
    book.add("core_break", frames, C, fps=20, loop=0, note="core break: the rock cracks open")


def explosion(book):
    rng = book.rng("explosion")
    puffs = [(rng.uniform(0, 360), rng.uniform(1, 4.5), rng.uniform(3.5, 5.5)) for _ in range(7)]
    frames = []
    for i in range(7):
        c = Canvas(32, 32)
        t = i / 6.0
        if i == 0:
            c.disc(16, 16, 6, P.FIRE[5])
            c.glow(16, 16, 11, P.FIRE[4], power=1.2)
        for a, d, r in puffs:
            dd = d * (0.6 + t * 1.6)
            x, y = 16 + dd * math.cos(math.radians(a)), 16 + dd * math.sin(math.radians(a))
            rr = r * (0.7 + t * 0.8) * (1 - max(0, t - 0.6) * 1.4)
            if rr <= 0.5:
                continue
            ramp = P.FIRE if t < 0.5 else [P.SMOKE[0], P.SMOKE[1], P.SMOKE[2], P.FIRE[2], P.FIRE[3]]
            for y2 in range(32):
                for x2 in range(32):
                    q = math.hypot(x2 + 0.5 - x, y2 + 0.5 - y) / rr
                    if q <= 1:
                        v = (1 - q) * (1.1 - t) + 0.15
                        col = ramp_pick(ramp, v, x2, y2)
                        c.set(x2, y2, with_alpha(col, int(255 * (1 - max(0, t - 0.5)))))
        frames.append(c)
    book.add("explosion", frames, C, fps=20, loop=0, note="meteorite explosion")


def fragments(book, name, ramp, count, size, fps, note):
    rng = book.rng(name)
    bits = [(rng.uniform(0, 360), rng.uniform(0.6, 1.2), rng.choice((2, 2, 3))) for _ in range(count)]
    frames = []
    half = size / 2.0
    for i in range(6):
        c = Canvas(size, size)
        t = i / 5.0
        for k, (a, sp, s) in enumerate(bits):
            d = 2 + t * (half - 3) * sp
            x = half + d * math.cos(math.radians(a))
            y = half + d * math.sin(math.radians(a)) + t * t * 3  # a little drop
            col = ramp[len(ramp) - 1 - (k % 3)]
            alpha = int(255 * (1 - t * 0.7))
            s2 = max(1, s - (1 if i >= 4 else 0))
            c.rect(int(x), int(y), s2, s2, with_alpha(col, alpha))
            c.set(int(x), int(y), with_alpha(ramp[-1], alpha))
        frames.append(c)
    book.add(name, frames, C, fps=fps, loop=0, note=note)


def big_bang(book):
    frames = []
    for i in range(8):
        c = Canvas(64, 64)
        t = i / 7.0
        r = 6 + t * 24
        if i < 5:
            c.glow(32, 32, r + 6, P.FIRE[4], power=1.1, strength=1.0 - t)
            D.soft_disc(c, 32, 32, r * (1 - t * 0.6), P.FIRE, power=0.8)
        c.ring(32, 32, r + 2, r + 4, with_alpha(P.FIRE[5] if i < 3 else P.FIRE[3], int(255 * (1 - t * 0.8))))
        if i < 4:
            D.burst_lines(c, 32, 32, r + 5, r + 9, 12, P.GOLD[5], rot=i * 7)
        if i == 0:
            c.disc(32, 32, 7, P.WHITE)
        frames.append(c)
    book.add("big_bang", frames, C, fps=16, loop=0, note="big-bang blast (trigger radius about 28)")


def shockwave(book):
    frames = []
    for i in range(6):
        c = Canvas(48, 48)
        r = 5 + i * 3.6
        a = int(255 * (1 - i / 7.0))
        c.ring(24, 24, r - 2.5, r, with_alpha(P.CYAN[4], a))
        c.ring(24, 24, r - 1, r, with_alpha(P.WHITE, a))
        if i < 2:
            c.disc(24, 24, 3 - i, P.WHITE)
        frames.append(c)
    book.add("shockwave", frames, C, fps=20, loop=0, note="shock wave ring (trigger radius about 20)")


def small_fx(book):
    frames = []
    for i in range(4):
        c = Canvas(7, 7)
        D.sparkle(c, 3, 3, [1, 3, 2, 1][i], P.GOLD[5])
        frames.append(c)
    book.add("bonus_sparkle", frames, C, fps=16, loop=0, note="sparkle trailing a bonus meteorite")

    frames = []
    for i in range(6):
        c = Canvas(32, 32)
        t = i / 5.0
        c.ring(16, 16, 4 + t * 11, 5.5 + t * 11, with_alpha(P.GOLD[5], int(255 * (1 - t))))
        c.ring(16, 16, 2 + t * 7, 3 + t * 7, with_alpha(P.WHITE, int(230 * (1 - t))))
        for k in range(5):
            a = math.radians(k * 72 + i * 15)
            d = 5 + t * 9
            D.sparkle(c, int(16 + d * math.cos(a)), int(16 + d * math.sin(a) - t * 4), 1, P.GOLD[5])
        frames.append(c)
    book.add("get_item", frames, C, fps=15, loop=0, note="bonus picked up")

    icon = Canvas(11, 10)
    heart(icon, P.RED)
    frames = []
    for i in range(6):
        c = Canvas(17, 16)
        t = i / 5.0
        gap = int(t * 4)
        for y in range(10):
            for x in range(11):
                col = icon.get(x, y)
                if col[3]:
                    left = x < 5 + (y % 2)
                    dx = -gap if left else gap
                    dy = int(t * t * 5)
                    c.set(3 + x + dx, 3 + y + dy, with_alpha(col, int(255 * (1 - t * 0.8))))
        frames.append(c)
    book.add("life_destroy", frames, C, fps=15, loop=0, note="a life icon breaking in two")

    frames = []
    for i in range(6):
        c = Canvas(32, 32)
        t = i / 5.0
        D.burst_lines(c, 16, 16, 3 + t * 8, 7 + t * 8, 8, with_alpha(P.GOLD[5], int(255 * (1 - t))), rot=i * 8)
        if i < 3:
            c.disc(16, 16, 3 - i, P.WHITE)
        frames.append(c)
    book.add("combo_bonus", frames, C, fps=18, loop=0, note="flash at a combo bonus")

    frames = []
    for i in range(6):
        c = Canvas(48, 48)
        t = i / 5.0
        for k in range(7):
            x = 6 + k * 6
            top = 44 - t * 40 - (k % 3) * 4
            c.line(x, 44, x, max(2, int(top)), with_alpha(P.CYAN[4] if k % 2 else P.GOLD[5], int(230 * (1 - t * 0.7))))
            c.set(x, max(2, int(top)), P.WHITE)
        c.ring(24, 40, 6 + t * 16, 7.5 + t * 16, with_alpha(P.CYAN[5], int(255 * (1 - t))))
        frames.append(c)
    book.add("levelup_burst", frames, C, fps=12, loop=0, note="level-up flourish")


def heart(c, ramp, ox=0, oy=0, outline=True):
    shape = [
        ".##...##...",
        "####.####..",
        "#########..",
        "#########..",
        ".#######...",
        "..#####....",
        "...###.....",
        "....#......",
    ]
    for y, row in enumerate(shape):
        for x, ch in enumerate(row):
            if ch == "#":
                v = 0.85 - 0.07 * y + (0.15 if (x < 3 and y < 3) else 0)
                c.set(ox + x + 1, oy + y + 1, ramp_pick(ramp, v, x, y, dither=False))
    c.set(ox + 2, oy + 2, P.WHITE)
    if outline:
        c.outline(P.INK)


def make(book):
    hit_spark(book)
    critical(book)
    core_break(book)
    explosion(book)
    fragments(book, "fragments", P.ROCK, 10, 32, 15, "meteorite fragments flying apart")
    fragments(book, "item_fragment", [P.GOLD[5], P.GREEN[4], P.RED[4], P.WHITE], 10, 24, 15,
              "bonus meteorite shattered by the beam")
    big_bang(book)
    shockwave(book)
    small_fx(book)
