#!/usr/bin/env python3
"""Writes data/system/rfid-tag.wmf: the general RFID tag picture the design view stretches over a
label whose tag type has no picture of its own. A placeable Windows metafile of 1000 x 600 units at
1000 units per inch: the tag's outline, three antenna turns and the chip.

Usage: tools/make-rfid-tag-wmf.py [output path]
"""
import pathlib
import struct
import sys

WIDTH, HEIGHT, UNITS_PER_INCH = 1000, 600, 1000


def record(function, *params):
    """One record: its size in 16-bit words, the function number and the parameters."""
    return struct.pack("<IH", 3 + len(params), function) + struct.pack("<%dH" % len(params), *(p & 0xFFFF for p in params))


def colorref(red, green, blue):
    return (green << 8) | red, blue


def pen(width, red, green, blue):
    return record(0x02FA, 0, width, 0, *colorref(red, green, blue))  # CREATEPENINDIRECT, solid


def brush(style, red=0, green=0, blue=0):
    return record(0x02FC, style, *colorref(red, green, blue), 0)  # CREATEBRUSHINDIRECT


def select(index):
    return record(0x012D, index)  # SELECTOBJECT


def rectangle(left, top, right, bottom):
    return record(0x041B, bottom, right, top, left)


def round_rect(left, top, right, bottom, corner):
    return record(0x061C, corner, corner, bottom, right, top, left)


def records():
    body = [
        record(0x020B, 0, 0),  # SETWINDOWORG
        record(0x020C, HEIGHT, WIDTH),  # SETWINDOWEXT
        pen(12, 128, 128, 128), select(0),  # object 0: the outline's pen
        brush(1), select(1),  # object 1: no fill
        round_rect(10, 10, WIDTH - 10, HEIGHT - 10, 120),
        pen(10, 64, 64, 64), select(2),  # object 2: the antenna's pen
    ]
    for turn in range(3):
        inset = 80 + turn * 40
        body.append(rectangle(inset, inset, WIDTH - inset, HEIGHT - inset))
    body += [brush(0, 0, 0, 0), select(3)]  # object 3: the chip's fill
    body.append(rectangle(WIDTH // 2 - 60, HEIGHT // 2 - 40, WIDTH // 2 + 60, HEIGHT // 2 + 40))
    body.append(record(0x0000))  # EOF
    return body, 4


def metafile():
    body, objects = records()
    data = b"".join(body)
    largest = max(len(r) for r in body) // 2
    header = struct.pack("<HHHIHIH", 1, 9, 0x0300, (18 + len(data)) // 2, objects, largest, 0)
    placeable = struct.pack("<IHhhhhHI", 0x9AC6CDD7, 0, 0, 0, WIDTH, HEIGHT, UNITS_PER_INCH, 0)
    checksum = 0
    for (word,) in struct.iter_unpack("<H", placeable[:20]):
        checksum ^= word
    return placeable + struct.pack("<H", checksum) + header + data


def main():
    root = pathlib.Path(__file__).resolve().parent.parent
    target = pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else root / "data" / "system" / "rfid-tag.wmf"
    target.write_bytes(metafile())


if __name__ == "__main__":
    main()
