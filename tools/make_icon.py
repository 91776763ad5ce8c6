#!/usr/bin/env python3
"""Draws the header logo (a tile with four bars) at each icon size and writes a
Windows .ico of six 32-bit images: 16, 24, 32, 48, 64 and 128 pixels. The
128-pixel image is stored as a PNG, which Windows reads inside an icon; it is
two thirds of the icon's bytes as a bitmap. The small sizes stay bitmaps, which
every reader of icons understands."""
import struct
import sys
import zlib

SIZES = (16, 24, 32, 48, 64, 128)
PNG_SIZES = (128,)

# The logo in canvas units: the tile at (32, 15), 36 x 36, and its bars.
TILE = ((32, 15, 36, 36, 16), 0x3B62F3)
BARS = (
    ((40, 23, 19, 5, 3), 0xF0F5FF),
    ((40, 23, 5, 14, 3), 0xF0F5FF),
    ((42, 38, 18, 5, 3), 0x99D3FF),
    ((55, 30, 5, 13, 3), 0x99D3FF),
)
SUPERSAMPLE = 4


def inside(shape, x, y):
    left, top, width, height, diameter = shape
    right, bottom = left + width, top + height
    if not (left <= x < right and top <= y < bottom):
        return False
    r = diameter / 2.0
    cx = min(max(x, left + r), right - r)
    cy = min(max(y, top + r), bottom - r)
    return (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def render(size):
    """Rows top-down of (r, g, b, a) tuples."""
    scale = 36.0 / size
    rows = []
    for py in range(size):
        row = []
        for px in range(size):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(SUPERSAMPLE):
                for sx in range(SUPERSAMPLE):
                    x = 32 + (px + (sx + 0.5) / SUPERSAMPLE) * scale
                    y = 15 + (py + (sy + 0.5) / SUPERSAMPLE) * scale
                    colour = None
                    if inside(TILE[0], x, y):
                        colour = TILE[1]
                        for shape, bar_colour in BARS:
                            if inside(shape, x, y):
                                colour = bar_colour
                    if colour is not None:
                        acc[0] += (colour >> 16) & 0xFF
                        acc[1] += (colour >> 8) & 0xFF
                        acc[2] += colour & 0xFF
                        acc[3] += 1
            samples = SUPERSAMPLE * SUPERSAMPLE
            covered = acc[3]
            if covered:
                row.append((round(acc[0] / covered), round(acc[1] / covered), round(acc[2] / covered),
                            round(255 * covered / samples)))
            else:
                row.append((0, 0, 0, 0))
        rows.append(row)
    return rows


def dib(size):
    rows = render(size)
    header = struct.pack('<IiiHHIIiiII', 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    pixels = bytearray()
    for row in reversed(rows):  # bottom-up
        for r, g, b, a in row:
            pixels += bytes((b, g, r, a))
    mask_stride = ((size + 31) // 32) * 4
    mask = bytearray()
    for row in reversed(rows):
        bits = bytearray(mask_stride)
        for x, (_, _, _, a) in enumerate(row):
            if a == 0:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bits
    return header + bytes(pixels) + bytes(mask)


def png_chunk(kind, data):
    return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data))


def png(size):
    """RGBA, 8 bits a channel, straight alpha like the bitmaps; rows top-down."""
    raw = bytearray()
    for row in render(size):
        raw.append(0)  # filter: none
        for pixel in row:
            raw += bytes(pixel)
    header = struct.pack('>IIBBBBB', size, size, 8, 6, 0, 0, 0)
    return (b'\x89PNG\r\n\x1a\n' + png_chunk(b'IHDR', header) + png_chunk(b'IDAT', zlib.compress(bytes(raw), 9)) +
            png_chunk(b'IEND', b''))


def encoded(size):
    return png(size) if size in PNG_SIZES else dib(size)


def main():
    if len(sys.argv) != 2:
        sys.exit('usage: make_icon.py OUTPUT.ico')
    images = [encoded(size) for size in SIZES]
    out = bytearray(struct.pack('<HHH', 0, 1, len(images)))
    offset = 6 + 16 * len(images)
    for size, image in zip(SIZES, images):
        out += struct.pack('<BBBBHHII', size % 256, size % 256, 0, 0, 1, 32, len(image), offset)
        offset += len(image)
    for image in images:
        out += image
    with open(sys.argv[1], 'wb') as f:
        f.write(out)


if __name__ == '__main__':
    main()
