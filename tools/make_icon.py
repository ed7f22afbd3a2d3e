#!/usr/bin/env python3
"""Draws the probe-radius dialog's icon, a small molecule of three spheres, as a 32 x 32 32-bit ICO file."""
import struct
import sys

SIZE = 32
# (centre x, centre y, radius, (r, g, b)) with y downwards
SPHERES = [(11, 12, 8, (200, 40, 40)), (21, 13, 7, (60, 90, 210)), (16, 22, 8, (235, 235, 235))]


def pixel(x, y):
    for cx, cy, rad, (r, g, b) in reversed(SPHERES):
        dx, dy = x + 0.5 - cx, y + 0.5 - cy
        d2 = dx * dx + dy * dy
        if d2 <= rad * rad:
            # light from the upper left
            shade = max(0.35, 1.0 - ((dx + rad * 0.4) ** 2 + (dy + rad * 0.4) ** 2) / (2.2 * rad * rad))
            return (int(b * shade), int(g * shade), int(r * shade), 255)
    return (0, 0, 0, 0)


def main(path):
    rows = []
    for y in reversed(range(SIZE)):  # bottom-up
        rows.append(b"".join(bytes(pixel(x, y)) for x in range(SIZE)))
    xor = b"".join(rows)
    mask_row = bytes(SIZE // 8)
    and_mask = mask_row * SIZE  # all opaque: the alpha channel decides
    header = struct.pack("<IiiHHIIiiII", 40, SIZE, SIZE * 2, 1, 32, 0, len(xor) + len(and_mask), 0, 0, 0, 0)
    image = header + xor + and_mask
    icondir = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", SIZE, SIZE, 0, 0, 1, 32, len(image), 6 + 16)
    with open(path, "wb") as f:
        f.write(icondir + entry + image)


if __name__ == "__main__":
    main(sys.argv[1])
