"""Shared drawing recipes: shaded rocks and spheres, sparkles, bursts, beams."""

import math

from canvas import Canvas, ramp_pick, with_alpha
import palette as P

LIGHT = (-0.55, -0.62, 0.56)  # from the upper left, towards the viewer (image y grows downwards)
_ln = math.sqrt(sum(v * v for v in LIGHT))
LIGHT = tuple(v / _ln for v in LIGHT)


def lumpy_radius(rng, base, lumps=5, amount=0.14):
    """A radius function of the angle with a few smooth bumps: an irregular rock outline."""
    terms = [(rng.randint(2, 2 + lumps), rng.uniform(0, 2 * math.pi), rng.uniform(0.3, 1.0)) for _ in range(3)]
    norm = sum(t[2] for t in terms)

    def r(angle):
        v = sum(a * math.sin(k * angle + ph) for k, ph, a in terms) / norm
        return base * (1 + amount * v)

    return r


def shade_rock(c, cx, cy, radius_fn, ramp, rng, craters=3, grain=0.10, ambient=0.18):
    """Fills an irregular shaded rock; returns the list of craters drawn."""
    crater_list = []
    rmax = max(radius_fn(a * math.pi / 16) for a in range(32))
    for _ in range(craters):
        ang = rng.uniform(0, 2 * math.pi)
        dist = rng.uniform(0.1, 0.6) * rmax
        cr = rng.uniform(0.16, 0.3) * rmax
        crater_list.append((cx + dist * math.cos(ang), cy + dist * math.sin(ang), cr))
    noise = {}
    for y in range(c.h):
        for x in range(c.w):
            dx, dy = x + 0.5 - cx, y + 0.5 - cy
            d = math.hypot(dx, dy)
            r = radius_fn(math.atan2(dy, dx))
            if d > r:
                continue
            q = min(d / r, 0.999)
            nz = math.sqrt(1 - q * q)
            nx, ny = dx / r, dy / r
            v = ambient + (1 - ambient) * max(0.0, nx * LIGHT[0] + ny * LIGHT[1] + nz * LIGHT[2])
            for (kx, ky, kr) in crater_list:
                ex, ey = x + 0.5 - kx, y + 0.5 - ky
                e = math.hypot(ex, ey)
                if e < kr:
                    # bowl: the wall facing the light is lit, the one behind falls into shadow
                    facing = -(ex * LIGHT[0] + ey * LIGHT[1]) / max(kr, 1e-6)
                    v = v * 0.72 - facing * 0.22
                elif e < kr + 1.0:
                    v += 0.08  # raised rim
            key = (x // 2, y // 2)
            if key not in noise:
                noise[key] = rng.uniform(-grain, grain)
            v += noise[key]
            c.set(x, y, ramp_pick(ramp, v, x, y))
    return crater_list


def shade_sphere(c, cx, cy, r, ramp, ambient=0.2, dither=True, glint=True):
    for y in range(c.h):
        for x in range(c.w):
            dx, dy = x + 0.5 - cx, y + 0.5 - cy
            d = math.hypot(dx, dy)
            if d > r:
                continue
            q = min(d / r, 0.999)
            nz = math.sqrt(1 - q * q)
            v = ambient + (1 - ambient) * max(0.0, dx / r * LIGHT[0] + dy / r * LIGHT[1] + nz * LIGHT[2])
            c.set(x, y, ramp_pick(ramp, v, x, y, dither))
    if glint and r >= 3:
        c.set(int(cx - r * 0.4), int(cy - r * 0.45), ramp[-1])


def sparkle(c, x, y, size, color, core=P.WHITE):
    """Four-point twinkle."""
    for i in range(1, size + 1):
        a = 255 if i < size else 150
        for dx, dy in ((i, 0), (-i, 0), (0, i), (0, -i)):
            c.blend(x + dx, y + dy, with_alpha(color, a))
    c.set(x, y, core)


def burst_lines(c, cx, cy, r0, r1, count, color, rot=0.0, width=0):
    for i in range(count):
        a = math.radians(rot + i * 360.0 / count)
        x0, y0 = cx + r0 * math.cos(a), cy + r0 * math.sin(a)
        x1, y1 = cx + r1 * math.cos(a), cy + r1 * math.sin(a)
        if width:
            c.thick_line(x0, y0, x1, y1, width, color)
        else:
            c.line(x0, y0, x1, y1, color)


def soft_disc(c, cx, cy, r, ramp, power=1.0):
    """Disc bright in the middle and dark at the rim (fireballs, glows), dithered between ramp steps."""
    for y in range(c.h):
        for x in range(c.w):
            d = math.hypot(x + 0.5 - cx, y + 0.5 - cy)
            if d <= r:
                v = (1 - d / r) ** power
                c.set(x, y, ramp_pick(ramp, v, x, y))


def beam_strip(w, h, ramp, core_rows=1, phase=0.0, wave=None, sparkle_every=0, rng=None, edge_alpha=170):
    """A horizontal beam of w x h pixels: bright core, coloured body, translucent edge.

    wave(x, phase) may return an offset in [-1, 1] that shifts the brightness along the beam."""
    c = Canvas(w, h)
    mid = (h - 1) / 2.0
    for y in range(h):
        dist = abs(y - mid) / max(mid, 0.5)  # 0 at centre, 1 at edge
        for x in range(w):
            v = 1.0 - dist * 0.85
            if wave is not None:
                v += 0.22 * wave(x, phase)
            col = ramp_pick(ramp, v, x, y)
            a = 255 if dist < 0.7 else edge_alpha
            c.set(x, y, with_alpha(col, a))
    # keep the ends soft so a scaled beam has no hard square caps
    for y in range(h):
        for x in (0, w - 1):
            p = c.get(x, y)
            c.set(x, y, with_alpha(p, p[3] // 2))
    if sparkle_every and rng is not None:
        for x in range(int(phase * sparkle_every) % sparkle_every, w, sparkle_every):
            c.set(x, int(mid + rng.choice((-1, 0, 1))), P.WHITE)
    return c
