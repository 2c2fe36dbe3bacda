/*
 * Paints display trees, Graphics command lists and bitmaps through a cairo-backed Painter that
 * writes straight into premultiplied pixel buffers. Replayer walks a Graphics list, gathering fill
 * and stroke outlines and painting them whenever a style changes or the list ends. drawObject
 * recurses through a display tree, layering matrices, scroll rects, colour transforms and blend
 * modes. The public entry points set up a Painter over a BitmapData, a stage buffer or a caller's
 * buffer and flush it when done. drawObjectInto draws through a per-thread cache of painters and
 * sets the file-wide smoothing flag only for the length of its draw.
 */
#include "stagekit/display/CairoPainter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "native/cairo/Painter.h"
#include "native/cairo/PixelOps.h"
#include "native/geom/QuadBatch.h"
#include "stagekit/display/BitmapData.h"
#include "stagekit/display/DisplayObjectContainer.h"
#include "stagekit/display/Graphics.h"
#include "stagekit/display/GraphicsPath.h"
#include "stagekit/display/Shader.h"
#include "stagekit/display/Stage.h"

namespace stagekit::display::CairoPainter {

namespace {

namespace nc = native::cairo;
using path::Op;

// Set while BitmapData.draw asks for smoothing of every bitmap it draws.
bool gForceSmoothing = false;

// Every bitmap paint passes its smoothing flag through here, so a smoothing request from
// drawObjectInto reaches bitmaps nested anywhere inside the drawn tree.
bool smoothed(bool smooth) { return smooth || gForceSmoothing; }

// ColorOps is filled by position: the four multipliers, then the four offsets, each in red, green,
// blue, alpha order. Reordering these swaps channels.
nc::ColorOps opsOf(const geom::ColorTransform& ct) {
    return {ct.redMultiplier, ct.greenMultiplier, ct.blueMultiplier, ct.alphaMultiplier,
            ct.redOffset,     ct.greenOffset,     ct.blueOffset,     ct.alphaOffset};
}

// ERASE becomes DestOut, which clears the target where the source is opaque. ALPHA becomes DestIn,
// which keeps the target only where the source has alpha.
nc::Operator operatorOf(OptBlendMode m) {
    if (!m) return nc::Operator::Over;
    switch (*m) {
        case BlendMode::ADD:
            return nc::Operator::Add;
        case BlendMode::ALPHA:
            return nc::Operator::DestIn;
        case BlendMode::DARKEN:
            return nc::Operator::Darken;
        case BlendMode::DIFFERENCE:
            return nc::Operator::Difference;
        case BlendMode::ERASE:
            return nc::Operator::DestOut;
        case BlendMode::HARDLIGHT:
            return nc::Operator::HardLight;
        case BlendMode::LIGHTEN:
            return nc::Operator::Lighten;
        case BlendMode::MULTIPLY:
            return nc::Operator::Multiply;
        case BlendMode::OVERLAY:
            return nc::Operator::Overlay;
        case BlendMode::SCREEN:
            return nc::Operator::Screen;
        case BlendMode::INVERT:
            return nc::Operator::Exclusion;
        // No direct counterparts: drawn as normal.
        case BlendMode::SUBTRACT:
        case BlendMode::LAYER:
        case BlendMode::SHADER:
        case BlendMode::NORMAL:
            return nc::Operator::Over;
    }
    // Reached only by an integer cast to BlendMode outside the named values.
    return nc::Operator::Over;
}

nc::Matrix toPainter(const geom::Matrix& m) { return {m.a, m.b, m.c, m.d, m.tx, m.ty}; }
nc::Matrix toPainter(const native::geom::QuadTransform& m) { return {m.a, m.b, m.c, m.d, m.tx, m.ty}; }

// A zero or non-finite determinant, or a non-finite translation, counts as singular. For example,
// a=0, b=0 (horizontal scale 0) gives det 0, and callers then draw nothing.
bool invertible(const geom::Matrix& m) {
    double det = m.a * m.d - m.b * m.c;
    return det != 0 && std::isfinite(det) && std::isfinite(m.tx) && std::isfinite(m.ty);
}

// The inverse of m, or identity when m has none (pattern matrices).
nc::Matrix inverseOr(const std::optional<geom::Matrix>& m) {
    // The painter's source matrix maps drawing space to pattern space, the reverse of a fill's
    // matrix, hence the inversion. A singular matrix falls back to identity, so the pattern is
    // drawn unscaled.
    geom::Matrix i = m.value_or(geom::Matrix());
    if (!invertible(i)) return {};
    i.invert();
    return toPainter(i);
}

// Clamps a 0..255 value, then scales it to cairo's 0..1. For example, 300 gives 1.0, -5 gives 0
// and 128 gives about 0.502.
double channel(double v) { return std::clamp(v, 0.0, 255.0) / 255.0; }

// A solid colour (0xRRGGBB, alpha 0..1) through a colour transform.
void setSolid(Painter& p, std::uint32_t rgb, double alpha, const geom::ColorTransform& ct) {
    // Alpha is scaled from 0..1 up to 0..255 so that alphaOffset works in the same units as the
    // colour offsets. For example, red 128 with redMultiplier 2 gives 256, which clamps to 1.0.
    p.setColor(channel(((rgb >> 16) & 0xFF) * ct.redMultiplier + ct.redOffset),
               channel(((rgb >> 8) & 0xFF) * ct.greenMultiplier + ct.greenOffset),
               channel((rgb & 0xFF) * ct.blueMultiplier + ct.blueOffset),
               channel(alpha * 255.0 * ct.alphaMultiplier + ct.alphaOffset));
}

// The pixels of a bitmap with a colour transform applied (a copy), or the
// bitmap's own pixels when the transform changes nothing but alpha.
struct Texels {
    // Holds the transformed pixels when a copy was needed, and stays empty otherwise. data may
    // point into it; a moved vector keeps its buffer, so returning or move-assigning a Texels
    // keeps data valid, but a copy would not.
    std::vector<std::uint32_t> copy;
    const std::uint32_t* data = nullptr;
    int width = 0, height = 0;
    // Set only on the alpha-only path, where it is applied as paint opacity. When a copy exists,
    // alpha is already baked into the pixels and this stays 1.
    double alpha = 1;  // still to apply when painting
};

// When ColorTransform::isAlphaOnly holds, the bitmap's own pixels are used untouched and only the
// multiplier is kept, clamped (1.5 paints at full opacity). Any other transform costs one pass
// over every pixel.
Texels texelsOf(const BitmapData& bd, const geom::ColorTransform& ct) {
    Texels t;
    t.width = bd.get_width();
    t.height = bd.get_height();
    t.data = bd.data();
    if (ct.isAlphaOnly()) {
        t.alpha = std::clamp(ct.alphaMultiplier, 0.0, 1.0);
        return t;
    }
    // Bitmap rows have no padding, so the whole picture is converted as one run of width × height
    // pixels.
    t.copy.resize(size_t(t.width) * t.height);
    nc::transformPixels(bd.data(), t.copy.data(), static_cast<int>(t.copy.size()), opsOf(ct));
    t.data = t.copy.data();
    return t;
}

// The stops of a gradient through a colour transform; linear-light
// interpolation adds intermediate stops converted back to sRGB.
std::vector<nc::ColorStop> gradientStops(const gfx::BeginGradientFill& g, const geom::ColorTransform& ct) {
    // Each stop's offset is its ratio divided by 255. ratios and alphas are read at every index of
    // colors, so they must be at least as long. With LINEAR_RGB, the colours between stops are
    // mixed in linear light. Mixing black and white at f=0.5 gives linear 0.5, which converts back
    // to sRGB as about 187.5 rather than 127.5.
    std::vector<nc::ColorStop> stops;
    auto addStop = [&](double offset, double r, double gg, double b, double a) {
        stops.push_back({offset, channel(r * ct.redMultiplier + ct.redOffset),
                         channel(gg * ct.greenMultiplier + ct.greenOffset),
                         channel(b * ct.blueMultiplier + ct.blueOffset),
                         channel(a * 255 * ct.alphaMultiplier + ct.alphaOffset)});
    };
    auto comp = [](std::uint32_t c, int shift) { return double((c >> shift) & 0xFF); };
    // The sRGB decoding curve: takes a 0..255 channel and returns linear light in 0..1.
    auto toLin = [](double v) {
        v /= 255.0;
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    // The inverse sRGB curve, scaled back to 0..255 for addStop.
    auto toS = [](double v) {
        return 255.0 * (v <= 0.0031308 ? v * 12.92 : 1.055 * std::pow(v, 1 / 2.4) - 0.055);
    };
    for (size_t i = 0; i < g.colors.size(); ++i) {
        std::uint32_t c = g.colors[i];
        if (g.interpolation == InterpolationMethod::LINEAR_RGB && i > 0) {
            std::uint32_t c0 = g.colors[i - 1];
            // Adds fifteen intermediate stops at f = k/16. f=0 and f=1 are skipped because each
            // colour's own stop is added after this loop.
            for (int k = 1; k < 16; ++k) {
                double f = k / 16.0;
                // The offset moves from the previous ratio to this one. For ratios 0 and 255 at
                // k=8, it is 127.5/255 = 0.5.
                double off = (g.ratios[i - 1] + (g.ratios[i] - g.ratios[i - 1]) * f) / 255.0;
                double rgb[3];
                for (int ch = 0; ch < 3; ++ch) {
                    int sh = 16 - ch * 8;
                    rgb[ch] = toS(toLin(comp(c0, sh)) * (1 - f) + toLin(comp(c, sh)) * f);
                }
                // Alpha is mixed straight, not through the light curve.
                addStop(off, rgb[0], rgb[1], rgb[2], g.alphas[i - 1] * (1 - f) + g.alphas[i] * f);
            }
        }
        // Added after its intermediates, so offsets keep ascending as long as the ratios do.
        addStop(g.ratios[i] / 255.0, comp(c, 16), comp(c, 8), comp(c, 0), g.alphas[i]);
    }
    return stops;
}

// A gradient as the painter's source: the gradient box spans -819.2..819.2
// before its matrix.
void setGradient(Painter& p, const gfx::BeginGradientFill& g, const geom::ColorTransform& ct) {
    auto stops = gradientStops(g, ct);
    nc::Extend extend = g.spread == SpreadMethod::REFLECT  ? nc::Extend::Reflect
                        : g.spread == SpreadMethod::REPEAT ? nc::Extend::Repeat
                                                           : nc::Extend::Pad;
    // The gradient box spans 1638.4 units, so each end lies 819.2 from its centre. A radial
    // gradient puts its focal point on the x axis at focalPointRatio × 819.2 (ratio 0.5 gives
    // 409.6), with radius 819.2. Any spread other than REFLECT or REPEAT pads.
    nc::Matrix m = inverseOr(g.matrix);
    if (g.type == GradientType::RADIAL)
        p.setRadialGradient(g.focalPointRatio * 819.2, 0, 819.2, stops, extend, m);
    else
        p.setLinearGradient(-819.2, 0, 819.2, 0, stops, extend, m);
}

// Move and Line read two coordinates; Curve reads six (first control, second control, end point).
void replay(Painter& p, const std::vector<Op>& ops) {
    p.newPath();
    for (auto& op : ops) {
        switch (op.kind) {
            case Op::Move:
                p.moveTo(op.p[0], op.p[1]);
                break;
            case Op::Line:
                p.lineTo(op.p[0], op.p[1]);
                break;
            case Op::Curve:
                p.curveTo(op.p[0], op.p[1], op.p[2], op.p[3], op.p[4], op.p[5]);
                break;
            case Op::Close:
                p.closePath();
                break;
        }
    }
}

// Turns anti-aliasing off for its lifetime: quads and triangles get hard
// edges, as a GPU rasterises them, so pieces sharing an edge leave no seam.
class HardEdges {
public:
    // Records the previous setting and puts it back on destruction, so nested guards restore in
    // reverse order.
    explicit HardEdges(Painter& p) : p_(p), old_(p.antialias()) { p.setAntialias(false); }
    ~HardEdges() { p_.setAntialias(old_); }

private:
    Painter& p_;
    bool old_;
};

// The look of one quad of a batch whose shader draws it from per-vertex
// attributes (ShaderCpuDrawing::BATCH_ATTRIBUTES).
struct BatchLook {
    // When true, the alpha and colour of each quad come from the per-vertex arrays below.
    bool batch = false;  // false: the object's alpha and colour transform apply
    // Points into the snapshot's storage; valid only while that snapshot lives.
    const SharedArray<double>* alphas = nullptr;
    const SharedArray<double>* mults = nullptr;
    const SharedArray<double>* offs = nullptr;
    // The defaults matter only when batch is false.
    bool hasTransform = true, colored = false;

    static BatchLook of(const ShaderSnapshot* s) {
        BatchLook b;
        // Without a snapshot, without a shader, or with another cpuDrawing mode, the look is that
        // of an ordinary object.
        if (!s || !s->shader || s->shader->cpuDrawing != ShaderCpuDrawing::BATCH_ATTRIBUTES) return b;
        b.batch = true;
        b.alphas = &s->value("alpha");
        b.mults = &s->value("colorMultiplier");
        b.offs = &s->value("colorOffset");
        const auto& ht = s->value("hasTransform");
        // The flags come from the first element of their arrays; an empty array counts as off.
        b.hasTransform = !ht.empty() && ht[0] != 0;
        const auto& hct = s->value("hasColorTransform");
        b.colored = !hct.empty() && hct[0] != 0;
        return b;
    }

    // Alpha of quad i (all four corners carry the same values), starting
    // from the object's alpha. Without hasTransform the texel is drawn as is.
    double alpha(std::size_t i, double objectAlpha) const {
        // Per-vertex arrays hold four entries per quad, so quad i reads its first corner; quad 2
        // reads alphas[8]. A missing entry leaves the object's alpha unchanged.
        if (!batch) return objectAlpha;
        if (!hasTransform) return 1.0;
        double a = objectAlpha;
        size_t v = i * 4;
        if (v < alphas->size()) a *= (*alphas)[v];
        return a;
    }

    // The colour transform of quad i, when it has one.
    bool color(std::size_t i, geom::ColorTransform& out) const {
        // Colour arrays hold four components per vertex, so quad 3 (vertex 12) reads indices
        // 48..51. It returns true even when the arrays are short, so the quad still goes through
        // its own region copy.
        if (!batch || !hasTransform || !colored) return false;
        size_t v = i * 4;
        if ((v + 1) * 4 <= mults->size() && (v + 1) * 4 <= offs->size())
            out = geom::ColorTransform((*mults)[v * 4], (*mults)[v * 4 + 1], (*mults)[v * 4 + 2],
                                       (*mults)[v * 4 + 3], (*offs)[v * 4], (*offs)[v * 4 + 1],
                                       (*offs)[v * 4 + 2], (*offs)[v * 4 + 3]);
        else
            out = geom::ColorTransform();  // short arrays: identity values
        return true;
    }
};

// Quads of a bitmap: quad i shows its rectangle of the bitmap through its
// transform; the shader (when there is one) says where the look comes from.
void drawBitmapQuads(Painter& p, const gfx::DrawQuads& q, const BitmapData* bitmap, bool smooth, bool repeat,
                     const geom::ColorTransform& canvasCt) {
    // A disposed bitmap reports 0 × 0, so it is skipped here too.
    if (!bitmap || bitmap->get_width() == 0 || bitmap->get_height() == 0) return;
    BatchLook look = BatchLook::of(q.snapshot.get());
    double canvasAlpha = std::clamp(canvasCt.alphaMultiplier, 0.0, 1.0);
    // The standard program applies the object's colour transform to texels;
    // a batch carries its own.
    Texels base;
    // Ordinary quads take the canvas colour through a single converted copy of the whole bitmap.
    // Batch quads colour themselves per quad. An alpha-only canvas transform reaches the quads
    // through canvasAlpha instead.
    bool useCanvasCt = !look.batch && !canvasCt.isAlphaOnly();
    if (useCanvasCt) base = texelsOf(*bitmap, canvasCt);
    const std::uint32_t* whole = useCanvasCt ? base.data : bitmap->data();
    const nc::Extend extend = repeat ? nc::Extend::Repeat : nc::Extend::Pad;
    HardEdges hard(p);
    // Kept across quads, so the storage grows only when a larger region turns up.
    std::vector<std::uint32_t> region;
    quadsOf(q).forEach(
        [&](std::size_t i, const native::geom::QuadSource& r, const native::geom::QuadTransform& m) {
            // The !(x > 0) form also rejects NaN sizes.
            if (!(r.width > 0) || !(r.height > 0) || !m.invertible()) return;
            double alpha = look.alpha(i, canvasAlpha);
            if (!(alpha > 0)) return;
            geom::ColorTransform quadCt;
            bool quadColored = look.color(i, quadCt);
            int x0 = 0, y0 = 0, w = bitmap->get_width(), h = bitmap->get_height();
            const std::uint32_t* texels = whole;
            if (quadColored) {
                // The texels of this rectangle through the batch's transform.
                x0 = std::max(0, static_cast<int>(std::floor(r.x)));
                y0 = std::max(0, static_cast<int>(std::floor(r.y)));
                int x1 = std::min(bitmap->get_width(), static_cast<int>(std::ceil(r.x + r.width)));
                int y1 = std::min(bitmap->get_height(), static_cast<int>(std::ceil(r.y + r.height)));
                if (x1 <= x0 || y1 <= y0) return;
                w = x1 - x0;
                h = y1 - y0;
                region.resize(size_t(w) * h);
                nc::ColorOps ops = opsOf(quadCt);
                ops.am = 1;  // the batch alpha travels separately
                // Converted row by row, because the region's stride is w while the bitmap's stride
                // is its full width.
                for (int y = 0; y < h; ++y)
                    nc::transformPixels(bitmap->data() + size_t(y0 + y) * bitmap->get_width() + x0,
                                        region.data() + size_t(y) * w, w, ops);
                texels = region.data();
            }
            // save and restore keep one quad's transform and clip away from the next.
            p.save();
            p.transform(toPainter(m));
            p.newPath();
            p.rectangle(0, 0, r.width, r.height);
            p.clip();
            // Maps the quad's local origin to texel (r.x, r.y) of the texture passed. For an
            // uncoloured quad at r.x=10, local x 0 samples column 10. Pad repeats the edge texels
            // outside the texture; Repeat wraps around.
            p.setImage(texels, w, h, nc::Matrix{1, 0, 0, 1, r.x - x0, r.y - y0}, smooth, extend);
            p.paint(alpha);
            p.restore();
        });
}

// Quads of a solid fill: each rectangle's size, placed by its transform, in
// the fill colour.
void drawSolidQuads(Painter& p, const gfx::DrawQuads& q, const gfx::BeginFill& fill,
                    const geom::ColorTransform& ct) {
    // One colour source serves every quad. The rectangle's own x and y are not used: each quad is
    // sized by width and height and placed only by its transform, and batch looks are not
    // consulted.
    setSolid(p, fill.color, fill.alpha, ct);
    quadsOf(q).forEach(
        [&](std::size_t, const native::geom::QuadSource& r, const native::geom::QuadTransform& m) {
            if (!m.invertible()) return;
            p.save();
            p.transform(toPainter(m));
            p.newPath();
            p.rectangle(0, 0, r.width, r.height);
            p.fill();
            p.restore();
        });
}

// The affine map from texture pixels (u, v) to the triangle's vertices, or
// false when the texture coordinates are degenerate.
bool textureToVertices(const double x[3], const double y[3], const double u[3], const double v[3],
                       geom::Matrix& out) {
    // Solves the affine map that sends each (u, v) to its (x, y). For u=(0,10,0), v=(0,0,10),
    // x=(5,25,5), y=(0,0,20): det=100, a=2, d=2, b=c=0, tx=5, ty=0, so (10,0) maps to (25,0). The
    // map is also rejected when the vertices are collinear.
    double du1 = u[1] - u[0], dv1 = v[1] - v[0], du2 = u[2] - u[0], dv2 = v[2] - v[0];
    double det = du1 * dv2 - du2 * dv1;
    if (det == 0) return false;
    double a = ((x[1] - x[0]) * dv2 - (x[2] - x[0]) * dv1) / det;
    double c = ((x[2] - x[0]) * du1 - (x[1] - x[0]) * du2) / det;
    double b = ((y[1] - y[0]) * dv2 - (y[2] - y[0]) * dv1) / det;
    double d = ((y[2] - y[0]) * du1 - (y[1] - y[0]) * du2) / det;
    out = geom::Matrix(a, b, c, d, x[0] - a * u[0] - c * v[0], y[0] - b * u[0] - d * v[0]);
    return invertible(out);
}

// Triangles of a bitmap (with texture coordinates) or of the current source
// (bitmap null).
void drawTrianglesWith(Painter& p, const gfx::DrawTriangles& t, const BitmapData* bitmap, bool smooth,
                       bool repeat, const geom::ColorTransform& canvasCt, const ShaderSnapshot* s) {
    int nv = static_cast<int>(t.vertices.size() / 2);
    // Without indices, each three consecutive vertices form a triangle, and leftover vertices are
    // dropped.
    int count = t.indices.empty() ? nv / 3 : static_cast<int>(t.indices.size() / 3);
    bool hasUv = t.uvtData.size() >= size_t(nv) * 2;
    // With three values per vertex (u, v, t), the stride skips t, which is never read.
    int uvStride = t.uvtData.size() >= size_t(nv) * 3 ? 3 : 2;
    double canvasAlpha = std::clamp(canvasCt.alphaMultiplier, 0.0, 1.0);
    // Per-vertex alphas come only from a shader fill's snapshot; other fills pass null.
    const SharedArray<double>* alphas = s ? &s->value("alpha") : nullptr;
    bool batch = s && s->shader && s->shader->cpuDrawing == ShaderCpuDrawing::BATCH_ATTRIBUTES;
    Texels tex;
    // Batch-shaded triangles use the raw texels. Otherwise the canvas colour transform is applied
    // once for all triangles.
    if (bitmap) tex = texelsOf(*bitmap, batch ? geom::ColorTransform() : canvasCt);
    HardEdges hard(p);
    for (int i = 0; i < count; ++i) {
        int idx[3];
        for (int k = 0; k < 3; ++k) idx[k] = t.indices.empty() ? i * 3 + k : t.indices[i * 3 + k];
        // A triangle with any index out of range is skipped on its own; the rest still draw.
        if (idx[0] < 0 || idx[1] < 0 || idx[2] < 0 || idx[0] >= nv || idx[1] >= nv || idx[2] >= nv) continue;
        double x[3], y[3];
        for (int k = 0; k < 3; ++k) {
            x[k] = t.vertices[idx[k] * 2];
            y[k] = t.vertices[idx[k] * 2 + 1];
        }
        // Twice the signed area. POSITIVE culling drops area > 0 and NEGATIVE culling drops area <
        // 0; a zero-area triangle passes both.
        double area = (x[1] - x[0]) * (y[2] - y[0]) - (y[1] - y[0]) * (x[2] - x[0]);
        if (t.culling == TriangleCulling::POSITIVE && area > 0) continue;
        if (t.culling == TriangleCulling::NEGATIVE && area < 0) continue;
        double alpha = canvasAlpha;
        // Averages over the vertices that have an entry. For alphas 1, 0.5 and 0 the average is
        // 0.5, which multiplies canvasAlpha. With no entries, canvasAlpha stands alone.
        if (alphas && !alphas->empty()) {
            double sum = 0;
            int got = 0;
            for (int k = 0; k < 3; ++k)
                if (size_t(idx[k]) < alphas->size()) {
                    sum += (*alphas)[idx[k]];
                    ++got;
                }
            if (got) alpha *= sum / got;
        }
        p.save();
        p.newPath();
        p.moveTo(x[0], y[0]);
        p.lineTo(x[1], y[1]);
        p.lineTo(x[2], y[2]);
        p.closePath();
        // A bitmap triangle without UVs draws nothing. Only a triangle with no bitmap fills from
        // the source that the caller set.
        if (bitmap && hasUv && tex.width > 0) {
            double u[3], v[3];
            for (int k = 0; k < 3; ++k) {
                // UVs are fractions of the texture; scaling turns them into pixel positions.
                u[k] = t.uvtData[idx[k] * uvStride] * tex.width;
                v[k] = t.uvtData[idx[k] * uvStride + 1] * tex.height;
            }
            geom::Matrix m;
            if (textureToVertices(x, y, u, v, m)) {
                // Clips to the triangle, then inverts the texture-to-vertex map into a pattern
                // matrix. Degenerate UVs leave the triangle unpainted, and the restore below
                // discards the path.
                p.clip();
                m.invert();
                p.setImage(tex.data, tex.width, tex.height, toPainter(m), smooth,
                           repeat ? nc::Extend::Repeat : nc::Extend::Pad);
                p.paint(alpha * tex.alpha);
            }
        } else if (!bitmap) {
            p.fill();
        }
        p.restore();
    }
}

// The state of a Graphics replay: the fill and line style in force and the
// outlines gathered for them until a fill or stroke is flushed.
class Replayer {
public:
    // The commands that fills and line styles point at belong to the Graphics being run and must
    // outlive run(). The colour transform is held by reference as well.
    Replayer(Painter& p, const geom::ColorTransform& t) : p_(p), ct_(t) {}

    void run(const Graphics& g) {
        // Dispatches each command to the on() overload for its type. The final flush paints
        // whatever the list left open, since it need not end with EndFill.
        for (auto& cmd : g.commands()) std::visit([this](const auto& c) { on(c); }, cmd);
        flushAll();
    }

private:
    enum class FillKind { None, Solid, Bitmap, Gradient, Shader };

    // --- fills and line styles ---
    void on(const gfx::BeginFill& c) {
        // Only a solid fill is copied; the other fill kinds keep pointers into the command list.
        beginFill(FillKind::Solid);
        solid_ = c;
    }
    void on(const gfx::BeginBitmapFill& c) {
        beginFill(FillKind::Bitmap);
        bitmapFill_ = &c;
    }
    void on(const gfx::BeginGradientFill& c) {
        beginFill(FillKind::Gradient);
        gradientFill_ = &c;
    }
    void on(const gfx::BeginShaderFill& c) {
        beginFill(FillKind::Shader);
        shaderFill_ = &c;
    }
    void on(const gfx::EndFill&) {
        // Ends the stroke as well as the fill, since both outlines share the commands drawn since
        // the last flush.
        flushAll();
        fill_ = FillKind::None;
    }
    void on(const gfx::LineStyle& c) {
        // The pending stroke is painted with the old style first. The new stroke path starts at
        // the pen, so following lines continue from the current position. A LineStyle without
        // thickness turns stroking off.
        flushStroke();
        line_ = &c;
        lineGradient_ = nullptr;
        if (c.thickness) strokePath_.push_back({Op::Move, {penX_, penY_}});
    }
    void on(const gfx::LineGradientStyle& c) {
        flushStroke();
        // line_ keeps its width, caps and joints; only the colour source changes. A later
        // LineStyle clears this pointer, which brings back the solid colour.
        lineGradient_ = &c;
        if (stroking()) strokePath_.push_back({Op::Move, {penX_, penY_}});
    }
    void on(const gfx::OverrideBlendMode& c) {
        // Flushed first so that earlier outlines paint with the operator they were drawn under.
        flushAll();
        p_.setOperator(operatorOf(c.blendMode));
    }

    // --- outlines ---
    void on(const gfx::MoveTo& c) {
        add({Op::Move, {c.x, c.y}});
        pen(c.x, c.y);
    }
    void on(const gfx::LineTo& c) {
        ensureStart();
        add({Op::Line, {c.x, c.y}});
        pen(c.x, c.y);
    }
    void on(const gfx::CurveTo& c) {
        ensureStart();
        // The conversion needs the curve's start point, so the pen is read before it moves.
        add(path::quadratic(penX_, penY_, c.controlX, c.controlY, c.anchorX, c.anchorY));
        pen(c.anchorX, c.anchorY);
    }
    void on(const gfx::CubicCurveTo& c) {
        ensureStart();
        add({Op::Curve, {c.c1x, c.c1y, c.c2x, c.c2y, c.x, c.y}});
        pen(c.x, c.y);
    }
    void on(const gfx::DrawRect& c) {
        shape([&](auto& ops) { path::appendRect(ops, c.x, c.y, c.width, c.height); });
        // After a rectangle, the pen sits at its top-left corner. After a circle or ellipse it
        // sits at the rightmost point on the horizontal centre line.
        pen(c.x, c.y);
    }
    void on(const gfx::DrawRoundRect& c) {
        shape([&](auto& ops) {
            path::appendRoundRect(ops, c.x, c.y, c.width, c.height, c.ellipseWidth, c.ellipseHeight);
        });
        pen(c.x, c.y);
    }
    void on(const gfx::DrawCircle& c) {
        shape([&](auto& ops) { path::appendEllipse(ops, c.x, c.y, c.radius, c.radius); });
        pen(c.x + c.radius, c.y);
    }
    void on(const gfx::DrawEllipse& c) {
        shape([&](auto& ops) {
            path::appendEllipse(ops, c.x + c.width / 2, c.y + c.height / 2, c.width / 2, c.height / 2);
        });
        pen(c.x + c.width, c.y + c.height / 2);
    }

    // --- batches ---
    void on(const gfx::DrawQuads& c) {
        // Flushed so that earlier outlines stay below the quads. Gradient fills and no fill draw
        // no quads.
        flushAll();
        if (fill_ == FillKind::Shader) {
            if (auto* in = shaderBitmap(c.snapshot))
                drawBitmapQuads(p_, c, in->bitmap.get(), smoothed(in->filter == ShaderFilter::LINEAR),
                                in->wrap == ShaderRepeat::REPEAT, ct_);
        } else if (fill_ == FillKind::Bitmap && bitmapFill_->bitmap) {
            drawBitmapQuads(p_, c, bitmapFill_->bitmap.get(), smoothed(bitmapFill_->smooth),
                            bitmapFill_->repeat, ct_);
        } else if (fill_ == FillKind::Solid) {
            drawSolidQuads(p_, c, solid_, ct_);
        }
    }
    void on(const gfx::DrawTriangles& c) {
        flushAll();
        if (fill_ == FillKind::Shader) {
            // Per-vertex alphas come from the batch's own snapshot when it has one, otherwise from
            // the fill's snapshot.
            const ShaderSnapshot* s = c.snapshot ? c.snapshot.get() : shaderFill_->snapshot.get();
            if (auto* in = shaderBitmap(c.snapshot))
                drawTrianglesWith(p_, c, in->bitmap.get(), smoothed(in->filter == ShaderFilter::LINEAR),
                                  in->wrap == ShaderRepeat::REPEAT, ct_, s);
        } else if (fill_ == FillKind::Bitmap && bitmapFill_->bitmap) {
            drawTrianglesWith(p_, c, bitmapFill_->bitmap.get(), smoothed(bitmapFill_->smooth),
                              bitmapFill_->repeat, ct_, nullptr);
        } else if (fill_ == FillKind::Solid || fill_ == FillKind::Gradient) {
            // Solid and gradient triangles fill from the painter's current source, so it is set
            // here.
            setFillSource();
            drawTrianglesWith(p_, c, nullptr, false, false, ct_, nullptr);
        }
    }

    // The live bitmap input of a batch's shader (its own snapshot, else the
    // fill's), or null.
    const ShaderSnapshot::Input* shaderBitmap(const std::shared_ptr<const ShaderSnapshot>& own) const {
        // Called only under a shader fill, so shaderFill_ is set. Disposed bitmaps count as
        // absent.
        const ShaderSnapshot* s = own ? own.get() : shaderFill_->snapshot.get();
        auto* in = s ? s->input("bitmap") : nullptr;
        return in && in->bitmap && !in->bitmap->isDisposed() ? in : nullptr;
    }

    // Tests whether thickness holds a value, not its size. Thickness 0 still strokes, as a
    // one-pixel hairline.
    bool stroking() const { return line_ && line_->thickness; }

    void pen(double x, double y) {
        penX_ = x;
        penY_ = y;
    }

    void add(const Op& op) {
        // One op can go to both paths, since a shape can be filled and stroked at once.
        if (fill_ != FillKind::None) fillPath_.push_back(op);
        if (stroking()) strokePath_.push_back(op);
    }

    template <class Build>
    void shape(Build build) {
        // Built into a temporary list so that each op is routed through add.
        std::vector<Op> ops;
        build(ops);
        for (auto& op : ops) add(op);
    }

    // Lines and curves drawn before any move start at the pen.
    void ensureStart() {
        // Without this, a LineTo right after a style change would have no start point in cairo's
        // path.
        if (stroking() && strokePath_.empty()) strokePath_.push_back({Op::Move, {penX_, penY_}});
        if (fill_ != FillKind::None && fillPath_.empty()) fillPath_.push_back({Op::Move, {penX_, penY_}});
    }

    // A new fill ends the old one; the outline drawn so far goes with it.
    void beginFill(FillKind kind) {
        // Flushing before the kind changes makes the old outline paint with the old fill.
        flushAll();
        fill_ = kind;
    }

    // Only solid and gradient fills use the painter's source this way; bitmap and shader fills set
    // theirs in paintBitmapFill.
    void setFillSource() {
        if (fill_ == FillKind::Solid)
            setSolid(p_, solid_.color, solid_.alpha, ct_);
        else if (fill_ == FillKind::Gradient)
            setGradient(p_, *gradientFill_, ct_);
    }

    void paintBitmapFill(const BitmapData& bd, const std::optional<geom::Matrix>& matrix, bool repeat,
                         bool smooth) {
        // A disposed bitmap reports 0 × 0, so it ends here.
        if (bd.get_width() == 0 || bd.get_height() == 0) return;
        Texels t = texelsOf(bd, ct_);
        p_.setImage(t.data, t.width, t.height, inverseOr(matrix), smoothed(smooth),
                    repeat ? nc::Extend::Repeat : nc::Extend::Pad);
        // The path is replayed after setImage, and the clip is confined to save and restore so it
        // does not outlive this fill.
        replay(p_, fillPath_);
        p_.save();
        p_.clip();
        p_.paint(t.alpha);
        p_.restore();
    }

    void flushFill() {
        // An outline with no fill in force is thrown away rather than kept for the next fill.
        if (fillPath_.empty() || fill_ == FillKind::None) {
            fillPath_.clear();
            return;
        }
        if (fill_ == FillKind::Bitmap) {
            if (bitmapFill_->bitmap)
                paintBitmapFill(*bitmapFill_->bitmap, bitmapFill_->matrix, bitmapFill_->repeat,
                                bitmapFill_->smooth);
        } else if (fill_ == FillKind::Shader) {
            // A path with a shader fill shows the shader's bitmap.
            auto* in = shaderFill_->snapshot ? shaderFill_->snapshot->input("bitmap") : nullptr;
            if (in && in->bitmap)
                paintBitmapFill(*in->bitmap, shaderFill_->matrix, in->wrap == ShaderRepeat::REPEAT,
                                in->filter == ShaderFilter::LINEAR);
        } else {
            setFillSource();
            replay(p_, fillPath_);
            p_.fill();
        }
        fillPath_.clear();
    }

    void flushStroke() {
        // A path of nothing but moves, such as a LineStyle followed only by MoveTo, paints
        // nothing.
        bool any = std::any_of(strokePath_.begin(), strokePath_.end(),
                               [](const Op& op) { return op.kind != Op::Move; });
        if (!any || !stroking()) {
            strokePath_.clear();
            return;
        }
        replay(p_, strokePath_);
        if (lineGradient_)
            setGradient(p_, lineGradient_->gradient, ct_);
        else
            setSolid(p_, line_->color, line_->alpha, ct_);
        nc::StrokeStyle style;
        // Caps and joints other than the named ones fall back to round.
        style.cap = line_->caps == CapsStyle::NONE     ? nc::LineCap::Butt
                    : line_->caps == CapsStyle::SQUARE ? nc::LineCap::Square
                                                       : nc::LineCap::Round;
        style.join = line_->joints == JointStyle::BEVEL   ? nc::LineJoin::Bevel
                     : line_->joints == JointStyle::MITER ? nc::LineJoin::Miter
                                                          : nc::LineJoin::Round;
        style.miterLimit = line_->miterLimit;
        double t = *line_->thickness;
        // Hairlines and unscaled lines: the width is in target pixels.
        style.deviceWidth = t <= 0 || line_->scaleMode == LineScaleMode::NONE;
        // For example, thickness 0 strokes 1 target pixel wide whatever the scale, and thickness 4
        // with scaleMode NONE stays 4 pixels under a 2× matrix.
        style.width = t <= 0 ? 1.0 : t;
        p_.stroke(style);
        strokePath_.clear();
    }

    void flushAll() {
        flushFill();
        flushStroke();
    }

    Painter& p_;
    const geom::ColorTransform& ct_;
    FillKind fill_ = FillKind::None;
    gfx::BeginFill solid_{};
    const gfx::BeginBitmapFill* bitmapFill_ = nullptr;
    const gfx::BeginGradientFill* gradientFill_ = nullptr;
    const gfx::BeginShaderFill* shaderFill_ = nullptr;
    const gfx::LineStyle* line_ = nullptr;
    const gfx::LineGradientStyle* lineGradient_ = nullptr;
    std::vector<Op> fillPath_;
    std::vector<Op> strokePath_;
    double penX_ = 0, penY_ = 0;
};

// applyOwn false (the source of BitmapData.draw): the object's own position,
// scale, rotation, alpha, colour transform and visibility are left out.
void drawObject(Painter& p, DisplayObject& o, const geom::ColorTransform& parentCt, bool applyOwn) {
    // Checks come first, before the painter state changes: visibility, then full transparency,
    // then a singular matrix.
    if (applyOwn && !o.get_visible()) return;
    geom::ColorTransform ct = parentCt;
    if (applyOwn) {
        geom::ColorTransform own = o.get_colorTransform();
        // The object's alpha is folded into its own multiplier before it is combined with the
        // parent's transform.
        own.alphaMultiplier *= o.get_alpha();
        ct.concat(own);
    }
    // With both at or below 0, every output alpha clamps to 0, so nothing would show.
    if (ct.alphaMultiplier <= 0 && ct.alphaOffset <= 0) return;
    if (applyOwn && !invertible(o.get_matrix())) return;

    p.save();
    if (applyOwn) p.transform(toPainter(o.get_matrix()));
    if (auto sr = o.get_scrollRect()) {
        // Shifts the view so that the rectangle's corner lands at the object's origin, then clips
        // to the rectangle with hard edges. The guard restores anti-aliasing for the content.
        p.translate(-sr->x, -sr->y);
        HardEdges hard(p);
        p.newPath();
        p.rectangle(sr->x, sr->y, std::max(0.0, sr->width), std::max(0.0, sr->height));
        p.clip();
    }
    if (o.get_blendMode()) p.setOperator(operatorOf(o.get_blendMode()));
    // Read after the object's own mode is set, so children inherit it. Setting it again after
    // drawContent undoes any operator change the content made.
    nc::Operator op = p.getOperator();
    o.drawContent(p, ct);
    p.setOperator(op);
    if (auto* c = dynamic_cast<DisplayObjectContainer*>(&o)) {
        // auto deduces a value, so the child list is copied, and changes made while drawing do not
        // disturb the loop.
        auto kids = c->children();
        for (auto& k : kids) drawObject(p, *k, ct, true);
    }
    p.restore();
}

void prepareTarget(Painter& p, const geom::Matrix& m, OptBlendMode blend,
                   const std::optional<geom::Rectangle>& clip) {
    // The clip is built before the matrix is set, so its rectangle is in the coordinates that were
    // in force before this draw; on a fresh painter those are target pixels.
    if (clip) {
        p.newPath();
        p.rectangle(clip->x, clip->y, std::max(0.0, clip->width), std::max(0.0, clip->height));
        p.clip();
    }
    p.setMatrix(toPainter(m));
    p.setOperator(operatorOf(blend));
}

}  // namespace

void drawGraphics(Painter& p, const Graphics& g, const geom::ColorTransform& ct) {
    if (g.empty()) return;
    // save and restore keep the operators and sources set by the replay from leaking into the
    // caller's state.
    p.save();
    Replayer(p, ct).run(g);
    p.restore();
}

void drawBitmap(Painter& p, const BitmapData& bitmap, const geom::ColorTransform& ct, bool smoothing) {
    if (bitmap.get_width() == 0 || bitmap.get_height() == 0) return;
    Texels t = texelsOf(bitmap, ct);
    if (!(t.alpha > 0)) return;
    p.save();
    // Drawn at the origin with Extend::None and clipped to the bitmap, so nothing is painted past
    // its edges.
    p.setImage(t.data, t.width, t.height, nc::Matrix{}, smoothed(smoothing), nc::Extend::None);
    p.newPath();
    p.rectangle(0, 0, t.width, t.height);
    p.clip();
    p.paint(t.alpha);
    p.restore();
}

void drawTree(Painter& p, DisplayObject& o, const geom::ColorTransform& parentCt, bool applyOwn) {
    drawObject(p, o, parentCt, applyOwn);
}

void drawBitmapInto(BitmapData& target, const BitmapData& source, const geom::Matrix& m,
                    const geom::ColorTransform& ct, OptBlendMode blend,
                    const std::optional<geom::Rectangle>& clip, bool smoothing) {
    // A singular matrix or an empty source draws nothing, and the target's version is left
    // unchanged.
    if (!invertible(m) || source.get_width() == 0 || source.get_height() == 0) return;
    // A copy when source and target are one bitmap.
    const BitmapData* src = &source;
    BitmapData temp(0, 0);
    if (&source == &target) {
        // The painter writes into the target's pixels while reading the source, so drawing a
        // bitmap into itself reads from a copy.
        temp.takeOver(source.get_width(), source.get_height(),
                      std::vector<std::uint32_t>(
                          source.data(), source.data() + size_t(source.get_width()) * source.get_height()),
                      true);
        src = &temp;
    }
    // mutableData counts as a change, so GPU copies upload the target again.
    Painter p(target.mutableData(), target.get_width(), target.get_height());
    prepareTarget(p, m, blend, clip);
    drawBitmap(p, *src, ct, smoothing);
    p.flush();
}

namespace {

// Painters of the last few bitmaps drawn into, each kept for the next draw
// into the same pixels at the same size: a text sprite draws its field into
// its bitmap once for each copy of its border and once more for the text, and
// a kept painter keeps cairo's saved states and clip room from one to the
// next. A text that changes size in place comes back to the painters of the
// sizes it had. A draw made while another is under way (content drawing into
// a bitmap of its own) gets a painter of its own.
struct KeptPainters {
    struct Slot {
        std::unique_ptr<Painter> painter;
        const std::uint32_t* pixels = nullptr;
        int width = 0, height = 0;
        std::uint64_t lastUse = 0;
    };
    std::array<Slot, 8> slots;
    std::uint64_t uses = 0;
    bool busy = false;
};

// A kept painter for the pixels when none is under way (the least recently
// used one made anew when none matches); null when one is.
Painter* keptPainterFor(KeptPainters& kept, std::uint32_t* pixels, int width, int height) {
    // Returns null while a draw is under way, so a nested draw builds its own painter and leaves
    // the kept one's state alone.
    if (kept.busy) return nullptr;
    KeptPainters::Slot* slot = &kept.slots.front();
    // Stops at the first painter built for the same pixels and size. Otherwise it picks the slot
    // used least recently; empty slots have lastUse 0 and are taken first.
    for (auto& s : kept.slots) {
        if (s.painter && s.pixels == pixels && s.width == width && s.height == height) {
            slot = &s;
            break;
        }
        if (s.lastUse < slot->lastUse) slot = &s;
    }
    // A matching painter that cannot resume is rebuilt as well.
    if (!slot->painter || slot->pixels != pixels || slot->width != width || slot->height != height ||
        !slot->painter->resume()) {
        slot->painter.reset();
        slot->painter = std::make_unique<Painter>(pixels, width, height);
        slot->pixels = pixels;
        slot->width = width;
        slot->height = height;
    }
    // A counter that only grows gives each use a later stamp than any before it.
    slot->lastUse = ++kept.uses;
    return slot->painter.get();
}

}  // namespace

void drawObjectInto(BitmapData& target, DisplayObject& source, const geom::Matrix& m,
                    const geom::ColorTransform& ct, OptBlendMode blend,
                    const std::optional<geom::Rectangle>& clip, bool smoothing) {
    if (!invertible(m)) return;
    // One cache per thread, so threads never share painters.
    thread_local KeptPainters kept;
    std::uint32_t* pixels = target.mutableData();
    std::optional<Painter> own;
    Painter* p = keptPainterFor(kept, pixels, target.get_width(), target.get_height());
    const bool mine = p != nullptr;
    if (!p) p = &own.emplace(pixels, target.get_width(), target.get_height());
    // Clears the busy flag on every way out of the function, including an exception, but only when
    // this draw set it.
    struct Busy {
        KeptPainters& kept;
        bool mine;
        ~Busy() {
            if (mine) kept.busy = false;
        }
    } busy{kept, mine};
    if (busy.mine) kept.busy = true;
    // Everything set for this draw ends with it.
    p->save();
    prepareTarget(*p, m, blend, clip);
    // The outer value is saved and put back, so a draw nested inside another leaves the outer
    // smoothing request in force.
    bool old = gForceSmoothing;
    gForceSmoothing = smoothing;
    drawObject(*p, source, ct, false);
    gForceSmoothing = old;
    p->restore();
    p->flush();
}

void paintContent(DisplayObject& o, std::uint32_t* pixels, int width, int height, int stride,
                  const geom::Matrix& toPixels, const geom::ColorTransform& ct) {
    // Paints only the object's own content, without children, into a buffer of the caller's
    // stride.
    if (width <= 0 || height <= 0 || !invertible(toPixels)) return;
    Painter p(pixels, width, height, stride);
    p.setMatrix(toPainter(toPixels));
    o.drawContent(p, ct);
    p.flush();
}

void renderStage(Stage& stage, std::uint32_t* pixels, int width, int height) {
    if (width <= 0 || height <= 0) return;
    // Fills the background with the stage colour, made opaque, before any child is painted over
    // it.
    std::fill(pixels, pixels + size_t(width) * height, stage.color | 0xFF000000u);
    Painter p(pixels, width, height);
    geom::ColorTransform identity;
    auto kids = stage.children();
    for (auto& k : kids) drawObject(p, *k, identity, true);
    p.flush();
}

}  // namespace stagekit::display::CairoPainter
