"""The four fonts, made from freely licensed Debian font packages.

Each is subset with fontTools and renamed to the family name the system
looks it up by. Every name record that would name the source family is
rewritten, the copyright and licence records stay. A licence file is written
beside each font.
"""
import codecs
import gzip
import io
import os
import struct

from fontTools import subset
from fontTools.fontBuilder import FontBuilder
from fontTools.pens.ttGlyphPen import TTGlyphPen
from fontTools.ttLib import TTCollection, TTFont

SOURCES = {
    "blippo": ("/usr/share/fonts/opentype/league-spartan/LeagueSpartan-Black.otf", "fonts-league-spartan"),
    "mobo": ("/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc", "fonts-noto-cjk"),
    "nokia": ("/usr/share/consolefonts/spleen-5x8.psfu.gz", "fonts-spleen"),
    "monsterrat": ("/usr/share/fonts/truetype/freefont/FreeSans.ttf", "fonts-freefont-ttf"),
}

# Windows-1252 punctuation above 0x7F (the code points of 0x80..0x9F).
CP1252 = sorted({ord(bytes([b]).decode("cp1252")) for b in range(0x80, 0xA0) if b not in (0x81, 0x8D, 0x8F, 0x90, 0x9D)})
LATIN = list(range(0x20, 0x7F)) + list(range(0xA0, 0x100))


def _rename(font, family, style, postscript, weight=None):
    name = font["name"]
    keep = {0, 7, 8, 9, 10, 11, 12, 13, 14}
    name.names = [n for n in name.names if n.nameID in keep]
    full = family if style == "Regular" else family + " " + style
    for nid, text in ((1, family), (2, style), (3, postscript + ";orb-assets"), (4, full), (5, "Version 1.000"),
                      (6, postscript)):
        name.setName(text, nid, 3, 1, 0x409)
        name.setName(text, nid, 1, 0, 0)
    if weight is not None:
        font["OS/2"].usWeightClass = weight
    if "CFF " in font:
        cff = font["CFF "].cff
        top = cff.topDictIndex[0]
        cff.fontNames = [postscript]
        top.FullName = full
        top.FamilyName = family
        if hasattr(top, "Weight"):
            top.Weight = style
        for attr in ("Notice", "Copyright"):
            if hasattr(top, attr) and attr == "Notice":
                pass


def _subset(font, unicodes, features=None):
    opts = subset.Options()
    opts.name_IDs = ["*"]
    opts.name_languages = ["*"]
    opts.notdef_outline = True
    opts.recalc_bounds = True
    opts.drop_tables += ["DSIG"]
    if features is not None:
        opts.layout_features = features
    sub = subset.Subsetter(opts)
    sub.populate(unicodes=unicodes)
    sub.subset(font)


def _save(font, path):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    # Fixed time stamps, so a rebuild gives the same bytes.
    font["head"].created = font["head"].modified = 0x7C259DC0  # 2010-01-01
    font.recalcTimestamp = False
    buf = io.BytesIO()
    font.save(buf, reorderTables=True)
    with open(path, "wb") as f:
        f.write(buf.getvalue())


def _licence(path, package, how):
    """Writes <font>.LICENSE.txt.gz: how the font was made, then the original's
    licence and copyright (Debian's copyright file), unchanged. Compressed as
    Debian ships such texts, with no time stamp or name in the gzip header."""
    src = "/usr/share/doc/%s/copyright" % package
    with open(src, encoding="utf-8") as f:
        text = f.read()
    base = os.path.splitext(path)[0]
    body = ("%s\n\nMade by tools/assets/fonts.py from the Debian package %s.\n%s\n"
            "The licence and copyright of the original follow (Debian's copyright file).\n\n%s"
            % (os.path.basename(path), package, how, text))
    with open(base + ".LICENSE.txt.gz", "wb") as f:
        f.write(gzip.compress(body.encode("utf-8"), compresslevel=9, mtime=0))


def blippo(asset, out):
    src, pkg = SOURCES["blippo"]
    font = TTFont(src)
    _subset(font, LATIN + CP1252)
    _rename(font, "Blippo Black", "Regular", "BlippoBlack", weight=900)
    _save(font, out)
    _licence(out, pkg, "League Spartan Black, subset to printable ASCII, Latin-1 and the Windows-1252 "
                       "punctuation, renamed \"Blippo Black\" (a modified version under the OFL).")


def cjk_ideographs():
    """Common ideographs: GB 2312 level 1 and JIS X 0208 levels 1 and 2."""
    found = set()
    for enc, rows in (("gb2312", range(0xB0, 0xD8)), ("euc_jp", range(0xB0, 0xF5))):
        for r in rows:
            for c in range(0xA1, 0xFF):
                try:
                    ch = bytes([r, c]).decode(enc)
                except UnicodeDecodeError:
                    continue
                if len(ch) == 1 and 0x4E00 <= ord(ch) <= 0x9FFF:
                    found.add(ord(ch))
    return sorted(found)


def mobo_unicodes():
    ranges = [(0x20, 0x7E), (0xA0, 0x17F), (0x400, 0x45F), (0x2010, 0x2027), (0x2030, 0x203B), (0x20AC, 0x20AC),
              (0x2122, 0x2122), (0x2190, 0x2193), (0x3000, 0x303F), (0x3040, 0x309F), (0x30A0, 0x30FF),
              (0xFF01, 0xFF9F), (0xFFE0, 0xFFE6)]
    cps = set()
    for a, b in ranges:
        cps.update(range(a, b + 1))
    cps.update(cjk_ideographs())
    return sorted(cps)


def mobo(asset, out):
    src, pkg = SOURCES["mobo"]
    coll = TTCollection(src)
    font = coll.fonts[0]  # Noto Sans CJK JP Bold
    _subset(font, mobo_unicodes(), features=["kern", "liga", "vert", "vrt2", "halt", "vhal", "palt", "vpal",
                                             "fwid", "hwid"])
    _rename(font, "MOBO", "Regular", "MOBO", weight=600)
    _save(font, out)
    _licence(out, pkg, "Noto Sans CJK JP Bold, one face taken from the collection and subset to Latin, "
                       "Cyrillic, kana, full-width forms and %d common ideographs (GB 2312 level 1 and "
                       "JIS X 0208), renamed \"MOBO\" (a modified version under the OFL)." % len(cjk_ideographs()))


def _psf2(path):
    data = gzip.open(path).read()
    magic, _ver, hdr, flags, count, size, height, width = struct.unpack("<IIIIIIII", data[:32])
    assert magic == 0x864AB572
    glyphs = [data[hdr + i * size: hdr + (i + 1) * size] for i in range(count)]
    table = data[hdr + count * size:]
    umap = {}
    i = 0
    for g in range(count):
        # Entries are UTF-8 sequences ended by 0xFF; 0xFE starts sequences we skip.
        seq = bytearray()
        while table[i] != 0xFF:
            seq.append(table[i])
            i += 1
        i += 1
        part = bytes(seq).split(b"\xfe")[0]
        for ch in part.decode("utf-8"):
            umap.setdefault(ord(ch), g)
    rowbytes = (width + 7) // 8
    def bitmap(g):
        rows = []
        for y in range(height):
            bits = int.from_bytes(glyphs[g][y * rowbytes:(y + 1) * rowbytes], "big")
            rows.append([(bits >> (rowbytes * 8 - 1 - x)) & 1 for x in range(width)])
        return rows
    return umap, bitmap, width, height


# Accents for the Latin-1 letters (rows of a 5-pixel cell), placed above a
# letter's top row or below its bottom row.
_ACCENTS = {
    0x300: ["#..", ".#."], 0x301: ["..#", ".#."], 0x302: [".#.", "#.#"], 0x303: [".#.#", "#.#."],
    0x308: ["#.#"], 0x30A: [".#.", "#.#", ".#."], 0x327: [".#", "#."],
}
# Symbols that the console font does not draw: rows 0..8 of the cell, row 6
# is the last above the baseline.
_SYMBOLS = {
    0xA1: [".", "#", ".", "#", "#", "#", "#"],
    0xBF: ["....", ".#..", "....", ".#..", "#...", "#..#", ".##."],
    0xA3: ["....", ".##.", "#..#", "#...", "###.", "#...", "####"],
    0x20AC: ["....", ".###", "#...", "###.", "###.", "#...", ".###"],
    0xA2: ["...", ".#.", "###", "#..", "#..", "###", ".#."],
    0xA5: ["#...#", ".#.#.", "..#..", "#####", "..#..", "#####", "..#.."],
    0xA7: [".##", "#..", ".#.", "#.#", ".#.", "..#", "##."],
    0xA9: [".....", ".###.", "#...#", "#.#.#", "#.#.#", "#...#", ".###."],
    0xAE: [".....", ".###.", "#...#", "#.#.#", "#..##", "#...#", ".###."],
    0xB0: [".#.", "#.#", ".#."],
    0xB1: ["...", "...", ".#.", "###", ".#.", "...", "###"],
    0xAB: ["....", "....", "....", ".#.#", "#.#.", ".#.#"],
    0xBB: ["....", "....", "....", "#.#.", ".#.#", "#.#."],
    0xB7: [".", ".", ".", ".", "#"],
    0xD7: ["...", "...", "#.#", ".#.", "#.#"],
    0xF7: ["...", "...", ".#.", "...", "###", "...", ".#."],
    0xDF: [".##.", "#..#", "#.#.", "#..#", "#..#", "#.#."],
    0xC6: ["......", ".#####", "#..#..", "#..###", "####..", "#..#..", "#..###"],
    0xE6: ["......", "......", ".####.", "...#.#", ".#####", "#..#..", ".####."],
    0xD8: [".....", ".###.", "#..##", "#.#.#", "#.#.#", "##..#", ".###."],
    0xF8: ["....", "....", ".###", "#.##", "##.#", "###.", "#..."],
    0x2018: [".#", "#.", "##"], 0x2019: ["##", ".#", "#."],
    0x201C: [".#.#", "#.#.", "##.##"[:4]], 0x201D: ["##.#", ".#.#", "#.#."],
    0x2026: ["", "", "", "", "", "", "#.#.#"],
    0x2022: ["", "", "", ".##", ".##"],
    0x2014: ["", "", "", "", "#####"],
}


def _latin1_bitmaps(umap, bitmap, width):
    """Bitmaps (lists of rows, row 0 = top of the cell, may start above it)
    for every code point the default font carries."""
    import unicodedata
    out = {}
    blank = lambda rows: not any(any(r) for r in rows)
    for cp in range(0x20, 0x7F):
        out[cp] = (0, bitmap(umap[cp]))
    for cp, art in _SYMBOLS.items():
        w = max(len(r) for r in art)
        out[cp] = (0, [[1 if x < len(r) and r[x] == "#" else 0 for x in range(w)] for r in art])
    for cp in list(range(0xC0, 0x100)):
        if cp in out:
            continue
        dec = unicodedata.decomposition(chr(cp)).split()
        if len(dec) != 2 or dec[0].startswith("<"):
            continue
        base, mark = int(dec[0], 16), int(dec[1], 16)
        if base > 0x7E or mark not in _ACCENTS:
            continue
        rows = [list(r) for r in bitmap(umap[base])]
        if base == ord("i"):
            rows = [r[:] for r in rows]
            rows[0] = [0] * width
            rows[1] = [0] * width  # dotless before the accent
        cols = [x for x in range(width) if any(r[x] for r in rows)]
        lit = [y for y, r in enumerate(rows) if any(r)]
        acc = [[1 if c == "#" else 0 for c in r] for r in _ACCENTS[mark]]
        aw = len(acc[0])
        left = cols[0] + (cols[-1] - cols[0] + 1 - aw + 1) // 2
        if mark == 0x327:
            top = lit[-1] + 1
        else:
            top = lit[0] - len(acc) - (1 if lit[0] >= 2 + len(acc) else 0)
        first = min(0, top)
        grid = [[0] * width for _ in range(max(len(rows), top + len(acc)) - first)]
        for y, r in enumerate(rows):
            for x, v in enumerate(r):
                grid[y - first][x] |= v
        for y, r in enumerate(acc):
            for x, v in enumerate(r):
                if 0 <= left + x < width:
                    grid[top + y - first][left + x] |= v
        out[cp] = (first, grid)
    return out


def nokia(asset, out):
    """A proportional pixel font: each lit pixel of the 5 × 8 console font
    (plus the accents and symbols above) becomes a square of 256 units on a
    2048-unit em, so it is crisp at size 8."""
    src, pkg = SOURCES["nokia"]
    umap, bitmap, width, height = _psf2(src)
    unit = 256
    baseline = 7  # rows 0..6 stand on the baseline, row 7 is the descender
    order = [".notdef"]
    cmap = {}
    glyphs = {}
    advances = {}

    def outline(rows, shift, first):
        pen = TTGlyphPen(None)
        for y, row in enumerate(rows):
            x = 0
            while x < len(row):
                if row[x]:
                    x0 = x
                    while x < len(row) and row[x]:
                        x += 1
                    left, right = (x0 - shift) * unit, (x - shift) * unit
                    top = (baseline - (y + first)) * unit
                    pen.moveTo((left, top - unit))
                    pen.lineTo((left, top))
                    pen.lineTo((right, top))
                    pen.lineTo((right, top - unit))
                    pen.closePath()
                else:
                    x += 1
        return pen.glyph()

    box = [[1 if (x in (0, 3) or y in (1, 6)) and y >= 1 else 0 for x in range(4)] for y in range(7)]
    glyphs[".notdef"] = outline(box, 0, 0)
    advances[".notdef"] = (5 * unit, 0)
    for cp, (first, rows) in sorted(_latin1_bitmaps(umap, bitmap, width).items()):
        w = max(len(r) for r in rows)
        cols = [x for x in range(w) if any(x < len(r) and r[x] for r in rows)]
        name = "uni%04X" % cp
        if cp == 0x20 or not cols:
            glyphs[name] = TTGlyphPen(None).glyph()
            advances[name] = (3 * unit, 0)
        else:
            shift = cols[0]
            glyphs[name] = outline(rows, shift, first)
            advances[name] = ((cols[-1] - shift + 2) * unit, 0)
        order.append(name)
        cmap[cp] = name
    fb = FontBuilder(2048, isTTF=True)
    fb.setupGlyphOrder(order)
    fb.setupCharacterMap(cmap)
    fb.setupGlyf(glyphs)
    fb.setupHorizontalMetrics(advances)
    fb.setupHorizontalHeader(ascent=8 * unit, descent=-2 * unit)
    fb.setupNameTable({"familyName": "Nokia Cellphone FC Small", "styleName": "Regular",
                       "fullName": "Nokia Cellphone FC Small", "psName": "NokiaCellphoneFCSmall",
                       "uniqueFontIdentifier": "NokiaCellphoneFCSmall;orb-assets", "version": "Version 1.000",
                       "copyright": "Glyph bitmaps: Spleen 5x8, Copyright (c) 2018-2020 Frederic Cambus",
                       "licenseDescription": "BSD-2-Clause, see nokiafc22.LICENSE.txt.gz"})
    fb.setupOS2(sTypoAscender=8 * unit, sTypoDescender=-2 * unit, sTypoLineGap=0, usWinAscent=8 * unit,
                usWinDescent=2 * unit, usWeightClass=400, achVendID="ORB ")
    fb.setupPost()
    fb.setupHead(unitsPerEm=2048)
    font = fb.font
    _save(font, out)
    _licence(out, pkg, "The glyph bitmaps of Spleen 5x8 (console font), each lit pixel turned into a square "
                       "outline, with accented Latin-1 letters and a few symbols drawn here, made proportional "
                       "and named \"Nokia Cellphone FC Small\".")


def monsterrat(asset, out):
    src, pkg = SOURCES["monsterrat"]
    font = TTFont(src)
    extra = [0x131, 0x141, 0x142, 0x152, 0x153, 0x160, 0x161, 0x178, 0x17D, 0x17E, 0x2022, 0x2026, 0x2039, 0x203A,
             0x2044, 0x2122, 0x2212, 0xFB01, 0xFB02] + list(range(0x100, 0x108)) + list(range(0x10C, 0x110)) \
        + list(range(0x118, 0x11C)) + list(range(0x14C, 0x150)) + list(range(0x16A, 0x16E))
    _subset(font, LATIN + CP1252 + extra)
    _rename(font, "Monsterrat", "Regular", "Monsterrat-Regular")
    _save(font, out)
    _licence(out, pkg, "GNU FreeFont's FreeSans, subset to Latin glyphs and renamed \"Monsterrat\" "
                       "(a modified version; the font exception of its licence applies).")
