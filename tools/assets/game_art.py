"""The game's pictures, drawn with cairo: the heroine's spin sheet, halos,
enemies, the boss, pickups, gauges, star layer, clouds and the menu panels.

Colours are chosen against the play state's purple-to-blue sky. Wherever the
game tests hits pixel by pixel (enemies, boss body, boss bullet, halo), the
interiors are fully opaque; clickable panels are opaque over their shape and
fully transparent around it.
"""
import math
import random

import cairo
from PIL import Image, ImageFilter

import pngio
from draw import ellipse, linear, mix, radial, rounded_rect, set_rgb, smooth_closed

OUTLINE = 0x2E1546


def _ctx(w, h):
    surf = pngio.surface(w, h)
    return surf, cairo.Context(surf)


def _png(surf):
    return pngio.rgba_bytes(pngio.to_image(surf))


def _palette_png(surf, **kw):
    img = pngio.to_image(surf)
    idx, pal = pngio.to_palette(img, **kw)
    return pngio.palette_bytes(img.size[0], img.size[1], idx, pal)


# ---------------------------------------------------------------- enemies

ENEMY = {"body": 0xE0304E, "light": 0xFF8C7A, "dark": 0x7E0E36, "line": 0x3A0722}


def _blob(ctx, cx, cy, r, look=(1, 0), eye=True, palette=ENEMY, line=4.0):
    ellipse(ctx, cx, cy, r, r)
    ctx.set_source(radial(cx, cy, r, [(0, palette["light"]), (0.55, palette["body"]), (1, palette["dark"])],
                          fx=cx - r * 0.35, fy=cy - r * 0.4))
    ctx.fill_preserve()
    set_rgb(ctx, palette["line"])
    ctx.set_line_width(line)
    ctx.stroke()
    # Rim light on the lower right and a glossy spot on the upper left.
    ellipse(ctx, cx - r * 0.38, cy - r * 0.42, r * 0.22, r * 0.13, -0.6)
    set_rgb(ctx, 0xFFFFFF, 0.55)
    ctx.fill()
    if eye:
        er = r * 0.34
        ex, ey = cx - r * 0.12, cy - r * 0.05
        ellipse(ctx, ex, ey, er, er * 1.08)
        ctx.set_source(radial(ex, ey, er, [(0, 0xFFFFFF), (0.8, 0xF6E9F2), (1, 0xD9B8CC)]))
        ctx.fill_preserve()
        set_rgb(ctx, palette["line"])
        ctx.set_line_width(line * 0.7)
        ctx.stroke()
        px, py = ex - er * 0.35 * look[0], ey + er * 0.1 * look[1]
        ellipse(ctx, px, py, er * 0.5, er * 0.56)
        set_rgb(ctx, 0x1A0614)
        ctx.fill()
        ellipse(ctx, px - er * 0.18, py - er * 0.2, er * 0.15, er * 0.15)
        set_rgb(ctx, 0xFFFFFF)
        ctx.fill()
        # A frowning brow.
        ctx.move_to(ex - er * 1.1, ey - er * 1.05)
        ctx.line_to(ex + er * 0.9, ey - er * 1.35)
        set_rgb(ctx, palette["line"])
        ctx.set_line_width(line * 1.1)
        ctx.set_line_cap(cairo.LINE_CAP_ROUND)
        ctx.stroke()


def _bridge(ctx, a, b, width):
    """A fleshy neck between two joined bodies."""
    (ax, ay), (bx, by) = a, b
    dx, dy = bx - ax, by - ay
    d = math.hypot(dx, dy)
    nx, ny = -dy / d * width, dx / d * width
    mx, my = (ax + bx) / 2, (ay + by) / 2
    ctx.move_to(ax + nx, ay + ny)
    ctx.curve_to(mx + nx * 0.45, my + ny * 0.45, mx + nx * 0.45, my + ny * 0.45, bx + nx, by + ny)
    ctx.line_to(bx - nx, by - ny)
    ctx.curve_to(mx - nx * 0.45, my - ny * 0.45, mx - nx * 0.45, my - ny * 0.45, ax - nx, ay - ny)
    ctx.close_path()
    set_rgb(ctx, ENEMY["dark"])
    ctx.fill_preserve()
    set_rgb(ctx, ENEMY["line"])
    ctx.set_line_width(4)
    ctx.stroke()


ENEMY_LAYOUT = {
    1: [(75.5, 75.5, 70)],
    2: [(76.5, 68, 64), (76.5, 139, 64)],
    3: [(114, 66, 61), (66, 166, 61), (172, 150, 61)],
    4: [(66, 64, 58), (190, 78, 58), (76, 168, 58), (190, 172, 57)],
}


def enemy(asset):
    w, h = asset.size
    surf, ctx = _ctx(w, h)
    blobs = ENEMY_LAYOUT[asset.args["count"]]
    for i in range(len(blobs) - 1):
        for j in range(i + 1, len(blobs)):
            a, b = blobs[i], blobs[j]
            if math.hypot(a[0] - b[0], a[1] - b[1]) < 180:
                _bridge(ctx, a[:2], b[:2], 26)
    for k, (cx, cy, r) in enumerate(blobs):
        _blob(ctx, cx, cy, r, look=(1, (k % 2) * 2 - 1))
    if asset.palette:
        return _palette_png(surf)
    return _png(surf)


def enemy_particle(asset):
    surf, ctx = _ctx(30, 30)
    ellipse(ctx, 15, 15, 15, 15)
    ctx.set_source(radial(15, 15, 15, [(0, 0xFFFFFF, 1), (0.25, 0xFFE3A0, 1), (0.55, 0xFF6A4A, 0.75),
                                        (1, 0xE0304E, 0)]))
    ctx.fill()
    return _png(surf)


# ---------------------------------------------------------------- boss

BOSS = {"body": 0x9A1E52, "light": 0xE2507A, "dark": 0x4C0A30, "line": 0x22041A}


def _boss_outline(ctx):
    ctx.new_path()
    ellipse(ctx, 650, 585, 420, 520)
    ellipse(ctx, 255, 390, 255, 245)
    ellipse(ctx, 300, 560, 250, 190)


def boss_body(asset):
    w, h = asset.size
    surf, ctx = _ctx(w, h)
    # Back spikes, drawn first so the body overlaps their roots.
    for i, (bx, by, ang, ln) in enumerate([(470, 150, -1.9, 130), (620, 95, -1.65, 85), (780, 92, -1.35, 82),
                                           (900, 150, -1.05, 135), (960, 260, -0.7, 120)]):
        ctx.move_to(bx - 45 * math.sin(ang), by + 45 * math.cos(ang))
        ctx.line_to(bx + ln * math.cos(ang), by + ln * math.sin(ang))
        ctx.line_to(bx + 45 * math.sin(ang), by - 45 * math.cos(ang))
        ctx.close_path()
        ctx.set_source(linear(bx, by, bx + ln * math.cos(ang), by + ln * math.sin(ang),
                              [(0, BOSS["dark"]), (1, 0xF2B7C9)]))
        ctx.fill_preserve()
        set_rgb(ctx, BOSS["line"])
        ctx.set_line_width(6)
        ctx.stroke()
    # Horns on the head.
    for hx, hy, tx, ty in ((150, 190, 40, 20), (300, 160, 280, 12)):
        ctx.move_to(hx - 40, hy + 20)
        ctx.curve_to(hx - 50, hy - 60, tx + 30, ty + 60, tx, ty)
        ctx.curve_to(tx + 60, ty + 50, hx + 40, hy - 40, hx + 45, hy + 25)
        ctx.close_path()
        ctx.set_source(linear(hx, hy, tx, ty, [(0, 0xC9A27A), (1, 0xFFF3D6)]))
        ctx.fill_preserve()
        set_rgb(ctx, BOSS["line"])
        ctx.set_line_width(6)
        ctx.stroke()
    # The mass: head lobe, jaw and body in one silhouette, outlined only
    # where it meets the air (stroke the union first, then fill over it).
    _boss_outline(ctx)
    set_rgb(ctx, BOSS["line"])
    ctx.set_line_width(16)
    ctx.stroke()
    _boss_outline(ctx)
    ctx.set_fill_rule(cairo.FILL_RULE_WINDING)
    ctx.set_source(radial(520, 520, 760, [(0, BOSS["light"]), (0.45, BOSS["body"]), (1, BOSS["dark"])],
                          fx=260, fy=300))
    ctx.fill()
    # Inside the silhouette: belly plates, cheek and shading.
    _boss_outline(ctx)
    ctx.clip()
    for i in range(6):
        y = 640 + i * 70
        ellipse(ctx, 560 + i * 18, y, 170 - i * 6, 34, 0.12)
        set_rgb(ctx, mix(0xF0A0B8, BOSS["body"], 0.25 + i * 0.08))
        ctx.fill_preserve()
        set_rgb(ctx, BOSS["dark"], 0.8)
        ctx.set_line_width(4)
        ctx.stroke()
    ellipse(ctx, 170, 430, 150, 70, -0.2)
    set_rgb(ctx, 0xFF8FA8, 0.25)
    ctx.fill()
    ctx.set_source(linear(0, 0, 989, 0, [(0, 0x000000, 0), (0.55, 0x000000, 0), (1, 0x12000A, 0.55)]))
    ctx.paint()
    # Darker spots along the back.
    rnd = random.Random(66)
    for i in range(14):
        x, y = rnd.uniform(520, 960), rnd.uniform(140, 560)
        r = rnd.uniform(14, 34)
        ellipse(ctx, x, y, r, r * 0.8, rnd.uniform(0, 3))
        set_rgb(ctx, BOSS["dark"], 0.45)
        ctx.fill()
    # Sockets behind the eyes and the mouth so their frames sit in shadow.
    rounded_rect(ctx, 14, 226, 146, 86, 40)
    set_rgb(ctx, BOSS["dark"])
    ctx.fill()
    rounded_rect(ctx, 22, 356, 124, 124, 50)
    set_rgb(ctx, BOSS["dark"])
    ctx.fill()
    # A heavy brow ridge over the eyes.
    ctx.move_to(4, 236)
    ctx.curve_to(40, 190, 130, 180, 182, 214)
    ctx.curve_to(150, 206, 60, 208, 4, 248)
    ctx.close_path()
    set_rgb(ctx, BOSS["line"])
    ctx.fill()
    ctx.reset_clip()
    return _png(surf)


def boss_eyes(asset):
    surf, ctx = _ctx(136, 180)
    for frame in range(2):
        oy = frame * 90
        for cx in (36, 100):
            cy = oy + 46
            ellipse(ctx, cx, cy, 30, 26)
            set_rgb(ctx, BOSS["line"])
            ctx.fill()
            if frame == 0:
                ellipse(ctx, cx, cy, 26, 22)
                ctx.set_source(radial(cx, cy, 26, [(0, 0xFFFBD0), (0.6, 0xFFD23C), (1, 0xFF7A1A)]))
                ctx.fill()
                ellipse(ctx, cx - 6, cy, 6, 19)
                set_rgb(ctx, 0x1A0208)
                ctx.fill()
                ellipse(ctx, cx - 12, cy - 9, 4, 4)
                set_rgb(ctx, 0xFFFFFF)
                ctx.fill()
                # Angry upper lid, cut to the eye.
                ctx.save()
                ellipse(ctx, cx, cy, 26, 22)
                ctx.clip()
                ctx.move_to(cx - 32, cy - 12 if cx < 60 else cy - 24)
                ctx.line_to(cx + 32, cy - 24 if cx < 60 else cy - 12)
                ctx.line_to(cx + 32, cy - 34)
                ctx.line_to(cx - 32, cy - 34)
                ctx.close_path()
                set_rgb(ctx, BOSS["body"])
                ctx.fill_preserve()
                set_rgb(ctx, BOSS["line"])
                ctx.set_line_width(4)
                ctx.stroke()
                ctx.restore()
            else:
                ellipse(ctx, cx, cy, 26, 22)
                ctx.set_source(radial(cx, cy - 10, 30, [(0, BOSS["light"]), (1, BOSS["body"])]))
                ctx.fill()
                ctx.move_to(cx - 24, cy + 2)
                ctx.curve_to(cx - 10, cy + 14, cx + 10, cy + 14, cx + 24, cy + 2)
                set_rgb(ctx, BOSS["line"])
                ctx.set_line_width(5)
                ctx.set_line_cap(cairo.LINE_CAP_ROUND)
                ctx.stroke()
    return _png(surf)


def boss_mouth(asset):
    surf, ctx = _ctx(117, 640)
    for frame in range(5):
        oy = frame * 128
        t = frame / 4
        cx, cy = 58.5, oy + 64
        rx, ry = 50, 8 + 50 * t
        # Lips.
        ellipse(ctx, cx, cy, rx + 6, ry + 6)
        set_rgb(ctx, BOSS["line"])
        ctx.fill()
        ellipse(ctx, cx, cy, rx, ry)
        ctx.set_source(radial(cx, cy, max(rx, ry), [(0, 0xFF9A3C), (0.35, 0xB0102A), (1, 0x2A0010)]))
        ctx.fill()
        # Teeth along both jaws.
        for k in range(5):
            tx = cx - 36 + k * 18
            for up in (True, False):
                base = cy - ry * 0.92 if up else cy + ry * 0.92
                tip = base + (1 if up else -1) * (6 + 10 * t)
                ctx.move_to(tx - 7, base)
                ctx.line_to(tx, tip)
                ctx.line_to(tx + 7, base)
                ctx.close_path()
                set_rgb(ctx, 0xFFF6E8)
                ctx.fill()
        if frame == 0:
            ctx.move_to(cx - rx, cy)
            ctx.line_to(cx + rx, cy)
            set_rgb(ctx, BOSS["line"])
            ctx.set_line_width(4)
            ctx.stroke()
    return _png(surf)


def boss_bullet(asset):
    surf, ctx = _ctx(71, 71)
    ellipse(ctx, 35.5, 35.5, 33.5, 33.5)
    set_rgb(ctx, 0x4A0A3A)
    ctx.fill()
    ellipse(ctx, 35.5, 35.5, 30.5, 30.5)
    ctx.set_source(radial(35.5, 35.5, 30.5, [(0, 0xFFFFFF), (0.3, 0xFFD6F0), (0.7, 0xFF3FB0), (1, 0xB0107A)],
                          fx=29, fy=28))
    ctx.fill()
    ctx.set_line_width(3)
    set_rgb(ctx, 0xFFE0F4)
    ctx.arc(35.5, 35.5, 21, -2.6, -1.3)
    ctx.stroke()
    return _palette_png(surf)


# ---------------------------------------------------------------- heroine

SKIN, HAIR, HAIR_DARK = 0xFFE2D2, 0xFFD45C, 0xE6902E
DRESS, DRESS_SHADE, TRIM = 0xFFFFFF, 0xCFC3FF, 0xFF76B6
WING, WING_SHADE, LINE = 0xFFFFFF, 0xC9D6FF, 0x3E2468


def _wing(ctx, ox, oy, angle, span, shade):
    """A feathered wing rooted at (ox, oy), pointing at `angle` (radians,
    measured from the leftward direction, upward positive)."""
    ctx.save()
    ctx.translate(ox, oy)
    ctx.rotate(angle)
    # In this frame the wing points along −x.
    feathers = 7
    for i in range(feathers):
        f = i / (feathers - 1)
        length = span * (1.0 - 0.45 * f)
        spread = 0.10 + 0.62 * f
        ctx.save()
        ctx.rotate(-spread)
        ellipse(ctx, -length * 0.5, 0, length * 0.52, span * 0.085)
        ctx.set_source(linear(0, 0, -length, 0, [(0, mix(WING, WING_SHADE, shade)),
                                                (1, mix(WING_SHADE, 0x9FB4F0, shade))]))
        ctx.fill_preserve()
        set_rgb(ctx, LINE)
        ctx.set_line_width(2.4)
        ctx.stroke()
        ctx.restore()
    # The wing's arm over the feather roots.
    ellipse(ctx, -span * 0.28, -span * 0.02, span * 0.32, span * 0.1, -0.05)
    ctx.set_source(linear(0, -span * 0.1, 0, span * 0.1, [(0, WING), (1, mix(WING, WING_SHADE, 0.5 + shade / 2))]))
    ctx.fill_preserve()
    set_rgb(ctx, LINE)
    ctx.set_line_width(2.4)
    ctx.stroke()
    ctx.restore()


def _body(ctx, front, shade):
    """The heroine in local coordinates: core (her chest) at (0, 0), flying
    to +x with her head just ahead of the core and everything else trailing."""
    lw = 2.6
    # Hair streaming back.
    pts = [(40, -44), (0, -54), (-80, -46), (-170, -62), (-250, -44), (-320, -58), (-280, -20), (-200, -12),
           (-120, 2), (-40, -2), (20, -8)]
    smooth_closed(ctx, pts)
    ctx.set_source(linear(40, 0, -320, 0, [(0, mix(HAIR, HAIR_DARK, shade * 0.6)), (1, HAIR_DARK)]))
    ctx.fill_preserve()
    set_rgb(ctx, LINE)
    ctx.set_line_width(lw)
    ctx.stroke()
    for k in range(3):
        ctx.move_to(10, -34 + k * 8)
        ctx.curve_to(-60, -44 + k * 10, -140, -34 + k * 12, -230 + k * 20, -40 + k * 10)
        set_rgb(ctx, HAIR_DARK, 0.7)
        ctx.set_line_width(2)
        ctx.stroke()
    # Legs trailing.
    for dy, col in ((12, mix(SKIN, 0xD8A898, 0.4)), (0, SKIN)):
        ctx.move_to(-90, dy - 8)
        ctx.curve_to(-150, dy - 6, -200, dy, -245, dy + 6)
        ctx.line_to(-244, dy + 14)
        ctx.curve_to(-200, dy + 12, -150, dy + 10, -90, dy + 10)
        ctx.close_path()
        set_rgb(ctx, mix(col, 0x9A8AA0, shade * 0.5))
        ctx.fill_preserve()
        set_rgb(ctx, LINE)
        ctx.set_line_width(lw)
        ctx.stroke()
    # Dress: fitted at the shoulders, flaring back into a fluttering hem.
    ctx.move_to(26, -24)
    ctx.curve_to(-10, -34, -70, -34, -120, -40)
    ctx.curve_to(-140, -44, -156, -50, -168, -50)
    hem = [(-176, -30), (-168, -10), (-180, 10), (-170, 30), (-182, 50)]
    px, py = -168, -50
    for hx, hy in hem:
        ctx.curve_to(px - 14, (py + hy) / 2, hx - 14, (py + hy) / 2, hx, hy)
        px, py = hx, hy
    ctx.curve_to(-150, 48, -130, 40, -110, 36)
    ctx.curve_to(-60, 36, -10, 34, 26, 22)
    ctx.close_path()
    ctx.set_source(linear(0, -50, 0, 50, [(0, mix(DRESS, DRESS_SHADE, shade)), (1, DRESS_SHADE)]))
    ctx.fill_preserve()
    set_rgb(ctx, LINE)
    ctx.set_line_width(lw)
    ctx.stroke()
    # Folds and a ribbon at the waist.
    for fy in (-22, 0, 22):
        ctx.move_to(-70, fy * 0.6)
        ctx.curve_to(-110, fy * 0.9, -140, fy * 1.3, -165, fy * 1.6)
        set_rgb(ctx, DRESS_SHADE if front else 0xA898E0, 0.9)
        ctx.set_line_width(2.2)
        ctx.stroke()
    ctx.move_to(-40, -32)
    ctx.curve_to(-58, -10, -58, 20, -40, 35)
    set_rgb(ctx, TRIM)
    ctx.set_line_width(6)
    ctx.stroke()
    # Ribbon tails streaming from the waist.
    ctx.move_to(-44, 30)
    ctx.curve_to(-80, 52, -110, 50, -140, 70)
    ctx.curve_to(-112, 58, -84, 62, -50, 36)
    ctx.close_path()
    set_rgb(ctx, TRIM)
    ctx.fill_preserve()
    set_rgb(ctx, LINE)
    ctx.set_line_width(1.6)
    ctx.stroke()
    # Arm reaching forward.
    ctx.move_to(10, 6)
    ctx.curve_to(28, 10, 40, 16, 54, 16)
    ctx.line_to(55, 24)
    ctx.curve_to(40, 26, 26, 22, 8, 18)
    ctx.close_path()
    set_rgb(ctx, mix(SKIN, 0x9A8AA0, shade * 0.5))
    ctx.fill_preserve()
    set_rgb(ctx, LINE)
    ctx.set_line_width(lw)
    ctx.stroke()
    # Head.
    ellipse(ctx, 30, -24, 21, 20)
    if front:
        ctx.set_source(radial(30, -24, 21, [(0, SKIN), (1, mix(SKIN, 0xE8B0A0, 0.6))], fx=36, fy=-30))
    else:
        ctx.set_source(radial(30, -24, 21, [(0, HAIR), (1, HAIR_DARK)]))
    ctx.fill_preserve()
    set_rgb(ctx, LINE)
    ctx.set_line_width(lw)
    ctx.stroke()
    # Her own halo, floating above her head.
    ellipse(ctx, 26, -58, 17, 5.5, -0.25)
    set_rgb(ctx, 0xB8781E)
    ctx.set_line_width(6.5)
    ctx.stroke_preserve()
    set_rgb(ctx, 0xFFE27A)
    ctx.set_line_width(3.5)
    ctx.stroke()
    if front:
        # Fringe, eye and blush.
        ctx.move_to(10, -30)
        ctx.curve_to(16, -50, 42, -52, 50, -34)
        ctx.curve_to(38, -40, 26, -38, 10, -30)
        set_rgb(ctx, HAIR)
        ctx.fill_preserve()
        set_rgb(ctx, LINE)
        ctx.set_line_width(2)
        ctx.stroke()
        ellipse(ctx, 40, -24, 3, 4.4)
        set_rgb(ctx, LINE)
        ctx.fill()
        ellipse(ctx, 38, -14, 4.5, 2.4)
        set_rgb(ctx, TRIM, 0.5)
        ctx.fill()


def _core(ctx, x, y, pulse):
    ellipse(ctx, x, y, 62, 62)
    ctx.set_source(radial(x, y, 62, [(0, 0xFFF4C8, 0.85), (0.45, 0xFFD35A, 0.35), (1, 0xFFD35A, 0)]))
    ctx.fill()
    r = 26 + 1.5 * pulse
    ellipse(ctx, x, y, r, r)
    ctx.set_source(radial(x, y, r, [(0, 0xFFFFFF), (0.55, 0xFFF2B0), (1, 0xFFB43C)], fx=x - 7, fy=y - 7))
    ctx.fill_preserve()
    set_rgb(ctx, 0xB8681E)
    ctx.set_line_width(2.5)
    ctx.stroke()
    # A four-pointed sparkle over the core.
    ctx.move_to(x, y - r - 12)
    ctx.line_to(x + 4, y - 4)
    ctx.line_to(x + r + 12, y)
    ctx.line_to(x + 4, y + 4)
    ctx.line_to(x, y + r + 12)
    ctx.line_to(x - 4, y + 4)
    ctx.line_to(x - r - 12, y)
    ctx.line_to(x - 4, y - 4)
    ctx.close_path()
    set_rgb(ctx, 0xFFFFFF, 0.9)
    ctx.fill()


def _trail(ctx, k, cx, cy):
    rnd = random.Random(500 + k)
    for i in range(5):
        y = cy - 40 + i * 20 + 6 * math.sin((k / 28 + i / 5) * 2 * math.pi)
        ctx.move_to(cx - 120, y)
        ctx.line_to(cx - 440 - i * 4, y + 4)
        ctx.set_source(linear(cx - 120, 0, cx - 456, 0, [(0, 0xFFFFFF, 0.45), (1, 0xFFFFFF, 0)]))
        ctx.set_line_width(6 - i % 3)
        ctx.set_line_cap(cairo.LINE_CAP_ROUND)
        ctx.stroke()
    for i in range(14):
        sx = cx - 140 - ((i * 31 + k * 12) % 310)
        sy = cy - 60 + rnd.uniform(0, 120)
        s = 2 + (i % 3)
        ellipse(ctx, sx, sy, s, s)
        set_rgb(ctx, 0xFFF4C8, 0.9 * (1 - (cx - sx) / 470))
        ctx.fill()


def velora(asset):
    """28 frames of a barrel roll: the body turns over (face, then back) while
    the wings beat, the far and near wing trading shades as she turns."""
    fw, fh = asset.frames
    frames = asset.size[1] // fh
    sheet = Image.new("RGBA", asset.size)
    cx, cy = 456, 300  # centre of the 60 × 60 hit box at (426, 270)
    for k in range(frames):
        surf, ctx = _ctx(fw, fh)
        ctx.rectangle(0, 2, fw, fh - 4)
        ctx.clip()
        theta = 2 * math.pi * k / frames
        sy = math.cos(theta)
        front = sy >= 0
        shade = (1 - sy) / 2
        beat = math.sin(2 * theta)
        up = math.radians(52 + 16 * beat)
        _trail(ctx, k, cx, cy)
        far, near = (0.55 + 0.3 * shade, 0.15 * shade) if front else (0.15 * (1 - shade), 0.55 + 0.3 * (1 - shade))
        _wing(ctx, cx - 34, cy - 10 * sy, up + math.radians(14), 275, far)
        _wing(ctx, cx - 20, cy - 16 * sy, up, 300, near)
        ctx.save()
        ctx.translate(cx, cy)
        ctx.rotate(0.08 * math.sin(theta))
        ctx.scale(1, sy if abs(sy) > 0.14 else math.copysign(0.14, sy if sy else 1))
        _body(ctx, front, shade)
        ctx.restore()
        _core(ctx, cx, cy, math.sin(theta * 2))
        sheet.paste(pngio.to_image(surf), (0, k * fh))
    return pngio.rgba_bytes(sheet)


def halo(asset):
    fw, fh = asset.frames
    frames = asset.size[1] // fh
    surf, ctx = _ctx(*asset.size)
    for k in range(frames):
        cx, cy = fw / 2, k * fh + fh / 2
        turn = math.pi * k / frames
        rx = 19.5
        ry = max(5.0, 19.5 * abs(math.cos(turn)))
        tilt = -0.35
        # A darker rim around a light band: in play the colour offsets turn
        # the band white-gold and the rim deep gold.
        ellipse(ctx, cx, cy, rx + 4.5, ry + 4.5, tilt)
        ellipse(ctx, cx, cy, max(rx - 4.5, 1), max(ry - 4.5, 1), tilt)
        ctx.set_fill_rule(cairo.FILL_RULE_EVEN_ODD)
        set_rgb(ctx, 0x444444)
        ctx.fill()
        ellipse(ctx, cx, cy, rx + 3, ry + 3, tilt)
        ellipse(ctx, cx, cy, max(rx - 3, 1), max(ry - 3, 1), tilt)
        ctx.set_source(linear(cx - rx, cy - ry, cx + rx, cy + ry, [(0, 0xFFFFFF), (0.5, 0xE6E6E6), (1, 0xB8B8B8)]))
        ctx.fill()
        ctx.set_fill_rule(cairo.FILL_RULE_WINDING)
        # Glint that travels round the ring.
        a = 2 * math.pi * k / frames
        gx = cx + rx * math.cos(a) * math.cos(tilt) - ry * math.sin(a) * math.sin(tilt)
        gy = cy + rx * math.cos(a) * math.sin(tilt) + ry * math.sin(a) * math.cos(tilt)
        ellipse(ctx, gx, gy, 3, 3)
        set_rgb(ctx, 0xFFFFFF)
        ctx.fill()
    return _png(surf)


# ---------------------------------------------------------------- pickups and HUD

def feather(asset):
    surf, ctx = _ctx(38, 22)
    ctx.move_to(2, 15)
    ctx.curve_to(10, 3, 26, 1, 36, 4)
    ctx.curve_to(30, 12, 18, 19, 6, 19)
    ctx.close_path()
    ctx.set_source(linear(0, 0, 38, 22, [(0, 0xFFFFFF), (1, 0xD8E2FF)]))
    ctx.fill_preserve()
    set_rgb(ctx, LINE)
    ctx.set_line_width(1.4)
    ctx.stroke()
    ctx.move_to(1, 20)
    ctx.curve_to(12, 13, 24, 8, 35, 5)
    set_rgb(ctx, 0xE0A030)
    ctx.set_line_width(1.6)
    ctx.stroke()
    for i in range(4):
        x = 12 + i * 6
        ctx.move_to(x, 13 - i * 1.5)
        ctx.line_to(x - 3, 17 - i * 1.2)
        set_rgb(ctx, 0xB8C6F0)
        ctx.set_line_width(1)
        ctx.stroke()
    return _png(surf)


def _heart_path(ctx, cx, cy, s):
    ctx.move_to(cx, cy + s * 0.95)
    ctx.curve_to(cx - s * 1.35, cy + s * 0.05, cx - s * 0.95, cy - s * 1.05, cx, cy - s * 0.42)
    ctx.curve_to(cx + s * 0.95, cy - s * 1.05, cx + s * 1.35, cy + s * 0.05, cx, cy + s * 0.95)
    ctx.close_path()


def heart(asset):
    surf, ctx = _ctx(69, 69)
    _heart_path(ctx, 34.5, 36, 30)
    ctx.set_source(radial(34.5, 34, 36, [(0, 0xFF8A9A), (0.5, 0xF0284A), (1, 0x9A0A2A)], fx=24, fy=22))
    ctx.fill_preserve()
    set_rgb(ctx, 0x4A0418)
    ctx.set_line_width(3)
    ctx.stroke()
    ellipse(ctx, 23, 24, 7, 4.5, -0.7)
    set_rgb(ctx, 0xFFFFFF, 0.8)
    ctx.fill()
    return _png(surf)


def power_fill(asset):
    surf, ctx = _ctx(84, 84)
    ellipse(ctx, 42, 42, 35, 35)
    ctx.set_source(radial(42, 42, 35, [(0, 0xFFFCE0), (0.5, 0xFFD84A), (1, 0xF09A20)], fx=34, fy=32))
    ctx.fill()
    return _png(surf)


def power_outline(asset):
    surf, ctx = _ctx(84, 84)
    ellipse(ctx, 42, 42, 41, 41)
    ellipse(ctx, 42, 42, 33, 33)
    ctx.set_fill_rule(cairo.FILL_RULE_EVEN_ODD)
    ctx.set_source(linear(0, 0, 0, 84, [(0, 0xFFFFFF), (0.5, 0xD6CCF6), (1, 0x8A78D0)]))
    ctx.fill()
    ctx.set_fill_rule(cairo.FILL_RULE_WINDING)
    ctx.set_line_width(2)
    set_rgb(ctx, LINE)
    ctx.arc(42, 42, 40, 0, 2 * math.pi)
    ctx.stroke()
    ctx.arc(42, 42, 33.5, 0, 2 * math.pi)
    ctx.stroke()
    # Small feather mark at the top of the ring.
    ctx.move_to(42, 3)
    ctx.line_to(45, 8)
    ctx.line_to(42, 11)
    ctx.line_to(39, 8)
    ctx.close_path()
    set_rgb(ctx, 0xFFD84A)
    ctx.fill()
    return _png(surf)


# ---------------------------------------------------------------- sky

def stars(asset):
    """Sparse stars that tile horizontally: every star is also drawn one
    width to the left and right, so copies side by side (flipped too) meet
    without a seam."""
    w, h = asset.size
    tints = [(255, 255, 255), (200, 222, 255), (255, 238, 190)]
    levels = 16
    rnd = random.Random(42)
    layers = []
    for t in range(len(tints)):
        surf = cairo.ImageSurface(cairo.FORMAT_A8, w, h)
        layers.append((surf, cairo.Context(surf)))
    for i in range(420):
        x, y = rnd.uniform(0, w), rnd.uniform(0, h)
        t = rnd.choice((0, 0, 0, 1, 1, 2))
        big = rnd.random()
        surf, ctx = layers[t]
        for dx in (-w, 0, w):
            sx = x + dx
            if big > 0.96:
                for ang in (0, math.pi / 2):
                    ctx.save()
                    ctx.translate(sx, y)
                    ctx.rotate(ang)
                    ellipse(ctx, 0, 0, 7, 1.1)
                    ctx.restore()
                    ctx.set_source_rgba(0, 0, 0, 0.9)
                    ctx.fill()
                ellipse(ctx, sx, y, 2.2, 2.2)
                ctx.set_source_rgba(0, 0, 0, 1)
                ctx.fill()
            else:
                r = 0.7 + 1.5 * big * big
                ellipse(ctx, sx, y, r, r)
                ctx.set_source_rgba(0, 0, 0, 0.55 + 0.45 * big)
                ctx.fill()
    alphas = []
    for surf, _ in layers:
        surf.flush()
        stride = surf.get_stride()
        data = bytes(surf.get_data())
        alphas.append([data[y * stride:y * stride + w] for y in range(h)])
    palette = [(0, 0, 0, 0)]
    for col in tints:
        for lv in range(1, levels + 1):
            palette.append(col + (round(255 * lv / levels),))
    idx = bytearray(w * h)
    for y in range(h):
        rows = [a[y] for a in alphas]
        base = y * w
        for x in range(w):
            best, bt = 0, 0
            for t in range(len(tints)):
                v = rows[t][x]
                if v > best:
                    best, bt = v, t
            if best >= 8:
                lv = max(1, min(levels, round(best * levels / 255)))
                idx[base + x] = 1 + bt * levels + lv - 1
    return pngio.palette_bytes(w, h, idx, palette)


def cloud(asset):
    """A cumulus top: billows along a dome, the mass reaching down to the
    bottom edge, light grey so the play state's colour offsets tint it."""
    w, h = asset.size
    rnd = random.Random(7000 + asset.args["seed"])
    surf, ctx = _ctx(w, h)
    pad = 7
    n = 5 + rnd.randint(0, 2)
    peak_at = rnd.uniform(0.38, 0.62)
    base_r = (w - 2 * pad) / (n * 1.02)

    def profile(t):
        # Height of the dome's top (0 = image top) at t in [0, 1].
        d = abs(t - peak_at) / max(peak_at, 1 - peak_at)
        return pad + h * (0.04 + 0.74 * d ** 1.5)

    billows = []
    for i in range(n):
        t = i / (n - 1)
        r = base_r * (0.62 + 0.5 * math.sin(math.pi * t)) * rnd.uniform(0.88, 1.08)
        x = pad + r + t * (w - 2 * pad - 2 * r)
        y = min(max(pad + r, profile(t) + r * 0.9), h - r * 0.35)
        billows.append((x, y, r))
    # A few smaller puffs in front, lower down, for depth.
    front = []
    for i in range(n - 2):
        x0, y0, r0 = billows[i + 1]
        front.append((x0 + rnd.uniform(-0.3, 0.3) * r0, y0 + r0 * rnd.uniform(0.55, 0.8), r0 * rnd.uniform(0.6, 0.8)))

    def mass():
        ctx.new_path()
        for x, y, r in billows + front:
            ellipse(ctx, x, y, r, r)
        first, last = billows[0], billows[-1]
        ctx.move_to(first[0] - first[2] * 0.95, first[1])
        for x, y, r in billows:
            ctx.line_to(x, y)
        ctx.line_to(last[0] + last[2] * 0.95, last[1])
        ctx.line_to(last[0] + last[2] * 0.95, h)
        ctx.line_to(first[0] - first[2] * 0.95, h)
        ctx.close_path()

    mass()
    ctx.set_source(linear(0, 0, 0, h, [(0, 0xD8D8E2), (0.5, 0xC6C8D4), (1, 0xAEB0C2)]))
    ctx.fill()
    for x, y, r in sorted(billows, key=lambda b: b[1]) + front:
        # Lit from above: a bright cap on each billow and a soft shade under it.
        ellipse(ctx, x, y, r, r)
        ctx.set_source(radial(x, y, r, [(0, 0xECECF2, 0.95), (0.6, 0xDCDCE6, 0.5), (1, 0xC8CAD6, 0)],
                              fx=x - r * 0.25, fy=y - r * 0.5))
        ctx.fill()
        ctx.save()
        ellipse(ctx, x, y, r, r)
        ctx.clip()
        ellipse(ctx, x + r * 0.1, y + r * 1.15, r * 1.05, r * 0.6)
        set_rgb(ctx, 0xA8AABC, 0.35)
        ctx.fill()
        ctx.restore()
    img = pngio.to_image(surf)
    # Soft edges: blur the premultiplied picture a little.
    img = img.convert("RGBa").filter(ImageFilter.GaussianBlur(2.2)).convert("RGBA")
    return pngio.rgba_bytes(img)


# ---------------------------------------------------------------- menus

PANEL_FACE, PANEL_EDGE, PANEL_RIM = 0xFBF7FF, 0xE4DAFA, 0x6A3FC0


def _panel(ctx, w, h, radius):
    rounded_rect(ctx, 2, 2, w - 4, h - 4, radius)
    ctx.set_source(linear(0, 0, 0, h, [(0, PANEL_RIM), (1, 0x3E2288)]))
    ctx.fill()
    rounded_rect(ctx, 10, 10, w - 20, h - 20, radius - 8)
    ctx.set_source(linear(0, 0, 0, h, [(0, PANEL_FACE), (1, PANEL_EDGE)]))
    ctx.fill()
    rounded_rect(ctx, 16, 16, w - 32, h - 32, radius - 14)
    set_rgb(ctx, 0xC9B8F2)
    ctx.set_line_width(2)
    ctx.stroke()
    # Gloss across the top.
    rounded_rect(ctx, 22, 20, w - 44, min(60, h * 0.2), 24)
    ctx.set_source(linear(0, 20, 0, 20 + min(60, h * 0.2), [(0, 0xFFFFFF, 0.85), (1, 0xFFFFFF, 0)]))
    ctx.fill()


def _sparkle(ctx, x, y, r):
    ctx.move_to(x, y - r)
    for k in range(1, 8):
        a = math.pi / 4 * k - math.pi / 2
        d = r if k % 2 == 0 else r * 0.28
        ctx.line_to(x + d * math.cos(a), y + d * math.sin(a))
    ctx.close_path()
    set_rgb(ctx, 0xF2B92C)
    ctx.fill_preserve()
    set_rgb(ctx, 0x8A5A10)
    ctx.set_line_width(1.2)
    ctx.stroke()


def _pill(ctx, x, y, w, h):
    rounded_rect(ctx, x, y, w, h, h / 2)
    ctx.set_source(linear(0, y, 0, y + h, [(0, 0xFFFFFF), (1, 0xF2ECFF)]))
    ctx.fill_preserve()
    set_rgb(ctx, 0xA48AE0)
    ctx.set_line_width(3)
    ctx.stroke()


def menu_panel(asset):
    w, h = asset.size
    surf, ctx = _ctx(w, h)
    style = asset.args["style"]
    _panel(ctx, w, h, 48 if style != "mini" else 40)
    if style != "mini":
        for sx, sy in ((34, 34), (w - 34, 34), (34, h - 34), (w - 34, h - 34)):
            _sparkle(ctx, sx, sy, 11)
    if style == "small":
        _pill(ctx, 172, 200, 200, 70)
    elif style == "large":
        _pill(ctx, 40, 472, 449, 96)
        for y in (180, 240, 300, 390):
            ctx.move_to(60, y + 62)
            ctx.line_to(w - 60, y + 62)
            set_rgb(ctx, 0xD6C8F4)
            ctx.set_line_width(2)
            ctx.stroke()
    return _png(surf)


def back(asset):
    surf, ctx = _ctx(147, 145)
    ellipse(ctx, 73.5, 72.5, 68, 68)
    ctx.set_source(linear(0, 0, 0, 145, [(0, PANEL_RIM), (1, 0x3E2288)]))
    ctx.fill()
    ellipse(ctx, 73.5, 72.5, 58, 58)
    ctx.set_source(linear(0, 0, 0, 145, [(0, PANEL_FACE), (1, PANEL_EDGE)]))
    ctx.fill()
    # Left arrow.
    ctx.move_to(34, 72.5)
    ctx.line_to(70, 40)
    ctx.line_to(70, 60)
    ctx.line_to(110, 60)
    ctx.line_to(110, 85)
    ctx.line_to(70, 85)
    ctx.line_to(70, 105)
    ctx.close_path()
    set_rgb(ctx, PANEL_RIM)
    ctx.fill()
    return _palette_png(surf)
