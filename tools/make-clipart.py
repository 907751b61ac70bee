#!/usr/bin/env python3
"""Draws the clip-art gallery shipped in data/clipart: small black-on-white PNG pictures of handling
marks and shapes, and writes their catalogue pondrel.def. Run from the repository's top folder."""

import math
import os
import struct
import zlib

SIZE = 96
SAMPLES = 4  # per pixel and axis, for smooth edges


def write_png(path, inside):
    """A grey picture of SIZE x SIZE: black where inside(x, y) holds (x, y from 0 to 1), else white."""
    rows = bytearray()
    for py in range(SIZE):
        rows.append(0)  # no filter
        for px in range(SIZE):
            hits = 0
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    x = (px + (sx + 0.5) / SAMPLES) / SIZE
                    y = (py + (sy + 0.5) / SAMPLES) / SIZE
                    hits += inside(x, y)
            rows.append(255 - 255 * hits // (SAMPLES * SAMPLES))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 0, 0, 0, 0)
    with open(path, "wb") as png:
        png.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(rows), 9))
                  + chunk(b"IEND", b""))


def in_polygon(points, x, y):
    inside = False
    for (x1, y1), (x2, y2) in zip(points, points[1:] + points[:1]):
        if (y1 > y) != (y2 > y) and x < x1 + (y - y1) * (x2 - x1) / (y2 - y1):
            inside = not inside
    return inside


def in_circle(cx, cy, r, x, y):
    return (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def in_box(x1, y1, x2, y2, x, y):
    return x1 <= x <= x2 and y1 <= y <= y2


def arrow(cx):
    return [(cx, 0.12), (cx + 0.17, 0.36), (cx + 0.06, 0.36), (cx + 0.06, 0.72), (cx - 0.06, 0.72),
            (cx - 0.06, 0.36), (cx - 0.17, 0.36)]


def this_way_up(x, y):
    return in_polygon(arrow(0.3), x, y) or in_polygon(arrow(0.7), x, y) or in_box(0.1, 0.8, 0.9, 0.86, x, y)


def keep_dry(x, y):
    canopy = in_circle(0.5, 0.5, 0.36, x, y) and y <= 0.5 and not (
        y > 0.42 and any(in_circle(cx, 0.5, 0.085, x, y) for cx in (0.3, 0.5, 0.7)))
    handle = in_box(0.475, 0.45, 0.525, 0.8, x, y)
    hook = in_circle(0.43, 0.8, 0.075, x, y) and not in_circle(0.43, 0.8, 0.025, x, y) and y >= 0.8
    drops = any(in_circle(cx, cy, 0.035, x, y) for cx, cy in ((0.2, 0.08), (0.5, 0.05), (0.8, 0.08)))
    return canopy or handle or hook or drops


def fragile(x, y):
    bowl = in_polygon([(0.28, 0.1), (0.72, 0.1), (0.58, 0.45), (0.42, 0.45)], x, y)
    crack = in_polygon([(0.46, 0.1), (0.54, 0.1), (0.47, 0.22), (0.56, 0.3), (0.5, 0.3), (0.41, 0.21)], x, y)
    stem = in_box(0.47, 0.45, 0.53, 0.8, x, y)
    foot = in_box(0.3, 0.8, 0.7, 0.87, x, y)
    return (bowl and not crack) or stem or foot


def circle(x, y):
    return in_circle(0.5, 0.5, 0.4, x, y)


def star(x, y):
    points = []
    for i in range(10):
        r = 0.42 if i % 2 == 0 else 0.17
        a = -math.pi / 2 + i * math.pi / 5
        points.append((0.5 + r * math.cos(a), 0.53 + r * math.sin(a)))
    return in_polygon(points, x, y)


def heart(x, y):
    u, v = (x - 0.5) / 0.4, (0.45 - y) / 0.4
    return (u * u + v * v - 1) ** 3 - u * u * v ** 3 <= 0


PICTURES = {
    "handling": {"this-way-up": this_way_up, "keep-dry": keep_dry, "fragile": fragile},
    "shapes": {"circle": circle, "star": star, "heart": heart},
}

CATALOGUE = """[GROUP0]
Name=Clip art
nSubGroups=2
SubGroups=1,2
[GROUP1]
Name=Handling marks
NameGER=Handhabungszeichen
Location=handling
[GROUP2]
Name=Shapes
NameGER=Formen
Location=shapes
"""

if __name__ == "__main__":
    root = os.path.join("data", "clipart")
    for folder, drawings in PICTURES.items():
        os.makedirs(os.path.join(root, folder), exist_ok=True)
        for name, inside in drawings.items():
            write_png(os.path.join(root, folder, name + ".png"), inside)
    with open(os.path.join(root, "pondrel.def"), "w", newline="\r\n") as catalogue:
        catalogue.write(CATALOGUE)
