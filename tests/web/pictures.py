"""Reading PNG pictures and comparing them as the game's own screenshot tests do (standard library only)."""
import struct
import zlib


def read_png(data):
    """Decodes an 8-bit, non-interlaced PNG (grey, RGB or RGBA, as the game and Chromium write them)
    into (width, height, rows of RGB bytes)."""
    if data[:8] != b'\x89PNG\r\n\x1a\n':
        raise ValueError('not a PNG')
    pos, chunks, header = 8, [], None
    while pos < len(data):
        length, kind = struct.unpack('>I4s', data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b'IHDR':
            header = struct.unpack('>IIBBBBB', body)
        elif kind == b'IDAT':
            chunks.append(body)
        elif kind == b'IEND':
            break
    width, height, depth, colour, _, _, interlace = header
    channels = {0: 1, 2: 3, 6: 4}.get(colour)
    if depth != 8 or channels is None or interlace:
        raise ValueError('unsupported PNG: depth %d, colour type %d, interlace %d' % (depth, colour, interlace))
    raw = zlib.decompress(b''.join(chunks))
    stride = width * channels
    rows, prev = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up = prev[i]
            if kind == 1:
                line[i] = (line[i] + left) & 255
            elif kind == 2:
                line[i] = (line[i] + up) & 255
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 255
            elif kind == 4:
                corner = prev[i - channels] if i >= channels else 0
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[i] = (line[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 255
        prev = line
        if channels == 3:
            rows.append(bytes(line))
        elif channels == 4:
            rows.append(bytes(b for j, b in enumerate(line) if j % 4 != 3))
        else:
            rows.append(bytes(b for b in line for _ in range(3)))
    return width, height, rows


def differing(a, b, tolerance=8):
    """The fraction of pixels whose largest channel difference exceeds `tolerance` (the game's
    screenshot tests allow 0.2 % of them)."""
    (aw, ah, arows), (bw, bh, brows) = a, b
    if (aw, ah) != (bw, bh):
        raise ValueError('pictures of %dx%d and %dx%d' % (aw, ah, bw, bh))
    off = 0
    for ra, rb in zip(arows, brows):
        if ra == rb:
            continue
        for x in range(aw):
            if max(abs(ra[3 * x + c] - rb[3 * x + c]) for c in range(3)) > tolerance:
                off += 1
    return off / (aw * ah)
