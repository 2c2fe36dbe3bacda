"""The engine's own pictures: emblem, button sheet, mouse cursor, virtual-pad
atlas and its region list, and the debugger's icons."""
import math

import assetlist
import pngio
from draw import ellipse, radial, rgb, rounded_rect, set_rgb, text_path
from PIL import Image

EMBLEM = {"yellow": 0xFFC132, "red": 0xF5274E, "blue": 0x3B41FF, "cyan": 0x04CDFB, "green": 0x00B922}


def _emblem_surface(s):
    """Four corner pieces around a green diamond, with clear gaps between
    them (at least two pixels, so even the 12-pixel icon keeps them)."""
    import cairo
    surf = pngio.surface(s, s)
    ctx = cairo.Context(surf)
    gap = max(2.0, 0.07 * s)
    lim = 0.5 * s - gap / 2
    cut = 0.5 * s  # the pieces' inner edge lies on x + y = cut
    for (sx, sy), col in (((0, 0), "yellow"), ((1, 0), "red"), ((0, 1), "blue"), ((1, 1), "cyan")):
        ctx.save()
        if sx:
            ctx.translate(s, 0)
            ctx.scale(-1, 1)
        if sy:
            ctx.translate(0, s)
            ctx.scale(1, -1)
        ctx.move_to(0, 0)
        ctx.line_to(lim, 0)
        ctx.line_to(lim, cut - lim)
        ctx.line_to(cut - lim, lim)
        ctx.line_to(0, lim)
        ctx.close_path()
        ctx.restore()
        set_rgb(ctx, EMBLEM[col])
        ctx.fill()
    d = s - cut - gap * math.sqrt(2)  # half-diagonal: the same gap to every piece
    c = s / 2
    ctx.move_to(c, c - d)
    ctx.line_to(c + d, c)
    ctx.line_to(c, c + d)
    ctx.line_to(c - d, c)
    ctx.close_path()
    set_rgb(ctx, EMBLEM["green"])
    ctx.fill()
    return surf


def emblem(asset):
    w, _ = asset.size
    return pngio.rgba_bytes(pngio.to_image(_emblem_surface(w)))


def button(asset):
    """Three 80 × 20 bevelled grey faces: normal, highlight, pressed."""
    img = Image.new("RGBA", (80, 60))
    px = img.load()
    faces = [(192, 242, 135, None), (211, 251, 165, None), (161, None, None, 116)]
    for f, (face, light, dark, inset) in enumerate(faces):
        oy = f * 20
        for y in range(20):
            for x in range(80):
                if x in (0, 79) or y in (0, 19):
                    v = 0
                elif inset is not None and (y == 1 or x == 1):
                    v = inset
                elif light is not None and (y == 1 or x == 1) and not (y == 18 or x == 78):
                    v = light
                elif dark is not None and (y == 18 or x == 78):
                    v = dark
                else:
                    v = face
                px[x, oy + y] = (v, v, v, 255)
    return pngio.rgba_bytes(img)


def cursor(asset):
    """An arrow pointer, tip at pixel (0, 0)."""
    import cairo
    surf = pngio.surface(24, 32)
    ctx = cairo.Context(surf)
    pts = [(0.6, 0.6), (0.6, 26), (6.6, 20.4), (10.6, 29.5), (15, 27.6), (11.2, 18.8), (19, 18.8)]
    ctx.move_to(*pts[0])
    for p in pts[1:]:
        ctx.line_to(*p)
    ctx.close_path()
    ctx.set_line_join(cairo.LINE_JOIN_MITER)
    ctx.set_source_rgb(180 / 255, 191 / 255, 203 / 255)
    ctx.fill_preserve()
    ctx.set_source_rgb(19 / 255, 28 / 255, 27 / 255)
    ctx.set_line_width(1.6)
    ctx.stroke()
    return pngio.rgba_bytes(pngio.to_image(surf))


def _arrow_path(ctx, cx, cy, r, direction):
    # A chunky arrow pointing up, rotated to the direction.
    ang = {"up": 0, "right": math.pi / 2, "down": math.pi, "left": -math.pi / 2}[direction]
    ctx.save()
    ctx.translate(cx, cy)
    ctx.rotate(ang)
    ctx.move_to(0, -r)
    ctx.line_to(r * 0.85, r * 0.05)
    ctx.line_to(r * 0.35, r * 0.05)
    ctx.line_to(r * 0.35, r * 0.8)
    ctx.line_to(-r * 0.35, r * 0.8)
    ctx.line_to(-r * 0.35, r * 0.05)
    ctx.line_to(-r * 0.85, r * 0.05)
    ctx.close_path()
    ctx.restore()


def virtual_input(asset):
    import cairo
    surf = pngio.surface(399, 183)
    ctx = cairo.Context(surf)
    shades = [(0x5A6478, 0xE8ECF4), (0x7C88A0, 0xFFFFFF), (0x3A4254, 0xB8C0D0)]
    faces = {"a": "A", "b": "B", "c": "C", "x": "X", "y": "Y"}
    for name, x, y, w, h in assetlist.VIRTUAL_INPUT_REGIONS:
        if name == "base":
            cx, cy = x + w / 2, y + h / 2
            ellipse(ctx, cx, cy, 41, 41)
            ctx.set_source(radial(cx, cy, 41, [(0, 0x3A4254, 0.35), (0.85, 0x5A6478, 0.55), (1, 0x5A6478, 0.7)]))
            ctx.fill_preserve()
            set_rgb(ctx, 0xE8ECF4, 0.8)
            ctx.set_line_width(2.5)
            ctx.stroke()
            continue
        if name == "thumb":
            cx, cy = x + w / 2, y + h / 2
            ellipse(ctx, cx, cy, 25, 25)
            ctx.set_source(radial(cx, cy, 25, [(0, 0xFFFFFF), (1, 0x9AA4B8)], fx=cx - 8, fy=cy - 8))
            ctx.fill_preserve()
            set_rgb(ctx, 0x3A4254)
            ctx.set_line_width(2)
            ctx.stroke()
            continue
        for i, (body, ink) in enumerate(shades):
            cx, cy = x + 22 + 44 * i, y + h / 2
            ellipse(ctx, cx, cy, 20.5, 20.5)
            ctx.set_source(radial(cx, cy, 21, [(0, body), (1, body)]))
            ctx.fill_preserve()
            set_rgb(ctx, ink, 0.9)
            ctx.set_line_width(2)
            ctx.stroke()
            if name in faces:
                text_path(ctx, faces[name], cx, cy, 24)
            else:
                _arrow_path(ctx, cx, cy, 12, name)
            set_rgb(ctx, ink)
            ctx.fill()
    return pngio.rgba_bytes(pngio.to_image(surf))


def virtual_input_data(asset):
    return "".join("%s = %d %d %d %d\n" % r for r in assetlist.VIRTUAL_INPUT_REGIONS).encode("ascii")


# Debugger icons. '#' white, '+' near-white, 'g' grey, '.' transparent.
_MAPS = {
    "GraphicArrowLeft": None, "GraphicArrowRight": None,
    "GraphicBitmapLog": [
        "..........#",
        ".........##",
        "........##.",
        ".......##..",
        "......##...",
        ".....##....",
        "..###......",
        ".####......",
        "#####......",
        "####.......",
        "##.........",
    ],
    "GraphicConsole": [
        "...........",
        ".##........",
        "..##.......",
        "...##......",
        "....##.....",
        ".....##....",
        "....##.....",
        "...##......",
        "..##.......",
        ".##........",
        "...........",
    ],
    "GraphicInteractive": [
        "........##.",
        ".......####",
        "......#####",
        ".....#####.",
        "....#####..",
        "...#####...",
        "..#####....",
        ".g####.....",
        ".gg##......",
        "ggg........",
        "g..........",
    ],
    "GraphicLog": ["." * 11 if y % 2 == 0 else ".." + "#" * 7 + ".." for y in range(11)],
    "GraphicStats": [
        "...........",
        ".........##",
        ".........##",
        ".........##",
        ".....##..##",
        ".....##..##",
        ".....##..##",
        ".##..##..##",
        ".##..##..##",
        ".##..##..##",
        ".##..##..##",
    ],
    "GraphicDrawDebug": [
        "...########",
        "..#......##",
        ".#......#.#",
        "########..#",
        "#......#..#",
        "#......#..#",
        "#......#..#",
        "#......#.#.",
        "#......##..",
        "########...",
        "...........",
    ],
    "GraphicCursorCross": ["....." + "#" + "....." if y != 5 else "#" * 11 for y in range(11)],
    "GraphicMoverTool": [
        ".....#.....",
        "....###....",
        "...#.#.#...",
        ".....#.....",
        ".#...#...#.",
        "###########",
        ".#...#...#.",
        ".....#.....",
        "...#.#.#...",
        "....###....",
        ".....#.....",
    ],
    "GraphicTransformCursorScaleX": [
        "..........",
        "..........",
        "..#....#..",
        ".##....##.",
        "##########",
        "##########",
        ".##....##.",
        "..#....#..",
        "..........",
        "..........",
    ],
    "GraphicTransformCursorScaleY": [
        "....##....",
        "...####...",
        "..######..",
        "....##....",
        "....##....",
        "....##....",
        "....##....",
        "..######..",
        "...####...",
        "....##....",
    ],
    "GraphicTransformCursorScaleXY": [
        "#####.....",
        "####......",
        "###.......",
        "##.##.....",
        "#...##....",
        "....##...#",
        ".....##.##",
        ".......###",
        "......####",
        ".....#####",
    ],
    "GraphicTransformTool": [
        "###.....###",
        "###########",
        "###.....###",
        ".#.......#.",
        ".#.......#.",
        ".#.......#.",
        ".#.......#.",
        ".#.......#.",
        "###.......#",
        "#.#########",
        "###.....###",
    ],
    "GraphicMaximizeButton": [
        "###....###",
        "##......##",
        "#.#....#.#",
        "...#..#...",
        "..........",
        "..........",
        "...#..#...",
        "#.#....#.#",
        "##......##",
        "###....###",
    ],
    "GraphicMinimizeButton": [
        "#........#",
        ".#.#..#.#.",
        "..##..##..",
        ".###..###.",
        "..........",
        "..........",
        ".###..###.",
        "..##..##..",
        ".#.#..#.#.",
        "#........#",
    ],
    "GraphicTransformCursorRotate": [
        "...####...",
        "..#...###.",
        ".#....###.",
        "#.....####",
        "#.........",
        "#........#",
        "#........#",
        ".#......#.",
        "..#....#..",
        "...####...",
    ],
}


def _from_map(rows):
    w, h = len(rows[0]), len(rows)
    img = Image.new("RGBA", (w, h))
    px = img.load()
    for y, r in enumerate(rows):
        for x, c in enumerate(r):
            px[x, y] = {"#": (255, 255, 255, 255), "+": (244, 244, 244, 255), "g": (150, 150, 150, 255)}.get(
                c, (0, 0, 0, 0))
    return img


def _arrow_map(left):
    rows = []
    for y in range(11):
        r = "".join("#" if 3 <= x <= 8 and abs(y - 5) <= (x - 3) else "." for x in range(11))
        rows.append(r[::-1] if not left else r)
    if left:
        return rows
    return rows


def _cairo_icon(w, h, paint):
    import cairo
    surf = pngio.surface(w, h)
    ctx = cairo.Context(surf)
    paint(ctx, cairo)
    return pngio.to_image(surf)


def _close(ctx, cairo):
    ctx.set_line_width(1.6)
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    ctx.move_to(1, 1)
    ctx.line_to(7, 7)
    ctx.move_to(7, 1)
    ctx.line_to(1, 7)
    ctx.set_source_rgb(1, 1, 1)
    ctx.stroke()


def _watch(ctx, cairo):
    ctx.set_source_rgb(0.96, 0.96, 0.96)
    ctx.set_line_width(1.5)
    ctx.arc(4.5, 4.5, 3.3, 0, 2 * math.pi)
    ctx.stroke()
    ctx.set_line_width(2.2)
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    ctx.move_to(7.2, 7.2)
    ctx.line_to(10, 10)
    ctx.stroke()


def _eraser(ctx, cairo):
    ctx.set_source_rgb(0.96, 0.96, 0.96)
    ctx.translate(5.5, 5.5)
    ctx.rotate(-math.pi / 4)
    ctx.rectangle(-5, -2.6, 5, 5.2)
    ctx.fill()
    ctx.set_line_width(1)
    ctx.rectangle(0, -2.1, 4.5, 4.2)
    ctx.stroke()


def _handle():
    img = Image.new("RGBA", (10, 10))
    px = img.load()
    for y in range(10):
        for x in range(10):
            if x + y >= 9:
                v = 255 if (x + y) % 2 == 0 else 0
                px[x, y] = (v, v, v, 0xA6)
    return img


def icon(asset):
    motif = asset.args["motif"]
    if motif == "GraphicArrowLeft":
        img = _from_map(_arrow_map(True))
    elif motif == "GraphicArrowRight":
        img = _from_map([r[::-1] for r in _arrow_map(True)])
    elif motif == "GraphicCloseButton":
        img = _cairo_icon(8, 8, _close)
    elif motif == "GraphicWatch":
        img = _cairo_icon(11, 11, _watch)
    elif motif == "GraphicEraserTool":
        img = _cairo_icon(11, 11, _eraser)
    elif motif == "GraphicWindowHandle":
        img = _handle()
    elif motif == "GraphicOrb":
        img = pngio.to_image(_emblem_surface(12))
    elif motif == "GraphicTransformCursorDefault":
        img = _from_map(_MAPS["GraphicCursorCross"])
    else:
        img = _from_map(_MAPS[motif])
    assert img.size == asset.size, (motif, img.size)
    return pngio.rgba_bytes(img)
