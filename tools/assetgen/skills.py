"""World sprites of the skill objects: black hole, three-cushion sphere, freeze field, sub-weapon glow,
third party, movable-area drawings and the beam's overheat glow."""

import math

from canvas import Canvas, bayer, hexc, ramp_pick, with_alpha
import draw as D
import palette as P

C = (0.5, 0.5)
BH = 48  # black-hole frame size; trigger radius about 18


def _blackhole(scale, spin, alpha=1.0):
    """Accretion swirl around a dark core; scale 0..1 of full size, spin in degrees."""
    c = Canvas(BH, BH)
    cx = cy = BH / 2.0
    R = 22 * scale
    if R < 1:
        c.set(int(cx), int(cy), P.VOID[4])
        return c
    for y in range(BH):
        for x in range(BH):
            dx, dy = x + 0.5 - cx, y + 0.5 - cy
            d = math.hypot(dx, dy)
            if d > R:
                continue
            a = math.degrees(math.atan2(dy, dx))
            t = d / R
            # two spiral arms winding inwards
            arm = math.cos(math.radians(2 * (a + spin) + 220 * t))
            v = (1 - t) * 0.55 + 0.35 * max(0.0, arm) * (1 - t * 0.6)
            if t > 0.85:
                v *= (1 - t) / 0.15
            col = ramp_pick(P.VOID, v + 0.12, x, y)
            c.set(x, y, with_alpha(col, int(255 * alpha * min(1.0, 0.35 + (1 - t) * 1.5))))
    core = R * 0.32
    c.disc(cx, cy, core + 1, P.VOID[5] if scale > 0.5 else P.VOID[4])
    c.disc(cx, cy, core, hexc("020006"))
    return c


def make_blackhole(book):
    opening = [_blackhole(s, 40 * i) for i, s in enumerate((0.15, 0.4, 0.7, 1.0))]
    body = [_blackhole(1.0, 160 + 45 * i) for i in range(4)]
    closing = [_blackhole(s, 340 + 40 * i) for i, s in enumerate((0.9, 0.65, 0.35, 0.1))]
    note = "black hole, %s frames, 0.0832 s each"
    book.add("blackhole_open", opening, C, fps=12, loop=0, note=note % "opening")
    book.add("blackhole_body", body, C, fps=12, loop=1, note=note % "body loop")
    book.add("blackhole_close", closing, C, fps=12, loop=0, note=note % "closing")

    # seven pulsing sub-effects: 0-2 inner arcs, 4-6 outer arcs, 3 the inward wave
    for k in (0, 1, 2, 4, 5, 6):
        c = Canvas(56, 56)
        inner = k < 3
        r0, r1 = (13, 15) if inner else (22, 24)
        base = (k % 4) * 40 + (0 if inner else 20)
        for j in range(3):
            a0 = base + j * 120
            c.ring(28, 28, r0, r1, with_alpha(P.VOID[5 if inner else 4], 210), arc=(a0, a0 + 55))
        book.add("blackhole_sub_%d" % k, c, C, note="black-hole pulse %d (%s arcs)" % (k, "inner" if inner else "outer"))
    frames = []
    for i in range(6):
        c = Canvas(56, 56)
        r = 27 - i * 3.2
        c.ring(28, 28, r - 1.5, r, with_alpha(P.VOID[4], 230 - i * 25))
        frames.append(c)
    book.add("blackhole_sub_3", frames, C, fps=12, loop=0, note="black-hole inward wave, restarted every 0.5 s")

    c = Canvas(5, 5)
    c.disc(2.5, 2.5, 2.4, P.VOID[4])
    c.set(1, 1, P.VOID[5])
    c.set(2, 2, P.VOID[5])
    book.add("blackhole_bubble", c, C, note="bubble drawn into the black hole")


def make_three_cushion(book):
    frames = []
    for f in range(4):
        c = Canvas(12, 12)
        D.shade_sphere(c, 6, 6, 5.5, P.GOLD, ambient=0.5, glint=False)
        # white band that rolls round the ball
        off = [-3, -1, 1, 3][f]
        for y in range(12):
            for x in range(12):
                if c.alpha(x, y) and abs((x - 6) + off * 0.5 - (y - 6) * 0.6) < 1.2:
                    c.set(x, y, P.WHITE if (x + y) % 3 else P.SILVER[4])
        c.set(3, 3, P.WHITE)
        c.outline(P.INK)
        frames.append(c)
    book.add("three_cushion", frames, C, fps=16, loop=1, note="three-cushion sphere (trigger radius about 5), flies along +y")
    frames = []
    for i in range(5):
        c = Canvas(21, 21)
        r = 3 + i * 2
        c.ring(10.5, 10.5, r - 1.4, r, with_alpha(P.GOLD[5 - min(i, 3)], 255 - i * 40))
        if i < 3:
            D.burst_lines(c, 10.5, 10.5, r + 1, r + 3, 6, P.WHITE, rot=i * 20)
            c.disc(10.5, 10.5, 3 - i, P.WHITE)
        frames.append(c)
    book.add("three_cushion_hit", frames, C, fps=20, loop=0, note="three-cushion hit flash")


def snowflake(c, cx, cy, R, col, rot=0):
    for k in range(6):
        a = math.radians(rot + k * 60)
        ex, ey = cx + R * math.cos(a), cy + R * math.sin(a)
        c.line(cx, cy, ex, ey, col)
        for s in (0.55,):
            bx, by = cx + R * s * math.cos(a), cy + R * s * math.sin(a)
            for da in (-50, 50):
                b = a + math.radians(da)
                c.line(bx, by, bx + R * 0.3 * math.cos(b), by + R * 0.3 * math.sin(b), col)


def make_freeze(book):
    frames = []
    for f in range(4):
        c = Canvas(32, 32)
        for y in range(32):
            for x in range(32):
                d = math.hypot(x + 0.5 - 16, y + 0.5 - 16)
                if d <= 15:
                    v = 0.25 + 0.5 * (d / 15) ** 3
                    col = ramp_pick(P.ICE, v, x, y)
                    c.set(x, y, with_alpha(col, int(70 + 110 * (d / 15) ** 2)))
        c.ring(16, 16, 13.6, 15, with_alpha(P.ICE[4], 230))
        snowflake(c, 16, 16, 9, with_alpha(P.WHITE, 220), rot=f * 15)
        for k in range(3):
            a = math.radians(f * 30 + k * 120 + 20)
            D.sparkle(c, int(16 + 11 * math.cos(a)), int(16 + 11 * math.sin(a)), 1, P.WHITE)
        frames.append(c)
    book.add("freeze_field", frames, C, fps=8, loop=1, note="freeze field (trigger radius about 14)")

    rng = book.rng("ice_fragment")
    shards = [(rng.uniform(0, 360), rng.uniform(0.7, 1.2), rng.choice((2, 3))) for _ in range(9)]
    frames = []
    for i in range(6):
        c = Canvas(40, 40)
        t = i / 5.0
        for a, sp, sz in shards:
            d = 4 + t * 15 * sp
            x, y = 20 + d * math.cos(math.radians(a)), 20 + d * math.sin(math.radians(a))
            spin = math.radians(a + 60 * i)
            tx, ty = x + (sz + 1) * math.cos(spin), y + (sz + 1) * math.sin(spin)
            alpha = int(255 * (1 - t * 0.6))
            c.thick_line(x, y, tx, ty, 0.8, with_alpha(P.ICE[4], alpha))
            c.set(int(x), int(y), with_alpha(P.WHITE, alpha))
        if i < 2:
            c.ring(20, 20, 8 + i * 5, 9.5 + i * 5, with_alpha(P.ICE[5], 200))
        frames.append(c)
    book.add("ice_fragment", frames, C, fps=15, loop=0, note="freeze field shattering into ice")


def make_subweapon_and_thirdparty(book):
    c = Canvas(64, 12)
    for y in range(12):
        d = abs(y + 0.5 - 6) / 6.0
        for x in range(64):
            end = min(x + 0.5, 63.5 - x) / 6.0
            a = (1 - d) ** 1.5 * min(1.0, end)
            v = 1 - d
            col = ramp_pick(P.CYAN, v + 0.15, x, y)
            a = math.floor(a * 5 + bayer(x, y)) / 5.0
            if a > 0:
                c.set(x, y, with_alpha(col, int(220 * a)))
    book.add("subweapon_glow", c, C, note="glow between two sub-weapon pieces, 64 long like the beam; y scale 0.3-0.6")

    frames = []
    for f in range(2):
        c = D.beam_strip(64, 10, P.GREEN, phase=f, wave=lambda x, ph: math.sin((x + ph * 6) * 0.5), edge_alpha=120)
        frames.append(c)
    book.add("thirdparty_beam", frames, C, fps=12, loop=1, note="third-party beam, 64 long; y scale 0.3-0.6")
    frames = []
    for f in range(2):
        c = Canvas(14, 14)
        c.glow(7, 7, 7, P.GREEN[4], strength=0.8 if f == 0 else 0.5)
        c.star(7, 7, 5.5, 2.2, 4, P.GREEN[4], rot=45 * f)
        c.disc(7, 7, 2, P.WHITE)
        frames.append(c)
    book.add("thirdparty_core", frames, C, fps=8, loop=1, note="third-party common end point")
    frames = []
    for f in range(2):
        c = Canvas(10, 10)
        c.glow(5, 5, 5, P.GREEN[3], strength=0.6)
        c.disc(5, 5, 2.6 - 0.6 * f, P.GREEN[5])
        c.ring(5, 5, 3.4, 4.4, P.GREEN[3])
        frames.append(c)
    book.add("thirdparty_node", frames, C, fps=8, loop=1, note="third-party orbiting end point")


def _quarter_ring(r_in, r_out, fill_a, edge_a, dashed=False):
    size = int(math.ceil(r_out)) + 1
    c = Canvas(size, size)
    for y in range(size):
        for x in range(size):
            # image row 0 is the top; the ring's centre is the bottom-left corner
            dx, dy = x + 0.5, size - (y + 0.5)
            d = math.hypot(dx, dy)
            if r_in <= d <= r_out:
                edge = d < r_in + 1 or d > r_out - 1
                if edge:
                    if dashed and int(math.degrees(math.atan2(dy, dx)) / 4) % 2:
                        continue
                    c.set(x, y, with_alpha(P.WHITE, edge_a))
                else:
                    c.set(x, y, with_alpha(P.WHITE, fill_a))
    return c


def make_area(book):
    book.add("area_quarter", _quarter_ring(48, 96, 36, 150), (0.0, 1.0),
             note="one quarter of the movable ring (48-96), centre at the bottom-left corner; four turned copies make the ring")
    book.add("area_expansion", _quarter_ring(96, 112, 60, 200, dashed=True), (0.0, 1.0),
             note="quarter of the expansion band (96-112), shown after the first expansion")


def make_overheat(book):
    frames = []
    for f in range(3):
        c = Canvas(16, 6)
        for y in range(6):
            d = abs(y + 0.5 - 3) / 3.0
            for x in range(16):
                flick = ((x * 5 + f * 7 + y * 3) % 9) / 9.0
                if d > 0.6:  # hot rim around the beam
                    col = P.EMBER[2] if flick < 0.45 else P.EMBER[3]
                    a = 230
                elif d > 0.3:
                    col = P.EMBER[3] if flick < 0.5 else P.EMBER[4]
                    a = 140
                else:  # the beam shows through the middle
                    col = P.EMBER[5]
                    a = 35
                c.set(x, y, with_alpha(col, a))
        frames.append(c)
    book.add("overheat_glow", frames, C, fps=25, loop=1,
             note="overheat glow, child of the beam; at scale (4, 2) it wraps the 64x6 beam")


def make(book):
    make_overheat(book)
    make_area(book)
    make_blackhole(book)
    make_three_cushion(book)
    make_freeze(book)
    make_subweapon_and_thirdparty(book)
