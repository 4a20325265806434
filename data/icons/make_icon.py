#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Draws the program icon: the lit blue-green rim of a planet in the lower
left against a dark, star-dotted sky. Writes kestrival.ico (16 by 16, 8 bits
per pixel with a 256-colour palette) and PNG copies at 16, 32 and 48 pixels
for the desktop's icon theme (the larger ones are the same pixels, doubled
and tripled). Needs only the Python standard library; rerun it after a
change and commit what it writes."""

import math
import struct
import zlib
from pathlib import Path

SIZE = 16
SKY_TOP = (10, 14, 34)
SKY_BOTTOM = (20, 28, 58)
PLANET = (12, 24, 36)
RIM_LIT = (96, 236, 214)
RIM_DIM = (24, 120, 132)
STARS = {(3, 2): 255, (11, 1): 200, (14, 5): 235, (8, 4): 150, (12, 9): 180, (6, 7): 120, (1, 6): 140}
CENTRE = (1.5, 17.0)
RADIUS = 11.5


def mix(a, b, t):
    return tuple(round(x + (y - x) * t) for x, y in zip(a, b))


def pixel(x, y):
    cx, cy = x + 0.5, y + 0.5
    distance = math.hypot(cx - CENTRE[0], cy - CENTRE[1])
    sky = mix(SKY_TOP, SKY_BOTTOM, y / (SIZE - 1))
    if distance <= RADIUS:
        # The rim is lit from the upper right; the night side stays dark.
        depth = RADIUS - distance
        angle = math.atan2(CENTRE[1] - cy, cx - CENTRE[0])
        light = max(0.0, math.cos(angle - math.pi / 4))
        if depth < 1.6:
            rim = mix(RIM_DIM, RIM_LIT, light)
            return mix(rim, PLANET, depth / 1.6 * 0.6)
        return mix(PLANET, RIM_DIM, max(0.0, light - 0.6) * 0.4)
    if distance <= RADIUS + 1.2:
        # A thin glow of atmosphere outside the rim.
        angle = math.atan2(CENTRE[1] - cy, cx - CENTRE[0])
        light = max(0.0, math.cos(angle - math.pi / 4))
        return mix(sky, RIM_LIT, 0.35 * light * (RADIUS + 1.2 - distance) / 1.2)
    if (x, y) in STARS:
        return mix(sky, (255, 255, 255), STARS[(x, y)] / 255)
    return sky


def main():
    here = Path(__file__).resolve().parent
    pixels = [[pixel(x, y) for x in range(SIZE)] for y in range(SIZE)]
    palette = sorted({p for row in pixels for p in row})
    assert len(palette) <= 256
    palette += [(0, 0, 0)] * (256 - len(palette))
    index = {colour: i for i, colour in enumerate(palette[: len(set(palette))])}

    # ICO: one 16x16 image, a BITMAPINFOHEADER with 8 bits per pixel, the
    # palette as BGRX, the rows bottom up, then a 1-bit mask (all opaque).
    header = struct.pack("<IiiHHIIiiII", 40, SIZE, SIZE * 2, 1, 8, 0, 0, 0, 0, 256, 0)
    colours = b"".join(struct.pack("BBBB", b, g, r, 0) for r, g, b in palette)
    rows = b"".join(bytes(index[p] for p in pixels[y]) for y in reversed(range(SIZE)))
    mask = b"\0\0\0\0" * SIZE
    image = header + colours + rows + mask
    directory = struct.pack("<HHH", 0, 1, 1) + struct.pack("<BBBBHHII", SIZE, SIZE, 0, 0, 1, 8, len(image), 22)
    (here / "kestrival.ico").write_bytes(directory + image)

    for scale in (1, 2, 3):
        side = SIZE * scale
        raw = b"".join(
            b"\0" + b"".join(bytes(pixels[y // scale][x // scale]) for x in range(side)) for y in range(side))
        chunk = lambda kind, data: struct.pack(">I", len(data)) + kind + data + struct.pack(
            ">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
        png = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", side, side, 8, 2, 0, 0, 0))
               + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))
        (here / f"kestrival-{side}.png").write_bytes(png)


if __name__ == "__main__":
    main()
