"""PNG output for the asset generators.

Every file is written the same way on every run: no time stamps, no text
chunks, no physical-size chunk, zlib at level 9. Cairo surfaces hold
premultiplied pixels; they are turned into straight RGBA here.
"""
import struct
import zlib

import cairo
from PIL import Image


def surface(width, height):
    return cairo.ImageSurface(cairo.FORMAT_ARGB32, width, height)


def to_image(surf):
    """Straight-alpha RGBA PIL image from a cairo ARGB32 surface."""
    surf.flush()
    w, h = surf.get_width(), surf.get_height()
    data = bytes(surf.get_data())
    return Image.frombuffer("RGBA", (w, h), data, "raw", "BGRa", surf.get_stride(), 1).copy()


def _chunk(kind, payload):
    body = kind + payload
    return struct.pack(">I", len(payload)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def _encode(width, height, color_type, rows_bytes, plte=None, trns=None):
    # Palette rows are stored unfiltered (filters do not help indices).
    raw = bytearray()
    for row in rows_bytes:
        raw.append(0)
        raw += row
    ihdr = struct.pack(">IIBBBBB", width, height, 8, color_type, 0, 0, 0)
    out = b"\x89PNG\r\n\x1a\n" + _chunk(b"IHDR", ihdr)
    if plte is not None:
        out += _chunk(b"PLTE", plte)
    if trns is not None:
        out += _chunk(b"tRNS", trns)
    out += _chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + _chunk(b"IEND", b"")
    return out


def rgba_bytes(img):
    """PNG bytes (colour type 6, 8 bits, not interlaced) of a straight RGBA
    PIL image, through PIL's encoder with adaptive filters (repeatable)."""
    import io
    buf = io.BytesIO()
    img.convert("RGBA").save(buf, "PNG", compress_level=9)
    return buf.getvalue()


def palette_bytes(width, height, indices, palette):
    """PNG bytes (colour type 3 with tRNS) from row-major indices and a list
    of (r, g, b, a) entries. Trailing opaque entries are left out of tRNS."""
    plte = b"".join(bytes(p[:3]) for p in palette)
    alphas = [p[3] for p in palette]
    while alphas and alphas[-1] == 255:
        alphas.pop()
    trns = bytes(alphas) if alphas else None
    idx = bytes(indices)
    rows = [idx[y * width:(y + 1) * width] for y in range(height)]
    return _encode(width, height, 3, rows, plte, trns)


def to_palette(img, opaque_colors=223, edge_colors=8, edge_levels=4):
    """Indexed copy of a straight RGBA image.

    Index 0 is fully transparent. Fully opaque pixels keep alpha 255 (hit
    tests count only those), quantised to `opaque_colors` colours; partly
    transparent edge pixels get `edge_colors` colours at `edge_levels`
    alpha steps. Returns (indices, palette)."""
    img = img.convert("RGBA")
    w, h = img.size
    px = list(img.getdata())
    opaque = [p[:3] for p in px if p[3] == 255]
    edge = [p[:3] for p in px if 16 < p[3] < 255]

    def quantizer(colors, n):
        if not colors:
            return [], {}
        strip = Image.new("RGB", (len(colors), 1))
        strip.putdata(colors)
        q = strip.quantize(colors=n, method=Image.Quantize.MEDIANCUT, dither=Image.Dither.NONE)
        pal = q.getpalette()[:3 * n]
        used = sorted(set(q.getdata()))
        entries = [tuple(pal[3 * i:3 * i + 3]) for i in used]
        remap = {old: new for new, old in enumerate(used)}
        lookup = {}
        for c, i in zip(colors, q.getdata()):
            lookup[c] = remap[i]
        return entries, lookup

    op_entries, op_lookup = quantizer(opaque, opaque_colors)
    ed_entries, ed_lookup = quantizer(edge, edge_colors)
    palette = [(0, 0, 0, 0)]
    op_base = len(palette)
    palette += [c + (255,) for c in op_entries]
    ed_base = len(palette)
    for c in ed_entries:
        for lv in range(edge_levels):
            a = round(255 * (lv + 1) / (edge_levels + 1))
            palette.append(c + (a,))
    indices = []
    for p in px:
        a = p[3]
        if a == 255:
            indices.append(op_base + op_lookup[p[:3]])
        elif a > 16:
            lv = min(edge_levels - 1, max(0, round(a / 255 * (edge_levels + 1)) - 1))
            indices.append(ed_base + ed_lookup[p[:3]] * edge_levels + lv)
        else:
            indices.append(0)
    assert len(palette) <= 256, len(palette)
    # Put transparent and translucent entries first so tRNS stays short.
    order = sorted(range(len(palette)), key=lambda i: (palette[i][3] == 255, i))
    new_of = {old: new for new, old in enumerate(order)}
    return [new_of[i] for i in indices], [palette[i] for i in order]


def write(path, data):
    import os
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)
