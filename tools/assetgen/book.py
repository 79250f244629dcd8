"""Collects the sprites the makers draw and writes them with their manifest."""

import os
import random
import zlib

from atlas import write_atlas
from png import write_png


class Sprite:
    def __init__(self, name, frames, pivot, fps, loop, note):
        self.name = name
        self.frames = frames
        self.pivot = pivot
        self.fps = fps
        self.loop = loop
        self.note = note

    @property
    def size(self):
        return self.frames[0].w, self.frames[0].h

    def files(self):
        if len(self.frames) == 1:
            return [self.name + ".png"]
        return ["%s_%d.png" % (self.name, i) for i in range(len(self.frames))]


class SpriteBook:
    def __init__(self):
        self.sprites = []
        self._names = set()

    @staticmethod
    def rng(name):
        """A random stream of its own per sprite, so changing one sprite leaves the others as they were."""
        return random.Random(zlib.crc32(name.encode("utf-8")) ^ 0x5EED)

    def add(self, name, frames, pivot=(0.5, 0.5), fps=0, loop=0, note=""):
        """pivot: (x from the left, y from the top) in 0..1 of the frame, as the image is drawn."""
        if not isinstance(frames, (list, tuple)):
            frames = [frames]
        assert name not in self._names, "duplicate sprite " + name
        w, h = frames[0].w, frames[0].h
        assert all(f.w == w and f.h == h for f in frames), "frame sizes differ in " + name
        assert (len(frames) > 1) == (fps > 0), "animated sprites need fps, stills must have 0: " + name
        self._names.add(name)
        self.sprites.append(Sprite(name, list(frames), pivot, fps, loop, note))

    def write(self, folder):
        os.makedirs(folder, exist_ok=True)
        wanted = set(["manifest.txt", "atlas.txt"])
        for s in self.sprites:
            for f, fname in zip(s.frames, s.files()):
                write_png(os.path.join(folder, fname), f.w, f.h, f.data)
                wanted.add(fname)
        # drop files of sprites that no longer exist so the folder matches the manifest
        for fname in sorted(os.listdir(folder)):
            if fname.endswith(".png") and fname not in wanted and not fname.startswith("atlas_"):
                os.remove(os.path.join(folder, fname))
        lines = []
        for s in self.sprites:
            w, h = s.size
            # the makers give pivots in image terms (y from the top); the engine reads them from the bottom
            lines.append("%s %d %d %d %s %s %s %d" % (
                s.name, len(s.frames), w, h, _num(s.pivot[0]), _num(1.0 - s.pivot[1]), _num(s.fps), s.loop))
        with open(os.path.join(folder, "manifest.txt"), "w", newline="\n") as f:
            f.write("\n".join(lines) + "\n")
        for fname in os.listdir(folder):
            if fname.startswith("atlas_") and fname.endswith(".png"):
                os.remove(os.path.join(folder, fname))
        write_atlas(self, folder)


def _num(v):
    s = ("%.4f" % v).rstrip("0").rstrip(".")
    return s if s not in ("", "-0") else "0"
