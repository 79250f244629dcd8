"""Minimal deterministic PNG writer (RGBA, 8 bit per channel)."""

import struct
import zlib


def _chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def _paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    return b if pb <= pc else c


def _filter_rows(raw, width, height, adaptive=True):
    """Pick, per row, the filter with the smallest sum of absolute values (the usual heuristic)."""
    stride = width * 4
    if not adaptive:
        return b"".join(b"\x00" + raw[y * stride:(y + 1) * stride] for y in range(height))
    out = bytearray()
    prev = bytes(stride)
    for y in range(height):
        row = raw[y * stride:(y + 1) * stride]
        candidates = []
        candidates.append((0, bytes(row)))
        sub = bytearray(stride)
        up = bytearray(stride)
        avg = bytearray(stride)
        pae = bytearray(stride)
        for i in range(stride):
            left = row[i - 4] if i >= 4 else 0
            above = prev[i]
            upleft = prev[i - 4] if i >= 4 else 0
            sub[i] = (row[i] - left) & 0xFF
            up[i] = (row[i] - above) & 0xFF
            avg[i] = (row[i] - ((left + above) >> 1)) & 0xFF
            pae[i] = (row[i] - _paeth(left, above, upleft)) & 0xFF
        candidates += [(1, bytes(sub)), (2, bytes(up)), (3, bytes(avg)), (4, bytes(pae))]

        def cost(item):
            return sum(b if b < 128 else 256 - b for b in item[1])

        best = min(candidates, key=cost)
        out.append(best[0])
        out += best[1]
        prev = row
    return bytes(out)


def encode_png(width, height, rgba, adaptive=True):
    """rgba: bytes-like of width*height*4 values. Returns the PNG file as bytes."""
    assert len(rgba) == width * height * 4
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    data = zlib.compress(_filter_rows(bytes(rgba), width, height, adaptive), 9)
    return b"\x89PNG\r\n\x1a\n" + _chunk(b"IHDR", header) + _chunk(b"IDAT", data) + _chunk(b"IEND", b"")


def write_png(path, width, height, rgba, adaptive=True):
    with open(path, "wb") as f:
        f.write(encode_png(width, height, rgba, adaptive))


def read_png_rgba(path):
    """Reads back the PNGs this module writes (RGBA 8 bit, non-interlaced). Used by the contact sheet."""
    with open(path, "rb") as f:
        blob = f.read()
    pos = 8
    width = height = 0
    idat = b""
    while pos < len(blob):
        length = struct.unpack(">I", blob[pos:pos + 4])[0]
        kind = blob[pos + 4:pos + 8]
        data = blob[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            width, height = struct.unpack(">II", data[:8])
        elif kind == b"IDAT":
            idat += data
    raw = zlib.decompress(idat)
    stride = width * 4
    out = bytearray(width * height * 4)
    prev = bytearray(stride)
    p = 0
    for y in range(height):
        ftype = raw[p]
        p += 1
        row = bytearray(raw[p:p + stride])
        p += stride
        for i in range(stride):
            left = row[i - 4] if i >= 4 else 0
            above = prev[i]
            upleft = prev[i - 4] if i >= 4 else 0
            if ftype == 1:
                row[i] = (row[i] + left) & 0xFF
            elif ftype == 2:
                row[i] = (row[i] + above) & 0xFF
            elif ftype == 3:
                row[i] = (row[i] + ((left + above) >> 1)) & 0xFF
            elif ftype == 4:
                row[i] = (row[i] + _paeth(left, above, upleft)) & 0xFF
        out[y * stride:(y + 1) * stride] = row
        prev = row
    return width, height, bytes(out)
