#!/usr/bin/env python3
"""Draws the program's own small images once; the PNGs are committed beside this script."""
import struct
import zlib
from pathlib import Path


def png(path, width, height, pixel):
    rows = b''
    for y in range(height):
        rows += b'\x00' + b''.join(bytes(pixel(x, y)) for x in range(width))

    def chunk(kind, data):
        body = kind + data
        return struct.pack('>I', len(data)) + body + struct.pack('>I', zlib.crc32(body) & 0xffffffff)

    data = b'\x89PNG\r\n\x1a\n'
    data += chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, 8, 6, 0, 0, 0))
    data += chunk(b'IDAT', zlib.compress(rows, 9))
    data += chunk(b'IEND', b'')
    Path(path).write_bytes(data)


def logo(x, y, size=64):
    # A rounded blue tile with three rising orange bars: the terminal's mark.
    r = 12
    cx = min(max(x, r), size - 1 - r)
    cy = min(max(y, r), size - 1 - r)
    if (x - cx) ** 2 + (y - cy) ** 2 > r * r:
        return (0, 0, 0, 0)
    bars = [(14, 24, 40), (28, 38, 28), (42, 52, 14)]
    for left, right, top in bars:
        if left <= x < right and top <= y < 52:
            return (255, 160, 40, 255)
    shade = 90 + (y * 60) // size
    return (20, 60, shade + 80, 255)


def locked(x, y, width=154, height=50):
    # A dark translucent pill with a padlock in its middle: shown over a panel whose
    # trading is locked; a press on it asks for the unlock.
    r = 12
    cx = min(max(x, r), width - 1 - r)
    cy = min(max(y, r), height - 1 - r)
    if (x - cx) ** 2 + (y - cy) ** 2 > r * r:
        return (0, 0, 0, 0)
    mid = width // 2
    # Shackle: a ring of radius 8 to 11 around (mid, 19), upper half only.
    d2 = (x - mid) ** 2 + (y - 19) ** 2
    if y <= 19 and 8 * 8 <= d2 <= 11 * 11:
        return (235, 235, 235, 255)
    if y > 19 and y < 23 and 8 <= abs(x - mid) <= 11:
        return (235, 235, 235, 255)
    # Body with a keyhole.
    if mid - 14 <= x <= mid + 14 and 23 <= y <= 42:
        if (x - mid) ** 2 + (y - 30) ** 2 <= 9 or (abs(x - mid) <= 1 and 30 <= y <= 37):
            return (40, 40, 48, 230)
        return (250, 190, 40, 255)
    return (40, 40, 48, 200)


here = Path(__file__).resolve().parent
png(here / 'logo.png', 64, 64, logo)
png(here / 'locked.png', 154, 50, locked)
