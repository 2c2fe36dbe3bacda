"""Small drawing helpers shared by the art scripts (pycairo)."""
import math

import cairo
from fontTools.pens.basePen import BasePen
from fontTools.ttLib import TTFont

LABEL_FONT = "/usr/share/fonts/opentype/league-spartan/LeagueSpartan-Black.otf"
_fonts = {}


def rgb(hexv, a=1.0):
    return ((hexv >> 16) & 255) / 255.0, ((hexv >> 8) & 255) / 255.0, (hexv & 255) / 255.0, a


def set_rgb(ctx, hexv, a=1.0):
    ctx.set_source_rgba(*rgb(hexv, a))


def mix(c1, c2, t):
    a = [(c1 >> s) & 255 for s in (16, 8, 0)]
    b = [(c2 >> s) & 255 for s in (16, 8, 0)]
    v = [round(x + (y - x) * t) for x, y in zip(a, b)]
    return (v[0] << 16) | (v[1] << 8) | v[2]


def radial(cx, cy, r, stops, fx=None, fy=None, r0=0.0):
    g = cairo.RadialGradient(cx if fx is None else fx, cy if fy is None else fy, r0, cx, cy, r)
    for off, col, *alpha in stops:
        g.add_color_stop_rgba(off, *rgb(col, alpha[0] if alpha else 1.0))
    return g


def linear(x0, y0, x1, y1, stops):
    g = cairo.LinearGradient(x0, y0, x1, y1)
    for off, col, *alpha in stops:
        g.add_color_stop_rgba(off, *rgb(col, alpha[0] if alpha else 1.0))
    return g


def rounded_rect(ctx, x, y, w, h, r):
    r = min(r, w / 2, h / 2)
    ctx.new_sub_path()
    ctx.arc(x + w - r, y + r, r, -math.pi / 2, 0)
    ctx.arc(x + w - r, y + h - r, r, 0, math.pi / 2)
    ctx.arc(x + r, y + h - r, r, math.pi / 2, math.pi)
    ctx.arc(x + r, y + r, r, math.pi, 1.5 * math.pi)
    ctx.close_path()


def ellipse(ctx, cx, cy, rx, ry, angle=0.0):
    ctx.save()
    ctx.translate(cx, cy)
    ctx.rotate(angle)
    ctx.scale(max(rx, 1e-3), max(ry, 1e-3))
    ctx.new_sub_path()
    ctx.arc(0, 0, 1, 0, 2 * math.pi)
    ctx.restore()


def smooth_closed(ctx, pts, tension=0.5):
    """A closed Catmull-Rom curve through the points."""
    n = len(pts)
    ctx.move_to(*pts[0])
    for i in range(n):
        p0, p1, p2, p3 = pts[i - 1], pts[i], pts[(i + 1) % n], pts[(i + 2) % n]
        c1 = (p1[0] + (p2[0] - p0[0]) * tension / 3, p1[1] + (p2[1] - p0[1]) * tension / 3)
        c2 = (p2[0] - (p3[0] - p1[0]) * tension / 3, p2[1] - (p3[1] - p1[1]) * tension / 3)
        ctx.curve_to(*c1, *c2, *p2)
    ctx.close_path()


class _CairoPen(BasePen):
    def __init__(self, glyphset, ctx, x, y, scale):
        super().__init__(glyphset)
        self.ctx, self.x, self.y, self.s = ctx, x, y, scale

    def _p(self, pt):
        return self.x + pt[0] * self.s, self.y - pt[1] * self.s

    def _moveTo(self, pt):
        self.ctx.move_to(*self._p(pt))

    def _lineTo(self, pt):
        self.ctx.line_to(*self._p(pt))

    def _curveToOne(self, a, b, c):
        self.ctx.curve_to(*self._p(a), *self._p(b), *self._p(c))

    def _closePath(self):
        self.ctx.close_path()


def text_path(ctx, text, cx, cy, size, font=LABEL_FONT):
    """Adds the outlines of `text`, centred on (cx, cy), to the current path.
    Glyphs come straight from the font file, so no system font is involved."""
    if font not in _fonts:
        _fonts[font] = TTFont(font)
    f = _fonts[font]
    gs = f.getGlyphSet()
    cmap = f.getBestCmap()
    upem = f["head"].unitsPerEm
    s = size / upem
    names = [cmap[ord(c)] for c in text]
    width = sum(f["hmtx"][n][0] for n in names) * s
    cap = f["OS/2"].sCapHeight * s if hasattr(f["OS/2"], "sCapHeight") else size * 0.7
    x = cx - width / 2
    y = cy + cap / 2
    for n in names:
        pen = _CairoPen(gs, ctx, x, y, s)
        gs[n].draw(pen)
        x += f["hmtx"][n][0] * s
