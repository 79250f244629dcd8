"""The shop's items: 12 weapon-end looks, 12 beam effects, and the matching sub-weapon pieces.

Weapon ends are 24x24 (trigger radius 12). Beams are 64x6, horizontal, centred, so a beam scaled
by length/64 spans the two ends."""

import colorsys
import math

from canvas import Canvas, with_alpha
import draw as D
import palette as P

WEAPON_NAMES = ["core", "ember", "leaf", "nova", "prism", "plasma", "eye", "bloom", "gear", "moon", "void", "sun"]
BEAM_NAMES = ["classic", "crimson", "emerald", "violet", "gold", "spark", "rainbow", "pink", "frost", "flame",
              "shadow", "prism"]


def _rot_pts(pts, cx, cy, deg):
    a = math.radians(deg)
    ca, sa = math.cos(a), math.sin(a)
    return [(cx + x * ca - y * sa, cy + x * sa + y * ca) for x, y in pts]


def _w_core(c, cx, cy, R, f):
    c.glow(cx, cy, R, P.CYAN[3], power=2.0, strength=0.6)
    for k in range(4):
        a0 = f * 22.5 + k * 90
        c.ring(cx, cy, R * 0.72, R * 0.86, P.CYAN[4], arc=(a0, a0 + 50))
    D.shade_sphere(c, cx, cy, R * 0.5, P.CYAN, ambient=0.45)


def _w_ember(c, cx, cy, R, f):
    c.glow(cx, cy, R, P.FIRE[3], strength=0.5)
    D.shade_sphere(c, cx, cy, R * 0.52, P.FIRE, ambient=0.5)
    for k in range(3):
        a = math.radians(f * 30 + k * 120)
        c.disc(cx + R * 0.78 * math.cos(a), cy + R * 0.78 * math.sin(a), max(1.0, R * 0.14), P.EMBER[4])


def _w_leaf(c, cx, cy, R, f):
    c.glow(cx, cy, R, P.GREEN[3], strength=0.5)
    pts = _rot_pts([(0, -R * 0.85), (R * 0.5, 0), (0, R * 0.85), (-R * 0.5, 0)], cx, cy, f * 22.5)
    c.polygon(pts, P.GREEN[3])
    pts2 = _rot_pts([(0, -R * 0.55), (R * 0.25, 0), (0, R * 0.1), (-R * 0.25, 0)], cx, cy, f * 22.5)
    c.polygon(pts2, P.GREEN[5])
    c.disc(cx, cy, max(1.0, R * 0.16), P.WHITE)


def _w_nova(c, cx, cy, R, f):
    c.glow(cx, cy, R, P.VOID[4], strength=0.6)
    c.star(cx, cy, R * 0.9, R * 0.4, 5, P.VOID[4], rot=-90 + f * 18)
    c.star(cx, cy, R * 0.55, R * 0.25, 5, P.VOID[5], rot=-90 + f * 18)
    c.disc(cx, cy, max(1.0, R * 0.15), P.WHITE)


def _w_prism(c, cx, cy, R, f):
    c.glow(cx, cy, R * (0.9 + 0.1 * (f % 2)), P.GOLD[4], strength=0.55)
    hexa = [(R * 0.75 * math.cos(math.radians(60 * k + 30)), R * 0.75 * math.sin(math.radians(60 * k + 30))) for k in range(6)]
    c.polygon(_rot_pts(hexa, cx, cy, 0), P.GOLD[3])
    inner = [(x * 0.6, y * 0.6) for x, y in hexa]
    c.polygon(_rot_pts(inner, cx, cy, 0), P.GOLD[5] if f % 2 == 0 else P.GOLD[4])
    c.disc(cx, cy, max(1.0, R * 0.16), P.WHITE)


def _w_plasma(c, cx, cy, R, f):
    c.glow(cx, cy, R, P.ICE[3], strength=0.7)
    tri = [(R * 0.85 * math.cos(math.radians(120 * k - 90)), R * 0.85 * math.sin(math.radians(120 * k - 90))) for k in range(3)]
    pts = _rot_pts(tri, cx, cy, f * 30)
    for i in range(3):
        c.line(pts[i][0], pts[i][1], pts[(i + 1) % 3][0], pts[(i + 1) % 3][1], P.ICE[4])
    for p in pts:
        c.disc(p[0], p[1], max(1.0, R * 0.13), P.WHITE)
    D.shade_sphere(c, cx, cy, R * 0.35, P.ICE, ambient=0.6)


def _w_eye(c, cx, cy, R, f):
    open_ = [1.0, 1.0, 0.5, 0.12][f]
    pts = []
    for k in range(24):
        a = 2 * math.pi * k / 24
        pts.append((cx + R * 0.9 * math.cos(a), cy + R * 0.5 * open_ * math.sin(a)))
    c.polygon(pts, P.SILVER[5])
    if open_ > 0.3:
        c.disc(cx, cy, R * 0.38 * min(1, open_ * 1.4), P.CYAN[2])
        c.disc(cx, cy, R * 0.18, P.INK)
        c.set(int(cx - R * 0.15), int(cy - R * 0.15), P.WHITE)
    c.outline(P.CYAN[1])


def _w_bloom(c, cx, cy, R, f):
    for k in range(6):
        a = math.radians(f * 15 + k * 60)
        c.disc(cx + R * 0.52 * math.cos(a), cy + R * 0.52 * math.sin(a), R * 0.34, P.MAGENTA[4])
    for k in range(6):
        a = math.radians(f * 15 + k * 60)
        c.disc(cx + R * 0.55 * math.cos(a), cy + R * 0.55 * math.sin(a), R * 0.16, P.MAGENTA[5])
    c.disc(cx, cy, R * 0.3, P.GOLD[4])
    c.outline(P.MAGENTA[1])


def _w_gear(c, cx, cy, R, f):
    pts = []
    teeth = 8
    for k in range(teeth * 4):
        a = math.radians(f * 11.25 + k * 360.0 / (teeth * 4))
        r = R * (0.9 if (k % 4) in (0, 1) else 0.68)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    c.polygon(pts, P.SILVER[3])
    c.disc(cx, cy, R * 0.5, P.SILVER[4])
    c.disc(cx, cy, R * 0.25, P.CYAN[3])
    c.outline(P.SILVER[1])


def _w_moon(c, cx, cy, R, f):
    c.glow(cx, cy, R, P.ICE[4], strength=0.35)
    D.shade_sphere(c, cx, cy, R * 0.7, P.SILVER, ambient=0.6, glint=False)
    cut = Canvas(c.w, c.h)
    cut.disc(cx + R * 0.35, cy - R * 0.2, R * 0.6, P.WHITE)
    for y in range(c.h):
        for x in range(c.w):
            if cut.alpha(x, y) and (x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2 <= (R * 0.7) ** 2:
                c.set(x, y, P.CLEAR)
    for k, (sx, sy) in enumerate(((0.55, -0.55), (0.7, 0.3), (0.2, 0.7))):
        if (k + f) % 2 == 0:
            D.sparkle(c, int(cx + sx * R), int(cy + sy * R), 1, P.GOLD[5])


def _w_void(c, cx, cy, R, f):
    c.glow(cx, cy, R, P.VOID[3], strength=0.8)
    c.ring(cx, cy, R * 0.55, R * 0.75, P.VOID[4])
    c.disc(cx, cy, R * 0.55, P.VOID[0])
    for k in range(4):
        a = math.radians(f * 25 + k * 90)
        c.set(int(cx + R * 0.9 * math.cos(a)), int(cy + R * 0.9 * math.sin(a)), P.VOID[5])
    c.set(int(cx), int(cy), P.VOID[4])


def _w_sun(c, cx, cy, R, f):
    c.glow(cx, cy, R, P.GOLD[4], strength=0.7)
    D.burst_lines(c, cx, cy, R * 0.5, R * 0.95, 8, P.GOLD[4], rot=f * 11.25)
    D.shade_sphere(c, cx, cy, R * 0.48, P.GOLD, ambient=0.6)
    c.disc(cx - R * 0.1, cy - R * 0.1, R * 0.18, P.GOLD[5])


WEAPON_DRAW = [_w_core, _w_ember, _w_leaf, _w_nova, _w_prism, _w_plasma, _w_eye, _w_bloom, _w_gear, _w_moon,
               _w_void, _w_sun]


def weapon_frame(i, size, f):
    c = Canvas(size, size)
    WEAPON_DRAW[i](c, size / 2.0, size / 2.0, size / 2.0 - 1.5, f)
    return c


def _beam(i, f, rng):
    w, h = 64, 6
    if i == 6:  # rainbow: hue runs along the beam
        c = Canvas(w, h)
        for y in range(h):
            d = abs(y + 0.5 - h / 2) / (h / 2)
            for x in range(w):
                hue = ((x + f * 4) % 32) / 32.0
                r, g, b = colorsys.hsv_to_rgb(hue, 0.75 - 0.5 * (1 - d), 1.0)
                c.set(x, y, (int(r * 255), int(g * 255), int(b * 255), 255 if d < 0.7 else 160))
        return c
    if i == 11:  # prism: coloured bands sliding along
        c = Canvas(w, h)
        bands = [P.CYAN[4], P.MAGENTA[4], P.GOLD[4], P.GREEN[4]]
        for y in range(h):
            d = abs(y + 0.5 - h / 2) / (h / 2)
            for x in range(w):
                col = bands[((x + f * 2) // 4 + (1 if y < h / 2 else 0)) % 4]
                if d < 0.4:
                    col = P.WHITE
                c.set(x, y, with_alpha(col, 255 if d < 0.7 else 170))
        return c
    ramps = {0: P.CYAN, 1: P.RED, 2: P.GREEN, 3: P.VOID, 4: P.GOLD, 5: P.ICE, 7: P.MAGENTA, 8: P.ICE, 9: P.FIRE,
             10: P.VOID}
    ramp = ramps[i]
    if i == 10:
        ramp = [P.VOID[0], P.VOID[1], P.VOID[2], P.VOID[1], P.SILVER[4], P.WHITE]

    def wave(x, ph):
        if i == 3:
            return math.sin((x + ph * 4) * 0.6)
        if i == 9:
            return math.sin((x - ph * 5) * 0.9) * 0.8 + (0.6 if (x * 7 + ph * 3) % 11 < 2 else 0)
        return math.sin((x - ph * 4) * 0.4) * 0.6
    c = D.beam_strip(w, h, ramp, phase=f, wave=wave, sparkle_every=(8 if i in (4, 7) else 0), rng=rng)
    if i == 5:  # electric zigzag core
        y = 2
        for x in range(w):
            if (x + f * 3) % 5 == 0:
                y = 1 + rng.randrange(4)
            c.set(x, y, P.WHITE)
    return c


def make(book):
    for i, nm in enumerate(WEAPON_NAMES):
        frames = [weapon_frame(i, 24, f) for f in range(4)]
        book.add("weapon_%d" % i, frames, (0.5, 0.5), fps=8, loop=1, note="weapon end look %d (%s)" % (i, nm))
    for i, nm in enumerate(WEAPON_NAMES):
        book.add("subweapon_piece_%d" % i, weapon_frame(i, 16, 0), (0.5, 0.5),
                 note="sub-weapon piece matching weapon %d" % i)
    for i, nm in enumerate(BEAM_NAMES):
        rng = book.rng("beam_%d" % i)
        frames = [_beam(i, f, rng) for f in range(4)]
        book.add("beam_%d" % i, frames, (0.5, 0.5), fps=12, loop=1, note="beam effect %d (%s), 64 long" % (i, nm))
