#!/usr/bin/env python3
"""Draws the label set-up's pictures into data/pictures: the page outline's mark (1582), the four
layout pictures (1584 portrait, 1585 landscape, 1586 and 1587 the same turned by the printer) and
the program icon (1002). The layout pictures keep magenta at pixel (1, 1): the colour that is left
transparent when they are drawn."""

import os
import struct
import sys
import zlib

MASK = (255, 0, 255)
WHITE = (255, 255, 255)
BLACK = (0, 0, 0)
GREY = (128, 128, 128)
DARK = (64, 64, 64)
BLUE = (32, 64, 192)
RED = (200, 32, 32)


def png(path, pixels):
    height, width = len(pixels), len(pixels[0])
    raw = b"".join(b"\0" + bytes(c for px in row for c in px) for row in pixels)
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n")
        out.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)))
        out.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        out.write(chunk(b"IEND", b""))


def canvas(width, height, colour):
    return [[colour] * width for _ in range(height)]


def rect(pixels, x0, y0, x1, y1, colour):
    for y in range(y0, y1):
        for x in range(x0, x1):
            pixels[y][x] = colour


def turned(pixels):
    return [list(reversed(row)) for row in reversed(pixels)]


def layout(landscape):
    """A printer seen from the front with a label leaving it at the top; an arrow on the label shows
    which way its contents stand."""
    p = canvas(48, 48, MASK)
    rect(p, 6, 28, 42, 44, GREY)        # the printer
    rect(p, 8, 30, 40, 32, DARK)        # its slot
    rect(p, 12, 4, 36, 30, WHITE)       # the label coming out
    for x in (12, 35):
        rect(p, x, 4, x + 1, 30, BLACK)
    rect(p, 12, 4, 36, 5, BLACK)
    if landscape:                       # arrow to the right
        rect(p, 16, 16, 30, 18, BLUE)
        for i in range(5):
            rect(p, 26 + i, 12 + i, 27 + i, 22 - i, BLUE)
    else:                               # arrow upward
        rect(p, 23, 10, 25, 26, BLUE)
        for i in range(5):
            rect(p, 19 + i, 14 - i, 29 - i, 15 - i, BLUE)
    return p


def outline_mark():
    p = canvas(16, 16, MASK)
    rect(p, 3, 2, 13, 14, WHITE)
    rect(p, 3, 2, 13, 3, BLACK)
    rect(p, 3, 13, 13, 14, BLACK)
    rect(p, 3, 2, 4, 14, BLACK)
    rect(p, 12, 2, 13, 14, BLACK)
    rect(p, 5, 5, 11, 6, BLUE)
    rect(p, 5, 8, 9, 9, BLUE)
    return p


# The program's icon on a 32-pixel square: a label (blue edge) with a barcode and a red line. The
# rectangles, drawn in order, are also its scalable picture (tools/make-icons.py).
ICON_RECTANGLES = ([(4, 6, 28, 26, BLUE), (5, 7, 27, 25, WHITE)]
                   + [(x, 10, x + (2 if x % 2 else 1), 20, BLACK) for x in range(7, 25, 3)]
                   + [(7, 22, 25, 23, RED)])


def icon():
    p = canvas(32, 32, WHITE)
    for x0, y0, x1, y1, colour in ICON_RECTANGLES:
        rect(p, x0, y0, x1, y1, colour)
    return p


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "data", "pictures")
    os.makedirs(folder, exist_ok=True)
    portrait, landscape = layout(False), layout(True)
    for number, pixels in ((1582, outline_mark()), (1584, portrait), (1585, landscape), (1586, turned(portrait)),
                           (1587, turned(landscape)), (1002, icon())):
        png(os.path.join(folder, f"{number}.png"), pixels)


if __name__ == "__main__":
    main()
