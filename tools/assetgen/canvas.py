"""RGBA pixel canvas with the few drawing operations the sprite makers need."""

import math

BAYER4 = [
    [0, 8, 2, 10],
    [12, 4, 14, 6],
    [3, 11, 1, 9],
    [15, 7, 13, 5],
]


def bayer(x, y):
    """Ordered-dither threshold in (0, 1)."""
    return (BAYER4[y & 3][x & 3] + 0.5) / 16.0


def hexc(code, a=255):
    code = code.lstrip("#")
    return (int(code[0:2], 16), int(code[2:4], 16), int(code[4:6], 16), a)


def with_alpha(c, a):
    return (c[0], c[1], c[2], max(0, min(255, int(a))))


def mix(c1, c2, t):
    t = max(0.0, min(1.0, t))
    return tuple(int(round(c1[i] + (c2[i] - c1[i]) * t)) for i in range(4))


def ramp_pick(ramp, v, x, y, dither=True):
    """Picks a colour from a dark-to-light ramp for a value in [0, 1], ordered-dithered between steps."""
    v = max(0.0, min(1.0, v))
    f = v * (len(ramp) - 1)
    i = int(math.floor(f))
    if i >= len(ramp) - 1:
        return ramp[-1]
    frac = f - i
    if dither:
        return ramp[i + 1] if frac > bayer(x, y) else ramp[i]
    return ramp[i + 1] if frac >= 0.5 else ramp[i]


class Canvas:
    def __init__(self, w, h, fill=(0, 0, 0, 0)):
        self.w = w
        self.h = h
        self.data = bytearray(bytes(fill) * (w * h))

    # --- pixels -------------------------------------------------------------
    def inside(self, x, y):
        return 0 <= x < self.w and 0 <= y < self.h

    def get(self, x, y):
        if not self.inside(x, y):
            return (0, 0, 0, 0)
        i = (y * self.w + x) * 4
        d = self.data
        return (d[i], d[i + 1], d[i + 2], d[i + 3])

    def set(self, x, y, c):
        if not self.inside(x, y):
            return
        i = (y * self.w + x) * 4
        self.data[i:i + 4] = bytes((c[0], c[1], c[2], c[3] if len(c) > 3 else 255))

    def blend(self, x, y, c):
        """Source-over compositing of one pixel."""
        if not self.inside(x, y):
            return
        sa = (c[3] if len(c) > 3 else 255) / 255.0
        if sa <= 0:
            return
        i = (y * self.w + x) * 4
        d = self.data
        da = d[i + 3] / 255.0
        oa = sa + da * (1 - sa)
        if oa <= 0:
            return
        for k in range(3):
            d[i + k] = int(round((c[k] * sa + d[i + k] * da * (1 - sa)) / oa))
        d[i + 3] = int(round(oa * 255))

    def add(self, x, y, c, amount=1.0):
        """Additive light: brightens colour and raises alpha (for glows drawn over transparency)."""
        if not self.inside(x, y):
            return
        i = (y * self.w + x) * 4
        d = self.data
        a = (c[3] if len(c) > 3 else 255) / 255.0 * amount
        da = d[i + 3] / 255.0
        for k in range(3):
            base = d[i + k] * da
            d[i + k] = min(255, int(round((base + c[k] * a) / max(da + a * (1 - da), 1e-6))))
        d[i + 3] = min(255, int(round((da + a * (1 - da)) * 255)))

    def alpha(self, x, y):
        return self.get(x, y)[3]

    # --- shapes -------------------------------------------------------------
    def rect(self, x, y, w, h, c, blend=False):
        for yy in range(y, y + h):
            for xx in range(x, x + w):
                (self.blend if blend else self.set)(xx, yy, c)

    def rect_outline(self, x, y, w, h, c):
        for xx in range(x, x + w):
            self.set(xx, y, c)
            self.set(xx, y + h - 1, c)
        for yy in range(y, y + h):
            self.set(x, yy, c)
            self.set(x + w - 1, yy, c)

    def disc(self, cx, cy, r, c, blend=False):
        x0, x1 = int(math.floor(cx - r - 1)), int(math.ceil(cx + r + 1))
        y0, y1 = int(math.floor(cy - r - 1)), int(math.ceil(cy + r + 1))
        rr = r * r
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                dx, dy = x + 0.5 - cx, y + 0.5 - cy
                if dx * dx + dy * dy <= rr:
                    (self.blend if blend else self.set)(x, y, c)

    def ring(self, cx, cy, r_in, r_out, c, blend=False, arc=None):
        """Annulus between r_in and r_out; arc=(a0, a1) in degrees limits it to an angular range."""
        x0, x1 = int(math.floor(cx - r_out - 1)), int(math.ceil(cx + r_out + 1))
        y0, y1 = int(math.floor(cy - r_out - 1)), int(math.ceil(cy + r_out + 1))
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                dx, dy = x + 0.5 - cx, y + 0.5 - cy
                d = math.hypot(dx, dy)
                if r_in <= d <= r_out:
                    if arc is not None:
                        ang = math.degrees(math.atan2(-dy, dx)) % 360
                        a0, a1 = arc[0] % 360, arc[1] % 360
                        ok = (a0 <= ang <= a1) if a0 <= a1 else (ang >= a0 or ang <= a1)
                        if not ok:
                            continue
                    (self.blend if blend else self.set)(x, y, c)

    def line(self, x0, y0, x1, y1, c, blend=False):
        x0, y0, x1, y1 = int(round(x0)), int(round(y0)), int(round(x1)), int(round(y1))
        dx, dy = abs(x1 - x0), -abs(y1 - y0)
        sx = 1 if x0 < x1 else -1
        sy = 1 if y0 < y1 else -1
        err = dx + dy
        while True:
            (self.blend if blend else self.set)(x0, y0, c)
            if x0 == x1 and y0 == y1:
                break
            e2 = 2 * err
            if e2 >= dy:
                err += dy
                x0 += sx
            if e2 <= dx:
                err += dx
                y0 += sy

    def thick_line(self, x0, y0, x1, y1, r, c, blend=False):
        n = max(1, int(math.hypot(x1 - x0, y1 - y0) * 2))
        done = set()
        for i in range(n + 1):
            t = i / n
            cx, cy = x0 + (x1 - x0) * t, y0 + (y1 - y0) * t
            xa, xb = int(math.floor(cx - r - 1)), int(math.ceil(cx + r + 1))
            ya, yb = int(math.floor(cy - r - 1)), int(math.ceil(cy + r + 1))
            for y in range(ya, yb + 1):
                for x in range(xa, xb + 1):
                    if (x, y) in done:
                        continue
                    if (x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2 <= r * r:
                        done.add((x, y))
                        (self.blend if blend else self.set)(x, y, c)

    def polygon(self, pts, c, blend=False):
        """Scanline fill sampled at pixel centres."""
        ys = [p[1] for p in pts]
        for y in range(int(math.floor(min(ys))), int(math.ceil(max(ys))) + 1):
            sy = y + 0.5
            xs = []
            n = len(pts)
            for i in range(n):
                (ax, ay), (bx, by) = pts[i], pts[(i + 1) % n]
                if (ay <= sy < by) or (by <= sy < ay):
                    xs.append(ax + (sy - ay) * (bx - ax) / (by - ay))
            xs.sort()
            for k in range(0, len(xs) - 1, 2):
                for x in range(int(math.ceil(xs[k] - 0.5)), int(math.floor(xs[k + 1] - 0.5)) + 1):
                    (self.blend if blend else self.set)(x, y, c)

    def star(self, cx, cy, r_out, r_in, points, c, rot=-90, blend=False):
        pts = []
        for i in range(points * 2):
            r = r_out if i % 2 == 0 else r_in
            a = math.radians(rot + i * 180.0 / points)
            pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
        self.polygon(pts, c, blend)

    def glow(self, cx, cy, r, c, power=2.0, strength=1.0):
        """Soft radial light, quantised to a few alpha steps so it stays pixel-art."""
        x0, x1 = int(math.floor(cx - r)), int(math.ceil(cx + r))
        y0, y1 = int(math.floor(cy - r)), int(math.ceil(cy + r))
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                d = math.hypot(x + 0.5 - cx, y + 0.5 - cy) / r
                if d < 1:
                    v = (1 - d) ** power * strength
                    v = math.floor(v * 5 + bayer(x, y)) / 5.0
                    if v > 0:
                        self.add(x, y, c, min(1.0, v))

    # --- whole-image operations ---------------------------------------------
    def outline(self, c, threshold=100, diagonal=False):
        """Paints c on transparent pixels that touch an opaque one."""
        marks = []
        nbrs = [(1, 0), (-1, 0), (0, 1), (0, -1)]
        if diagonal:
            nbrs += [(1, 1), (1, -1), (-1, 1), (-1, -1)]
        for y in range(self.h):
            for x in range(self.w):
                if self.alpha(x, y) >= threshold:
                    continue
                for dx, dy in nbrs:
                    if self.alpha(x + dx, y + dy) >= threshold:
                        marks.append((x, y))
                        break
        for x, y in marks:
            self.set(x, y, c)

    def stamp(self, other, dx, dy):
        for y in range(other.h):
            for x in range(other.w):
                c = other.get(x, y)
                if c[3]:
                    self.blend(x + dx, y + dy, c)

    def copy(self):
        c = Canvas(self.w, self.h)
        c.data = bytearray(self.data)
        return c

    def map(self, fn):
        for y in range(self.h):
            for x in range(self.w):
                c = self.get(x, y)
                if c[3]:
                    self.set(x, y, fn(x, y, c))

    def fade(self, k):
        self.map(lambda x, y, c: (c[0], c[1], c[2], int(c[3] * k)))

    def rotated(self, degrees):
        """Nearest-neighbour rotation about the centre, same size (pixels that leave are lost)."""
        out = Canvas(self.w, self.h)
        a = math.radians(degrees)
        ca, sa = math.cos(a), math.sin(a)
        cx, cy = self.w / 2.0, self.h / 2.0
        for y in range(self.h):
            for x in range(self.w):
                dx, dy = x + 0.5 - cx, y + 0.5 - cy
                sx = ca * dx + sa * dy + cx
                sy = -sa * dx + ca * dy + cy
                ix, iy = int(math.floor(sx)), int(math.floor(sy))
                if self.inside(ix, iy):
                    c = self.get(ix, iy)
                    if c[3]:
                        out.set(x, y, c)
        return out

    def flipped_x(self):
        out = Canvas(self.w, self.h)
        for y in range(self.h):
            for x in range(self.w):
                out.set(self.w - 1 - x, y, self.get(x, y))
        return out

    def scaled(self, k):
        out = Canvas(self.w * k, self.h * k)
        for y in range(self.h):
            for x in range(self.w):
                c = self.get(x, y)
                if c[3]:
                    out.rect(x * k, y * k, k, k, c)
        return out

    def opaque_bounds(self):
        xs, ys = [], []
        for y in range(self.h):
            for x in range(self.w):
                if self.alpha(x, y):
                    xs.append(x)
                    ys.append(y)
        if not xs:
            return None
        return min(xs), min(ys), max(xs), max(ys)
