"""Smooth value noise on a seeded lattice, optionally wrapping horizontally for seamless tiles."""

import math


class ValueNoise:
    def __init__(self, rng, cell, wrap_x=None):
        self.rng = rng
        self.cell = float(cell)
        self.wrap = None if wrap_x is None else max(1, int(round(wrap_x / cell)))
        self.table = {}

    def _v(self, i, j):
        if self.wrap:
            i %= self.wrap
        key = (i, j)
        if key not in self.table:
            self.table[key] = self.rng.random()
        return self.table[key]

    def __call__(self, x, y):
        fx, fy = x / self.cell, y / self.cell
        i, j = int(math.floor(fx)), int(math.floor(fy))
        tx, ty = fx - i, fy - j
        sx, sy = tx * tx * (3 - 2 * tx), ty * ty * (3 - 2 * ty)
        a = self._v(i, j) + (self._v(i + 1, j) - self._v(i, j)) * sx
        b = self._v(i, j + 1) + (self._v(i + 1, j + 1) - self._v(i, j + 1)) * sx
        return a + (b - a) * sy


def fractal(noises, x, y):
    total, weight, w = 0.0, 0.0, 1.0
    for n in noises:
        total += n(x, y) * w
        weight += w
        w *= 0.5
    return total / weight
