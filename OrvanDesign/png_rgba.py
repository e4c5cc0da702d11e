#!/usr/bin/env python3
"""Rewrites PNG files as 8-bit RGBA (colour type 6), as the editor's image loader expects.

rsvg-convert writes an image with no transparent pixel as 8-bit RGB; this turns every 8-bit
grey, grey-alpha, RGB or RGBA file into RGBA with the same pixels. With --opaque it refuses a file
that has any pixel that is not fully opaque (the backgrounds must hide what lies under them).
Standard library only, so that the artwork needs nothing beyond the renderer.

usage: png_rgba.py [--opaque] FILE...   (each file is rewritten in place)
"""
import struct
import sys
import zlib

SIGNATURE = b"\x89PNG\r\n\x1a\n"
CHANNELS = {0: 1, 2: 3, 4: 2, 6: 4}


def read_chunks(data):
    if data[:8] != SIGNATURE:
        raise ValueError("not a PNG file")
    pos = 8
    while pos < len(data):
        (length,) = struct.unpack(">I", data[pos : pos + 4])
        kind = data[pos + 4 : pos + 8]
        body = data[pos + 8 : pos + 8 + length]
        if zlib.crc32(kind + body) != struct.unpack(">I", data[pos + 8 + length : pos + 12 + length])[0]:
            raise ValueError("bad checksum in chunk %r" % kind)
        yield kind, body
        pos += 12 + length


def paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    return b if pb <= pc else c


def unfilter(raw, width, height, bpp):
    stride = width * bpp
    rows = []
    previous = bytearray(stride)
    pos = 0
    for _ in range(height):
        kind = raw[pos]
        line = bytearray(raw[pos + 1 : pos + 1 + stride])
        pos += 1 + stride
        for i in range(stride):
            left = line[i - bpp] if i >= bpp else 0
            up = previous[i]
            upper_left = previous[i - bpp] if i >= bpp else 0
            if kind == 1:
                line[i] = (line[i] + left) & 0xFF
            elif kind == 2:
                line[i] = (line[i] + up) & 0xFF
            elif kind == 3:
                line[i] = (line[i] + ((left + up) >> 1)) & 0xFF
            elif kind == 4:
                line[i] = (line[i] + paeth(left, up, upper_left)) & 0xFF
            elif kind != 0:
                raise ValueError("unknown row filter %d" % kind)
        rows.append(line)
        previous = line
    return rows


def read_rgba(path):
    """Answers (width, height, rows), each row width * 4 bytes of straight RGBA."""
    with open(path, "rb") as f:
        data = f.read()
    header = None
    idat = bytearray()
    for kind, body in read_chunks(data):
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour not in CHANNELS or interlace != 0:
        raise ValueError("%s: only 8-bit, non-interlaced grey, RGB and alpha images are handled" % path)
    channels = CHANNELS[colour]
    rows = unfilter(zlib.decompress(bytes(idat)), width, height, channels)
    out = []
    for line in rows:
        rgba = bytearray(width * 4)
        for x in range(width):
            px = line[x * channels : (x + 1) * channels]
            if colour == 0:
                rgba[x * 4 : x * 4 + 4] = bytes((px[0], px[0], px[0], 255))
            elif colour == 4:
                rgba[x * 4 : x * 4 + 4] = bytes((px[0], px[0], px[0], px[1]))
            elif colour == 2:
                rgba[x * 4 : x * 4 + 4] = bytes((px[0], px[1], px[2], 255))
            else:
                rgba[x * 4 : x * 4 + 4] = px
        out.append(rgba)
    return width, height, out


def filtered_row(line, previous, bpp):
    """The row under the filter with the smallest sum of absolute differences (the usual choice)."""
    best = None
    for kind in range(5):
        f = bytearray(len(line))
        for i in range(len(line)):
            left = line[i - bpp] if i >= bpp else 0
            up = previous[i]
            upper_left = previous[i - bpp] if i >= bpp else 0
            predictor = (0, left, up, (left + up) >> 1, paeth(left, up, upper_left))[kind]
            f[i] = (line[i] - predictor) & 0xFF
        cost = sum(v if v < 128 else 256 - v for v in f)
        if best is None or cost < best[0]:
            best = (cost, bytes((kind,)) + bytes(f))
    return best[1]


def chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))


def write_rgba(path, width, height, rows):
    raw = bytearray()
    previous = bytearray(width * 4)
    for line in rows:
        raw += filtered_row(line, previous, 4)
        previous = line
    data = SIGNATURE
    data += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    data += chunk(b"IDAT", zlib.compress(bytes(raw), 9))
    data += chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(data)


def main(argv):
    opaque = "--opaque" in argv
    files = [a for a in argv if a != "--opaque"]
    if not files:
        sys.exit(__doc__)
    for path in files:
        width, height, rows = read_rgba(path)
        if opaque and any(line[x] != 255 for line in rows for x in range(3, width * 4, 4)):
            sys.exit("%s: has pixels that are not fully opaque" % path)
        write_rgba(path, width, height, rows)


if __name__ == "__main__":
    main(sys.argv[1:])
