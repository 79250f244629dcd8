"""World sprites: backdrop, planet, meteorites, bonus meteorites, enemy laser (1 pixel = 1 world unit)."""

import math

from canvas import Canvas, bayer, hexc, mix, ramp_pick, with_alpha
from noise import ValueNoise, fractal
import draw as D
import palette as P

TOP, CENTER = (0.5, 0.0), (0.5, 0.5)


def make_background(book):
    name = "background"
    rng = book.rng(name)
    w, h = 320, 640
    c = Canvas(w, h)
    neb = [ValueNoise(rng, 96), ValueNoise(rng, 40), ValueNoise(rng, 18)]
    tint = ValueNoise(rng, 150)
    purple = [P.SPACE[1], hexc("1a1236"), hexc("2a1748"), hexc("3a1f5a")]
    blue = [P.SPACE[1], P.SPACE[2], P.SPACE[3], hexc("26386a")]
    for y in range(h):
        base = 0.15 + 0.55 * (y / (h - 1))  # a little lighter towards the bottom of the view
        for x in range(w):
            n = fractal(neb, x, y)
            cloud = max(0.0, (n - 0.48) * 2.6)
            v = base * 0.45 + cloud
            k = max(0.0, min(1.0, (tint(x, y) - 0.35) * 3.0))
            v = min(v, 1.0)
            f = v * 3
            i = min(int(f + bayer(x, y)), 3)
            c.set(x, y, mix(blue[i], purple[i], k))
    for _ in range(900):
        x, y = rng.randrange(w), rng.randrange(h)
        c.set(x, y, P.STAR[0] if rng.random() < 0.75 else P.STAR[1])
    for _ in range(60):
        x, y = rng.randrange(w), rng.randrange(h)
        c.set(x, y, P.STAR[2])
        for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
            c.blend(x + dx, y + dy, with_alpha(P.STAR[1], 90))
    for _ in range(10):
        x, y = rng.randrange(4, w - 4), rng.randrange(4, h - 4)
        # kept dim and small so they never pass for sparks or bonus sparkles in play
        D.sparkle(c, x, y, 2, P.STAR[0], core=P.STAR[1] if rng.random() < 0.5 else P.STAR[3])
    book.add(name, c, CENTER, note="space backdrop; drifts up and down by 51 units")


def make_clouds(book):
    for k in range(3):
        name = "cloud_%d" % k
        rng = book.rng(name)
        w, h = (72, 28) if k != 1 else (56, 24)
        c = Canvas(w, h)
        n1, n2 = ValueNoise(rng, 14), ValueNoise(rng, 6)
        ramp = [hexc("2a2f5c", 0), hexc("3a4888", 90), hexc("5566b0", 140), hexc("8a96d8", 180)]
        if k == 2:
            ramp = [hexc("3a2250", 0), hexc("553078", 90), hexc("7a469c", 140), hexc("aa7ac8", 180)]
        for y in range(h):
            for x in range(w):
                ex = (x + 0.5 - w / 2) / (w / 2)
                ey = (y + 0.5 - h / 2) / (h / 2)
                falloff = 1 - (ex * ex + ey * ey)
                if falloff <= 0:
                    continue
                v = falloff * (0.55 + 0.45 * fractal([n1, n2], x, y)) * 1.3 - 0.25
                if v > 0:
                    col = ramp_pick(ramp, v, x, y)
                    if col[3]:
                        c.set(x, y, col)
        book.add(name, c, CENTER, note="translucent space cloud drifting across the backdrop")


def make_ship_and_comet(book):
    frames = []
    for f in range(2):
        c = Canvas(18, 10)
        # hull pointing left (it flies towards -x)
        c.polygon([(1, 5), (6, 2), (14, 2), (15, 5), (14, 8), (6, 8)], P.SILVER[3])
        c.polygon([(6, 2), (14, 2), (15, 5), (6, 5)], P.SILVER[4])
        c.rect(5, 4, 3, 2, P.CYAN[3])
        c.set(5, 4, P.WHITE)
        c.rect(9, 1, 4, 1, P.SILVER[2])
        c.rect(9, 8, 4, 1, P.SILVER[2])
        flame = 2 + f
        for i in range(flame):
            c.set(15 + i, 4, P.EMBER[4 - min(i, 3)])
            c.set(15 + i, 5, P.EMBER[5 - min(i, 3)])
        c.outline(P.INK)
        frames.append(c)
    book.add("space_ship", frames, CENTER, fps=10, loop=1, note="small ship crossing the backdrop, flies left")

    frames = []
    rng = book.rng("comet")
    for f in range(2):
        c = Canvas(28, 11)
        for x in range(5, 28):
            t = (x - 5) / 22.0
            half = 3.5 * (1 - t) + 0.5
            for y in range(11):
                d = abs(y + 0.5 - 5.5)
                if d <= half:
                    v = (1 - t) * (1 - d / (half + 0.5))
                    col = ramp_pick(P.ICE, v + 0.15, x + f, y)
                    c.blend(x, y, with_alpha(col, int(255 * (1 - t * 0.8))))
        D.shade_sphere(c, 4.5, 5.5, 3.5, P.ICE, ambient=0.5)
        for _ in range(4):
            x = rng.randrange(8, 26)
            c.blend(x, rng.randrange(3, 8), with_alpha(P.WHITE, 200))
        frames.append(c)
    book.add("comet", frames, (0.16, 0.5), fps=8, loop=1, note="comet crossing the backdrop, head first to the left")


def _continents(rng, w, h, ramp, wrap=True):
    n1 = ValueNoise(rng, 12, wrap_x=w if wrap else None)
    n2 = ValueNoise(rng, 5, wrap_x=w if wrap else None)
    c = Canvas(w, h)
    for y in range(h):
        lat = abs((y + 0.5) / h - 0.5) * 2
        for x in range(w):
            v = fractal([n1, n2], x, y)
            if v > 0.52:
                k = (v - 0.52) * 3.2
                col = ramp_pick(ramp, 0.25 + k, x, y)
                if lat > 0.8:
                    col = hexc("e8f4ff")  # polar ice
                c.set(x, y, col)
            elif lat > 0.86:
                c.set(x, y, hexc("d6ecff"))
    return c


def _planet_shade(size, rim, night):
    c = Canvas(size, size)
    r = size / 2.0
    for y in range(size):
        for x in range(size):
            dx, dy = x + 0.5 - r, y + 0.5 - r
            d = math.hypot(dx, dy)
            if d > r:
                continue
            q = min(d / (r - 0.5), 0.999)
            nz = math.sqrt(1 - q * q)
            lit = dx / r * D.LIGHT[0] + dy / r * D.LIGHT[1] + nz * D.LIGHT[2]
            if lit < 0.25:
                a = min(200, int((0.25 - lit) * 420))
                a = int(a * (0.75 + 0.5 * bayer(x, y)))
                c.set(x, y, with_alpha(night, min(a, 210)))
            if d > r - 1.6 and lit > -0.1:
                c.blend(x, y, with_alpha(rim, 170))
    return c


def _planet(base_ramp, land_ramp, rng, rim):
    size = 40
    base = Canvas(size, size)
    D.shade_sphere(base, 20, 20, 19.5, base_ramp, ambient=0.45, glint=False)
    tile = _continents(rng, 64, 40, land_ramp)
    shade = _planet_shade(size, rim, hexc("050818"))
    full = base.copy()
    for y in range(size):
        for x in range(size):
            if base.alpha(x, y):
                # squeeze the strip towards the rim so the surface reads as a sphere
                dx = (x + 0.5 - 20) / 20.0
                u = math.asin(max(-1, min(1, dx))) / (math.pi / 2)
                sx = int((u * 20 + 20 + 12) % 64)
                col = tile.get(sx, y)
                if col[3]:
                    full.set(x, y, col)
    full.stamp(shade, 0, 0)
    return base, tile, shade, full


def make_planet(book):
    rng = book.rng("planet")
    base, tile, shade, full = _planet(P.PLANET, P.LAND, rng, hexc("a6e0ff"))
    book.add("planet", full, CENTER, note="the planet, complete picture (40 across)")
    book.add("planet_base", base, CENTER, note="planet ocean sphere, drawn under the scrolling surface tiles")
    book.add("planet_surface", tile, CENTER, note="seamless 64-wide surface tile; two side by side make the 128-unit strip")
    book.add("planet_shade", shade, CENTER, note="night side and rim light, drawn over the surface tiles")
    rng = book.rng("planet_speed")
    base, tile, shade, full = _planet([hexc(c) for c in ("2a0f0a", "4a1c10", "6e2e18", "964422", "c06a34", "e8a060")],
                                      P.DESERT, rng, hexc("ffcf9a"))
    book.add("planet_speed", full, CENTER, note="speed-mode planet, complete picture")
    book.add("planet_speed_surface", tile, CENTER, note="speed-mode surface tile (64 wide, seamless)")

    frames = []
    for f, (core, width, alpha) in enumerate(((1.0, 1.0, 255), (1.0, 1.0, 255), (0.8, 0.7, 200), (0.5, 0.4, 120))):
        c = Canvas(8, 100)
        for y in range(100):
            for x in range(8):
                d = abs(x + 0.5 - 4) / 4.0
                if d > width:
                    continue
                v = (1 - d / width) * core
                v += 0.12 * math.sin(y * 0.7 + f * 2)
                col = ramp_pick(P.TEAL, v + 0.2, x, y)
                a = alpha if d < width * 0.6 else alpha // 2
                fade = min(1.0, (100 - y) / 12.0) if y > 80 else 1.0  # fades out at the muzzle
                if y < 6:
                    fade = y / 6.0  # soft far end
                c.set(x, y, with_alpha(col, int(a * fade)))
        if f < 2:
            c.glow(4, 80, 5, P.TEAL[4], power=1.5)
        frames.append(c)
    book.add("planet_laser", frames, (0.5, 0.8), fps=16, loop=0,
             note="support-attack laser, points along +y, pivot at the planet centre 20 units above its base")


def make_meteorites(book):
    looks = [("s", 13, 5.6, 4, 2), ("m", 21, 9.2, 3, 3), ("l", 33, 14.8, 2, 5)]
    ramps = [P.ROCK, P.ROCK_COOL, P.ROCK_RED, P.ROCK]
    for size_key, px, radius, count, craters in looks:
        for i in range(count):
            name = "meteorite_%s_%d" % (size_key, i)
            rng = book.rng(name)
            c = Canvas(px, px)
            rf = D.lumpy_radius(rng, radius, amount=0.16 if size_key != "s" else 0.12)
            ramp = ramps[(i + len(size_key) + (1 if size_key == "l" else 0)) % len(ramps)]
            D.shade_rock(c, px / 2.0, px / 2.0, rf, ramp, rng, craters=craters)
            if size_key == "l":
                # glowing cracks mark the giants as the dangerous ones
                for _ in range(2):
                    a = rng.uniform(0, 2 * math.pi)
                    x, y = px / 2.0, px / 2.0
                    for _ in range(9):
                        a += rng.uniform(-0.7, 0.7)
                        nx, ny = x + math.cos(a) * 1.3, y + math.sin(a) * 1.3
                        if c.alpha(int(nx), int(ny)) == 0:
                            break
                        c.set(int(nx), int(ny), P.EMBER[3])
                        x, y = nx, ny
            c.outline(P.INK)
            kind = {"s": "small", "m": "middle", "l": "giant"}[size_key]
            book.add(name, c, CENTER, note="%s meteorite, look %d" % (kind, i))

    for name, w, h, ramp, length in (("homing_trail", 7, 14, P.EMBER, 13), ("strong_homing_trail", 9, 20, P.MAGENTA, 19)):
        frames = []
        for f in range(3):
            c = Canvas(w, h)
            for y in range(h):
                t = y / float(length)
                half = (w / 2.0) * (1 - t) * (0.9 + 0.1 * ((f + y) % 2))
                for x in range(w):
                    d = abs(x + 0.5 - w / 2.0)
                    if d <= half and t < 1:
                        v = (1 - t) * (1 - d / (half + 0.6)) + 0.15 * ((x + y + f) % 3 == 0)
                        col = ramp_pick(ramp, v + 0.1, x, y + f)
                        c.set(x, y, with_alpha(col, int(255 * (1 - t * 0.7))))
            frames.append(c)
        book.add(name, frames, TOP, fps=15, loop=1,
                 note="flame drawn behind a %s meteorite; pivot (top centre) on the meteorite centre, the flame runs along -y"
                 % ("homing" if name == "homing_trail" else "strong-homing"))

    back = Canvas(16, 4)
    back.rect(0, 0, 16, 4, P.INK)
    back.rect(1, 1, 14, 2, hexc("3a1016"))
    book.add("hpbar_back", back, CENTER, note="meteorite hit-point bar frame")
    fill = Canvas(14, 2)
    fill.rect(0, 0, 14, 1, hexc("7cf07a"))
    fill.rect(0, 1, 14, 1, hexc("36b04a"))
    book.add("hpbar_fill", fill, (0.0, 0.5), note="hit-point bar fill; pivot at its left end, scaled in x by hp/maxHp")


def _crystal_orb(ramp, glyph, f, rng):
    c = Canvas(15, 15)
    rf = D.lumpy_radius(rng, 6.2, amount=0.08)
    D.shade_rock(c, 7.5, 7.5, rf, ramp, rng, craters=0, grain=0.05, ambient=0.35)
    glyph(c)
    c.outline(P.INK)
    # rotating glint around the rim
    a = f * math.pi / 2 + 0.6
    gx, gy = int(7.5 + 6 * math.cos(a)), int(7.5 + 6 * math.sin(a))
    c.set(gx, gy, P.WHITE)
    D.sparkle(c, gx, gy, 1, P.WHITE)
    return c


def make_bonus(book):
    rng = book.rng("damageorite")

    def sword(c):
        # an upward arrow: more damage
        c.polygon([(7.5, 2.5), (11, 6.5), (9, 6.5), (9, 11.5), (6, 11.5), (6, 6.5), (4, 6.5)], P.GOLD[5])
        c.line(7, 4, 7, 10, P.GOLD[3])

    frames = [_crystal_orb(P.RED, sword, f, book.rng("damageorite_%d" % 0)) for f in range(4)]
    book.add("damageorite", frames, CENTER, fps=8, loop=1, note="damage bonus meteorite: touch it with a weapon end")

    def heart(c):
        c.disc(5.5, 6, 2.1, P.WHITE)
        c.disc(9.5, 6, 2.1, P.WHITE)
        c.polygon([(3.4, 6.5), (11.6, 6.5), (7.5, 11.2)], P.WHITE)
        c.set(5, 5, P.GREEN[5])

    frames = [_crystal_orb(P.GREEN, heart, f, book.rng("lifeorite_%d" % 0)) for f in range(4)]
    book.add("lifeorite", frames, CENTER, fps=8, loop=1, note="life bonus meteorite: let it reach the planet")


def make_enemy_laser(book):
    frames = []
    for f in range(2):
        c = Canvas(8, 8)
        for y in range(8):
            d = abs(y + 0.5 - 4) / 4.0
            for x in range(8):
                v = 1 - d + 0.1 * ((x + f) % 2)
                col = ramp_pick(P.MAGENTA if d > 0.45 else P.RED, v + 0.1, x, y)
                c.set(x, y, with_alpha(col, 255 if d < 0.75 else 140))
        frames.append(c)
    book.add("exotic_laser", frames, (0.0, 0.5), fps=20, loop=1,
             note="enemy laser body, repeated by its x scale; pivot at the firing end")

    frames = []
    for f in range(2):
        c = Canvas(17, 15)
        outer = P.RED[3] if f == 0 else P.RED[4]
        c.polygon([(8.5, 0.5), (16.5, 14.5), (0.5, 14.5)], outer)
        c.polygon([(8.5, 3.5), (14, 13), (3, 13)], hexc("2b0a12") if f == 0 else P.RED[1])
        c.rect(8, 6, 1, 4, P.WHITE)
        c.rect(8, 11, 1, 1, P.WHITE)
        frames.append(c)
    book.add("laser_warning", frames, CENTER, fps=8, loop=1,
             note="enemy laser warning sign, apex along +y (towards where the laser comes from)")

    frames = []
    for f in range(3):
        c = Canvas(13, 13)
        c.glow(6.5, 6.5, 6.5 - f, P.MAGENTA[4], power=1.2)
        D.burst_lines(c, 6.5, 6.5, 1.5, 5.5 - f, 4, P.WHITE, rot=f * 30 + 15)
        c.disc(6.5, 6.5, 1.6, P.WHITE)
        frames.append(c)
    book.add("laser_block_spark", frames, CENTER, fps=20, loop=1, note="spark where the weapon beam blocks the enemy laser")
