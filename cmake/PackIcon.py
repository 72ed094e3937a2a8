#!/usr/bin/env python3
"""Packs PNG images into one Windows icon file (.ico), each image stored as PNG, as Windows Vista
and later read them.

    PackIcon.py OUTPUT.ico IMAGE.png...
"""
import struct
import sys


def png_size(data, name):
    if data[:8] != b"\x89PNG\r\n\x1a\n" or data[12:16] != b"IHDR":
        sys.exit(f"{name}: not a PNG image")
    width, height = struct.unpack(">II", data[16:24])
    if not (1 <= width <= 256 and 1 <= height <= 256):
        sys.exit(f"{name}: {width} x {height} does not fit an icon (at most 256 x 256)")
    return width, height


def main(output, images):
    entries = []
    for name in images:
        with open(name, "rb") as image:
            data = image.read()
        entries.append((png_size(data, name), data))
    # Smallest first, as icon files usually list them.
    entries.sort(key=lambda entry: entry[0])
    header = struct.pack("<HHH", 0, 1, len(entries))
    offset = len(header) + 16 * len(entries)
    directory = b""
    for (width, height), data in entries:
        # A side of 256 is written as 0.
        directory += struct.pack("<BBBBHHII", width % 256, height % 256, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    with open(output, "wb") as icon:
        icon.write(header + directory + b"".join(data for _, data in entries))


if __name__ == "__main__":
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    main(sys.argv[1], sys.argv[2:])
