#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Draws the program icon: the lit blue-green rim of a planet in the lower
left against a dark, star-dotted sky. Writes kestrival.ico (16 by 16, 8 bits
per pixel with a 256-colour palette) and PNG copies at 16, 32 and 48 pixels
for the desktop's icon theme (the larger ones are the same pixels, doubled
and tripled). For launchers and software centres it also draws the same
picture at 64, 128 and 256 pixels, antialiased, on a rounded square with a
transparent surround, and writes it as kestrival.svg. Needs only the Python
standard library; rerun it after a change and commit what it writes."""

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


# The large icon, in units of its side: the same sky, planet and stars as
# the 16-pixel image, on a rounded square.
INSET = 0.04
CORNER = 0.16
BIG_CENTRE = (CENTRE[0] / SIZE, CENTRE[1] / SIZE)
BIG_RADIUS = RADIUS / SIZE
RIM = 1.6 / SIZE
GLOW = 1.2 / SIZE
BIG_STARS = [((x + 0.5) / SIZE, (y + 0.5) / SIZE, level / 255) for (x, y), level in sorted(STARS.items())]


def inside_square(u, v):
    lo, hi = INSET + CORNER, 1 - INSET - CORNER
    du = max(lo - u, 0.0, u - hi)
    dv = max(lo - v, 0.0, v - hi)
    return du * du + dv * dv <= CORNER * CORNER and INSET <= u <= 1 - INSET and INSET <= v <= 1 - INSET


def sample(u, v, side):
    sky = mix(SKY_TOP, SKY_BOTTOM, v)
    distance = math.hypot(u - BIG_CENTRE[0], v - BIG_CENTRE[1])
    angle = math.atan2(BIG_CENTRE[1] - v, u - BIG_CENTRE[0])
    light = max(0.0, math.cos(angle - math.pi / 4))
    if distance <= BIG_RADIUS:
        depth = BIG_RADIUS - distance
        if depth < RIM:
            return mix(mix(RIM_DIM, RIM_LIT, light), PLANET, depth / RIM * 0.6)
        return mix(PLANET, RIM_DIM, max(0.0, light - 0.6) * 0.4)
    if distance <= BIG_RADIUS + GLOW:
        return mix(sky, RIM_LIT, 0.35 * light * (BIG_RADIUS + GLOW - distance) / GLOW)
    for x, y, level in BIG_STARS:
        if math.hypot(u - x, v - y) <= 0.022:
            return mix(sky, (255, 255, 255), level)
    return sky


def big_png(side):
    steps = 4
    raw = bytearray()
    for y in range(side):
        raw.append(0)
        for x in range(side):
            total = [0, 0, 0, 0]
            for sy in range(steps):
                for sx in range(steps):
                    u = (x + (sx + 0.5) / steps) / side
                    v = (y + (sy + 0.5) / steps) / side
                    if inside_square(u, v):
                        r, g, b = sample(u, v, side)
                        total[0] += r
                        total[1] += g
                        total[2] += b
                        total[3] += 1
            covered = total[3]
            if covered:
                raw += bytes(round(c / covered) for c in total[:3]) + bytes([round(255 * covered / steps**2)])
            else:
                raw += b"\0\0\0\0"
    return png(side, 6, bytes(raw))


def png(side, colour_type, raw):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", side, side, 8, colour_type, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def hex_colour(colour):
    return "#%02x%02x%02x" % colour


def svg():
    s = 256
    inset, corner = INSET * s, CORNER * s
    cx, cy, radius = BIG_CENTRE[0] * s, BIG_CENTRE[1] * s, BIG_RADIUS * s
    stars = "\n".join(
        f'    <circle cx="{x * s:.1f}" cy="{y * s:.1f}" r="{0.022 * s:.1f}" fill="#ffffff" opacity="{level:.2f}"/>'
        for x, y, level in BIG_STARS)
    return f"""<?xml version="1.0" encoding="UTF-8"?>
<!-- SPDX-License-Identifier: MIT -->
<!-- Kestrival: the lit rim of a planet in the lower left against a dark, star-dotted sky. -->
<svg xmlns="http://www.w3.org/2000/svg" width="{s}" height="{s}" viewBox="0 0 {s} {s}">
  <defs>
    <linearGradient id="sky" x1="0" y1="0" x2="0" y2="1">
      <stop offset="0" stop-color="{hex_colour(SKY_TOP)}"/>
      <stop offset="1" stop-color="{hex_colour(SKY_BOTTOM)}"/>
    </linearGradient>
    <linearGradient id="rim" x1="1" y1="0" x2="0" y2="1">
      <stop offset="0.25" stop-color="{hex_colour(RIM_LIT)}"/>
      <stop offset="0.75" stop-color="{hex_colour(RIM_DIM)}"/>
    </linearGradient>
    <clipPath id="square">
      <rect x="{inset:.1f}" y="{inset:.1f}" width="{s - 2 * inset:.1f}" height="{s - 2 * inset:.1f}" rx="{corner:.1f}"/>
    </clipPath>
  </defs>
  <g clip-path="url(#square)">
    <rect width="{s}" height="{s}" fill="url(#sky)"/>
{stars}
    <circle cx="{cx:.1f}" cy="{cy:.1f}" r="{radius + GLOW * s / 2:.1f}" fill="none" stroke="{hex_colour(RIM_LIT)}"
            stroke-width="{GLOW * s:.1f}" opacity="0.2"/>
    <circle cx="{cx:.1f}" cy="{cy:.1f}" r="{radius - RIM * s / 2:.1f}" fill="{hex_colour(PLANET)}"
            stroke="url(#rim)" stroke-width="{RIM * s:.1f}"/>
  </g>
</svg>
"""


def main_large():
    here = Path(__file__).resolve().parent
    for side in (64, 128, 256):
        (here / f"kestrival-{side}.png").write_bytes(big_png(side))
    (here / "kestrival.svg").write_text(svg())


if __name__ == "__main__":
    main()
    main_large()
