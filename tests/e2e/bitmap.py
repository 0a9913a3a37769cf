"""Reads the uncompressed Windows bitmaps of the option screens, so that a
test can tell whether the screen shows the very picture of a given file."""

import struct


def read_bitmap(path):
    """Returns (width, height, rows): rows[y][x] is an (r, g, b) tuple, top row first."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:2] != b"BM":
        raise ValueError(f"{path} is not a bitmap")
    offset, = struct.unpack_from("<I", data, 10)
    header, width, height, _, bits, compression = struct.unpack_from("<IiiHHI", data, 14)
    if compression != 0 or bits not in (8, 24):
        raise ValueError(f"{path}: only uncompressed 8 and 24-bit bitmaps are read here")
    palette = []
    if bits == 8:
        colours, = struct.unpack_from("<I", data, 46)
        start = 14 + header
        for i in range(colours or 256):
            b, g, r = data[start + 4 * i:start + 4 * i + 3]
            palette.append((r, g, b))
    stride = (width * bits // 8 + 3) & ~3
    bottom_up = height > 0
    height = abs(height)
    rows = []
    for y in range(height):
        at = offset + (height - 1 - y if bottom_up else y) * stride
        line = data[at:at + width * bits // 8]
        if bits == 8:
            rows.append([palette[i] for i in line])
        else:
            rows.append([(line[i + 2], line[i + 1], line[i]) for i in range(0, len(line), 3)])
    return width, height, rows
