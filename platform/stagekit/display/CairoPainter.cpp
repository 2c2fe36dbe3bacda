#include "stagekit/display/CairoPainter.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "native/cairo/Canvas.h"
#include "native/cairo/PixelOps.h"
#include "stagekit/display/BitmapData.h"
#include "stagekit/display/DisplayObjectContainer.h"
#include "stagekit/display/Graphics.h"
#include "stagekit/display/Shader.h"
#include "stagekit/display/Stage.h"

namespace stagekit::display::CairoPainter {

namespace {

// Set while BitmapData.draw asks for smoothing of every bitmap it draws.
bool gForceSmoothing = false;

native::cairo::ColorOps opsOf(const geom::ColorTransform& ct) {
    return {ct.redMultiplier, ct.greenMultiplier, ct.blueMultiplier, ct.alphaMultiplier,
            ct.redOffset,     ct.greenOffset,     ct.blueOffset,     ct.alphaOffset};
}

cairo_operator_t operatorOf(OptBlendMode m) {
    if (!m) return CAIRO_OPERATOR_OVER;
    switch (*m) {
        case BlendMode::ADD:
            return CAIRO_OPERATOR_ADD;
        case BlendMode::ALPHA:
            return CAIRO_OPERATOR_DEST_IN;
        case BlendMode::DARKEN:
            return CAIRO_OPERATOR_DARKEN;
        case BlendMode::DIFFERENCE:
            return CAIRO_OPERATOR_DIFFERENCE;
        case BlendMode::ERASE:
            return CAIRO_OPERATOR_DEST_OUT;
        case BlendMode::HARDLIGHT:
            return CAIRO_OPERATOR_HARD_LIGHT;
        case BlendMode::LIGHTEN:
            return CAIRO_OPERATOR_LIGHTEN;
        case BlendMode::MULTIPLY:
            return CAIRO_OPERATOR_MULTIPLY;
        case BlendMode::OVERLAY:
            return CAIRO_OPERATOR_OVERLAY;
        case BlendMode::SCREEN:
            return CAIRO_OPERATOR_SCREEN;
        case BlendMode::INVERT:
            return CAIRO_OPERATOR_EXCLUSION;
        // No direct cairo counterparts: drawn as normal.
        case BlendMode::SUBTRACT:
        case BlendMode::LAYER:
        case BlendMode::SHADER:
        case BlendMode::NORMAL:
            return CAIRO_OPERATOR_OVER;
    }
    return CAIRO_OPERATOR_OVER;
}

cairo_matrix_t toCairo(const geom::Matrix& m) {
    cairo_matrix_t c;
    cairo_matrix_init(&c, m.a, m.b, m.c, m.d, m.tx, m.ty);
    return c;
}

bool invertible(const geom::Matrix& m) {
    double det = m.a * m.d - m.b * m.c;
    return det != 0 && std::isfinite(det) && std::isfinite(m.tx) && std::isfinite(m.ty);
}

// A solid colour (0xRRGGBB, alpha 0..1) through a colour transform.
void setSolid(cairo_t* cr, std::uint32_t rgb, double alpha, const geom::ColorTransform& ct) {
    auto ch = [](double v) { return std::clamp(v, 0.0, 255.0) / 255.0; };
    double r = ch(((rgb >> 16) & 0xFF) * ct.redMultiplier + ct.redOffset);
    double g = ch(((rgb >> 8) & 0xFF) * ct.greenMultiplier + ct.greenOffset);
    double b = ch((rgb & 0xFF) * ct.blueMultiplier + ct.blueOffset);
    double a = ch(alpha * 255.0 * ct.alphaMultiplier + ct.alphaOffset);
    cairo_set_source_rgba(cr, r, g, b, a);
}

// The pixels of a bitmap with a colour transform applied (a copy), or the
// bitmap's own pixels when the transform changes nothing but alpha.
struct Texels {
    std::vector<std::uint32_t> copy;
    const std::uint32_t* data = nullptr;
    int width = 0, height = 0;
    double alpha = 1;  // still to apply when painting
};

Texels texelsOf(const BitmapData& bd, const geom::ColorTransform& ct) {
    Texels t;
    t.width = bd.get_width();
    t.height = bd.get_height();
    t.data = bd.data();
    if (ct.isAlphaOnly()) {
        t.alpha = std::clamp(ct.alphaMultiplier, 0.0, 1.0);
        return t;
    }
    t.copy.resize(size_t(t.width) * t.height);
    native::cairo::transformPixels(bd.data(), t.copy.data(), static_cast<int>(t.copy.size()), opsOf(ct));
    t.data = t.copy.data();
    return t;
}

cairo_pattern_t* gradientPattern(const gfx::BeginGradientFill& g, const geom::ColorTransform& ct) {
    cairo_pattern_t* p;
    if (g.type == GradientType::RADIAL)
        p = cairo_pattern_create_radial(g.focalPointRatio * 819.2, 0, 0, 0, 0, 819.2);
    else
        p = cairo_pattern_create_linear(-819.2, 0, 819.2, 0);
    auto addStop = [&](double offset, double r, double gg, double b, double a) {
        auto ch = [](double v) { return std::clamp(v, 0.0, 255.0) / 255.0; };
        cairo_pattern_add_color_stop_rgba(
            p, offset, ch(r * ct.redMultiplier + ct.redOffset), ch(gg * ct.greenMultiplier + ct.greenOffset),
            ch(b * ct.blueMultiplier + ct.blueOffset), ch(a * 255 * ct.alphaMultiplier + ct.alphaOffset));
    };
    auto comp = [](std::uint32_t c, int shift) { return double((c >> shift) & 0xFF); };
    for (size_t i = 0; i < g.colors.size(); ++i) {
        std::uint32_t c = g.colors[i];
        if (g.interpolation == InterpolationMethod::LINEAR_RGB && i > 0) {
            // Mix in linear light: intermediate stops converted back to sRGB.
            std::uint32_t c0 = g.colors[i - 1];
            auto toLin = [](double v) {
                v /= 255.0;
                return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
            };
            auto toS = [](double v) {
                return 255.0 * (v <= 0.0031308 ? v * 12.92 : 1.055 * std::pow(v, 1 / 2.4) - 0.055);
            };
            for (int k = 1; k < 16; ++k) {
                double f = k / 16.0;
                double off = (g.ratios[i - 1] + (g.ratios[i] - g.ratios[i - 1]) * f) / 255.0;
                double rgb[3];
                for (int ch = 0; ch < 3; ++ch) {
                    int sh = 16 - ch * 8;
                    rgb[ch] = toS(toLin(comp(c0, sh)) * (1 - f) + toLin(comp(c, sh)) * f);
                }
                addStop(off, rgb[0], rgb[1], rgb[2], g.alphas[i - 1] * (1 - f) + g.alphas[i] * f);
            }
        }
        addStop(g.ratios[i] / 255.0, comp(c, 16), comp(c, 8), comp(c, 0), g.alphas[i]);
    }
    switch (g.spread) {
        case SpreadMethod::PAD:
            cairo_pattern_set_extend(p, CAIRO_EXTEND_PAD);
            break;
        case SpreadMethod::REFLECT:
            cairo_pattern_set_extend(p, CAIRO_EXTEND_REFLECT);
            break;
        case SpreadMethod::REPEAT:
            cairo_pattern_set_extend(p, CAIRO_EXTEND_REPEAT);
            break;
    }
    geom::Matrix m = g.matrix.value_or(geom::Matrix());
    if (invertible(m)) {
        m.invert();
        cairo_matrix_t cm = toCairo(m);
        cairo_pattern_set_matrix(p, &cm);
    }
    return p;
}

// Path elements recorded until a fill or stroke is flushed.
struct PathOp {
    enum Kind { Move, Line, Curve, Close } kind;
    double p[6];
};

void appendEllipse(std::vector<PathOp>& ops, double cx, double cy, double rx, double ry) {
    const double k = 0.5522847498307936;
    ops.push_back({PathOp::Move, {cx + rx, cy}});
    ops.push_back({PathOp::Curve, {cx + rx, cy + ry * k, cx + rx * k, cy + ry, cx, cy + ry}});
    ops.push_back({PathOp::Curve, {cx - rx * k, cy + ry, cx - rx, cy + ry * k, cx - rx, cy}});
    ops.push_back({PathOp::Curve, {cx - rx, cy - ry * k, cx - rx * k, cy - ry, cx, cy - ry}});
    ops.push_back({PathOp::Curve, {cx + rx * k, cy - ry, cx + rx, cy - ry * k, cx + rx, cy}});
    ops.push_back({PathOp::Close, {}});
}

void appendRoundRect(std::vector<PathOp>& ops, double x, double y, double w, double h, double ew, double eh) {
    double rx = std::min(std::abs(ew) / 2, std::abs(w) / 2), ry = std::min(std::abs(eh) / 2, std::abs(h) / 2);
    if (rx <= 0 || ry <= 0) {
        ops.push_back({PathOp::Move, {x, y}});
        ops.push_back({PathOp::Line, {x + w, y}});
        ops.push_back({PathOp::Line, {x + w, y + h}});
        ops.push_back({PathOp::Line, {x, y + h}});
        ops.push_back({PathOp::Close, {}});
        return;
    }
    const double k = 0.5522847498307936;
    double r = x + w, b = y + h;
    ops.push_back({PathOp::Move, {x + rx, y}});
    ops.push_back({PathOp::Line, {r - rx, y}});
    ops.push_back({PathOp::Curve, {r - rx + rx * k, y, r, y + ry - ry * k, r, y + ry}});
    ops.push_back({PathOp::Line, {r, b - ry}});
    ops.push_back({PathOp::Curve, {r, b - ry + ry * k, r - rx + rx * k, b, r - rx, b}});
    ops.push_back({PathOp::Line, {x + rx, b}});
    ops.push_back({PathOp::Curve, {x + rx - rx * k, b, x, b - ry + ry * k, x, b - ry}});
    ops.push_back({PathOp::Line, {x, y + ry}});
    ops.push_back({PathOp::Curve, {x, y + ry - ry * k, x + rx - rx * k, y, x + rx, y}});
    ops.push_back({PathOp::Close, {}});
}

void replay(cairo_t* cr, const std::vector<PathOp>& ops) {
    cairo_new_path(cr);
    for (auto& op : ops) {
        switch (op.kind) {
            case PathOp::Move:
                cairo_move_to(cr, op.p[0], op.p[1]);
                break;
            case PathOp::Line:
                cairo_line_to(cr, op.p[0], op.p[1]);
                break;
            case PathOp::Curve:
                cairo_curve_to(cr, op.p[0], op.p[1], op.p[2], op.p[3], op.p[4], op.p[5]);
                break;
            case PathOp::Close:
                cairo_close_path(cr);
                break;
        }
    }
}

// Draws quads of a bitmap: quad i maps rectangle i of the bitmap through its
// matrix. With a shader snapshot the engine program's rules apply per quad:
// alpha from the "alpha" attribute, colour multipliers and offsets from
// "colorMultiplier"/"colorOffset" when "hasColorTransform" is set.
void drawQuadsWith(cairo_t* cr, const gfx::DrawQuads& q, const BitmapData* bitmap, bool smooth, bool repeat,
                   const geom::ColorTransform& canvasCt) {
    if (!bitmap || bitmap->get_width() == 0 || bitmap->get_height() == 0) return;
    const ShaderSnapshot* s = q.snapshot.get();
    bool engineProgram = s && s->shader && s->shader->parameter("hasTransform");
    const std::vector<double>* alphas = nullptr;
    const std::vector<double>* mults = nullptr;
    const std::vector<double>* offs = nullptr;
    bool hasTransform = true, colored = false;
    if (engineProgram) {
        alphas = &s->value("alpha");
        mults = &s->value("colorMultiplier");
        offs = &s->value("colorOffset");
        const auto& ht = s->value("hasTransform");
        hasTransform = !ht.empty() && ht[0] != 0;
        const auto& hct = s->value("hasColorTransform");
        colored = !hct.empty() && hct[0] != 0;
    }
    double canvasAlpha = std::clamp(canvasCt.alphaMultiplier, 0.0, 1.0);
    // The standard program applies the object's colour transform to texels;
    // the engine's ignores it (its batches carry their own).
    Texels base;
    bool useCanvasCt = !engineProgram && !canvasCt.isAlphaOnly();
    if (useCanvasCt) base = texelsOf(*bitmap, canvasCt);
    native::cairo::SourceSurface whole(useCanvasCt ? base.data : bitmap->data(), bitmap->get_width(),
                                       bitmap->get_height());

    int n = q.quadCount();
    int nRects = static_cast<int>(q.rects.size() / 4);
    bool full = q.transforms.size() >= size_t(n) * 6;
    bool offsetsOnly = !full && q.transforms.size() >= size_t(n) * 2;
    cairo_antialias_t oldAa = cairo_get_antialias(cr);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    std::vector<std::uint32_t> tmp;
    for (int i = 0; i < n; ++i) {
        int ri = q.indices.empty() ? i : q.indices[i];
        if (ri < 0 || ri >= nRects) continue;
        double rx = q.rects[ri * 4], ry = q.rects[ri * 4 + 1], rw = q.rects[ri * 4 + 2],
               rh = q.rects[ri * 4 + 3];
        if (!(rw > 0) || !(rh > 0)) continue;
        geom::Matrix m;
        if (full)
            m = geom::Matrix(q.transforms[i * 6], q.transforms[i * 6 + 1], q.transforms[i * 6 + 2],
                             q.transforms[i * 6 + 3], q.transforms[i * 6 + 4], q.transforms[i * 6 + 5]);
        else if (offsetsOnly)
            m = geom::Matrix(1, 0, 0, 1, q.transforms[i * 2], q.transforms[i * 2 + 1]);
        if (!invertible(m)) continue;

        // Without hasTransform the engine's program returns the texel as it is.
        double alpha = engineProgram && !hasTransform ? 1.0 : canvasAlpha;
        geom::ColorTransform quadCt;
        bool quadColored = false;
        if (engineProgram && hasTransform) {
            // Per-vertex values; all four corners of a quad carry the same ones.
            size_t v = size_t(i) * 4;
            if (alphas && v < alphas->size()) alpha *= (*alphas)[v];
            if (colored && mults && offs && (v + 1) * 4 <= mults->size() && (v + 1) * 4 <= offs->size()) {
                quadCt = geom::ColorTransform((*mults)[v * 4], (*mults)[v * 4 + 1], (*mults)[v * 4 + 2],
                                              (*mults)[v * 4 + 3], (*offs)[v * 4], (*offs)[v * 4 + 1],
                                              (*offs)[v * 4 + 2], (*offs)[v * 4 + 3]);
                quadColored = true;
            } else if (colored) {
                quadColored = true;  // short arrays: identity values
            }
        }
        if (!(alpha > 0)) continue;

        cairo_save(cr);
        cairo_matrix_t cm = toCairo(m);
        cairo_transform(cr, &cm);
        cairo_rectangle(cr, 0, 0, rw, rh);
        cairo_clip(cr);
        cairo_pattern_t* pat;
        native::cairo::SourceSurface* region = nullptr;
        if (quadColored) {
            // The texels of this rectangle through the batch's transform.
            int x0 = std::max(0, static_cast<int>(std::floor(rx))),
                y0 = std::max(0, static_cast<int>(std::floor(ry)));
            int x1 = std::min(bitmap->get_width(), static_cast<int>(std::ceil(rx + rw)));
            int y1 = std::min(bitmap->get_height(), static_cast<int>(std::ceil(ry + rh)));
            if (x1 <= x0 || y1 <= y0) {
                cairo_restore(cr);
                continue;
            }
            int w = x1 - x0, h = y1 - y0;
            tmp.resize(size_t(w) * h);
            native::cairo::ColorOps ops = opsOf(quadCt);
            ops.am = 1;  // the batch alpha travels separately
            for (int y = 0; y < h; ++y)
                native::cairo::transformPixels(bitmap->data() + size_t(y0 + y) * bitmap->get_width() + x0,
                                               tmp.data() + size_t(y) * w, w, ops);
            region = new native::cairo::SourceSurface(tmp.data(), w, h);
            pat = cairo_pattern_create_for_surface(region->get());
            cairo_matrix_t pm;
            cairo_matrix_init_translate(&pm, rx - x0, ry - y0);
            cairo_pattern_set_matrix(pat, &pm);
        } else {
            pat = cairo_pattern_create_for_surface(whole.get());
            cairo_matrix_t pm;
            cairo_matrix_init_translate(&pm, rx, ry);
            cairo_pattern_set_matrix(pat, &pm);
        }
        cairo_pattern_set_filter(pat, smooth ? CAIRO_FILTER_BILINEAR : CAIRO_FILTER_NEAREST);
        cairo_pattern_set_extend(pat, repeat ? CAIRO_EXTEND_REPEAT : CAIRO_EXTEND_PAD);
        cairo_set_source(cr, pat);
        if (alpha >= 1)
            cairo_paint(cr);
        else
            cairo_paint_with_alpha(cr, alpha);
        cairo_pattern_destroy(pat);
        delete region;
        cairo_restore(cr);
    }
    cairo_set_antialias(cr, oldAa);
}

void drawTrianglesWith(cairo_t* cr, const gfx::DrawTriangles& t, const BitmapData* bitmap, bool smooth,
                       bool repeat, const geom::ColorTransform& canvasCt, const ShaderSnapshot* s) {
    int nv = static_cast<int>(t.vertices.size() / 2);
    int count = t.indices.empty() ? nv / 3 : static_cast<int>(t.indices.size() / 3);
    bool hasUv = t.uvtData.size() >= size_t(nv) * 2;
    int uvStride = t.uvtData.size() >= size_t(nv) * 3 ? 3 : 2;
    double canvasAlpha = std::clamp(canvasCt.alphaMultiplier, 0.0, 1.0);
    const std::vector<double>* alphas = s ? &s->value("alpha") : nullptr;
    Texels tex;
    if (bitmap)
        tex =
            texelsOf(*bitmap, s && s->shader && s->shader->parameter("hasTransform") ? geom::ColorTransform()
                                                                                     : canvasCt);
    // Hard edges, as a GPU rasterises them: triangles sharing an edge leave no seam.
    cairo_antialias_t oldAa = cairo_get_antialias(cr);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    for (int i = 0; i < count; ++i) {
        int idx[3];
        for (int k = 0; k < 3; ++k) idx[k] = t.indices.empty() ? i * 3 + k : t.indices[i * 3 + k];
        if (idx[0] < 0 || idx[1] < 0 || idx[2] < 0 || idx[0] >= nv || idx[1] >= nv || idx[2] >= nv) continue;
        double x[3], y[3];
        for (int k = 0; k < 3; ++k) {
            x[k] = t.vertices[idx[k] * 2];
            y[k] = t.vertices[idx[k] * 2 + 1];
        }
        double area = (x[1] - x[0]) * (y[2] - y[0]) - (y[1] - y[0]) * (x[2] - x[0]);
        if (t.culling == TriangleCulling::POSITIVE && area > 0) continue;
        if (t.culling == TriangleCulling::NEGATIVE && area < 0) continue;
        double alpha = canvasAlpha;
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
        cairo_save(cr);
        cairo_new_path(cr);
        cairo_move_to(cr, x[0], y[0]);
        cairo_line_to(cr, x[1], y[1]);
        cairo_line_to(cr, x[2], y[2]);
        cairo_close_path(cr);
        if (bitmap && hasUv && tex.width > 0) {
            double u[3], v[3];
            for (int k = 0; k < 3; ++k) {
                u[k] = t.uvtData[idx[k] * uvStride] * tex.width;
                v[k] = t.uvtData[idx[k] * uvStride + 1] * tex.height;
            }
            // The affine map from texture pixels to vertices.
            double du1 = u[1] - u[0], dv1 = v[1] - v[0], du2 = u[2] - u[0], dv2 = v[2] - v[0];
            double det = du1 * dv2 - du2 * dv1;
            if (det != 0) {
                double a = ((x[1] - x[0]) * dv2 - (x[2] - x[0]) * dv1) / det;
                double c = ((x[2] - x[0]) * du1 - (x[1] - x[0]) * du2) / det;
                double b = ((y[1] - y[0]) * dv2 - (y[2] - y[0]) * dv1) / det;
                double d = ((y[2] - y[0]) * du1 - (y[1] - y[0]) * du2) / det;
                geom::Matrix m(a, b, c, d, x[0] - a * u[0] - c * v[0], y[0] - b * u[0] - d * v[0]);
                if (invertible(m)) {
                    cairo_clip(cr);
                    native::cairo::SourceSurface src(tex.data, tex.width, tex.height);
                    cairo_pattern_t* pat = cairo_pattern_create_for_surface(src.get());
                    geom::Matrix inv = m;
                    inv.invert();
                    cairo_matrix_t pm = toCairo(inv);
                    cairo_pattern_set_matrix(pat, &pm);
                    cairo_pattern_set_filter(pat, smooth ? CAIRO_FILTER_BILINEAR : CAIRO_FILTER_NEAREST);
                    cairo_pattern_set_extend(pat, repeat ? CAIRO_EXTEND_REPEAT : CAIRO_EXTEND_PAD);
                    cairo_set_source(cr, pat);
                    cairo_paint_with_alpha(cr, alpha * tex.alpha);
                    cairo_pattern_destroy(pat);
                }
            }
        } else if (!bitmap) {
            cairo_fill(cr);
        }
        cairo_restore(cr);
    }
    cairo_set_antialias(cr, oldAa);
}

// The state of a Graphics replay.
struct Replayer {
    Replayer(cairo_t* c, const geom::ColorTransform& t) : cr(c), ct(t) {}
    cairo_t* cr;
    const geom::ColorTransform& ct;

    enum class FillKind { None, Solid, Bitmap, Gradient, Shader } fill = FillKind::None;
    gfx::BeginFill solid{};
    const gfx::BeginBitmapFill* bitmapFill = nullptr;
    const gfx::BeginGradientFill* gradientFill = nullptr;
    const gfx::BeginShaderFill* shaderFill = nullptr;
    const gfx::LineStyle* line = nullptr;
    const gfx::LineGradientStyle* lineGradient = nullptr;
    std::vector<PathOp> fillPath;
    std::vector<PathOp> strokePath;
    double penX = 0, penY = 0;
    bool strokeStarted = false;

    void setFillSource() {
        switch (fill) {
            case FillKind::Solid:
                setSolid(cr, solid.color, solid.alpha, ct);
                break;
            case FillKind::Gradient: {
                cairo_pattern_t* p = gradientPattern(*gradientFill, ct);
                cairo_set_source(cr, p);
                cairo_pattern_destroy(p);
                break;
            }
            default:
                break;
        }
    }

    void paintBitmapFill(const BitmapData& bd, const std::optional<geom::Matrix>& matrix, bool repeat,
                         bool smooth) {
        if (bd.get_width() == 0 || bd.get_height() == 0) return;
        Texels t = texelsOf(bd, ct);
        native::cairo::SourceSurface src(t.data, t.width, t.height);
        cairo_pattern_t* p = cairo_pattern_create_for_surface(src.get());
        geom::Matrix m = matrix.value_or(geom::Matrix());
        if (invertible(m)) {
            m.invert();
            cairo_matrix_t cm = toCairo(m);
            cairo_pattern_set_matrix(p, &cm);
        }
        cairo_pattern_set_filter(p,
                                 (smooth || gForceSmoothing) ? CAIRO_FILTER_BILINEAR : CAIRO_FILTER_NEAREST);
        cairo_pattern_set_extend(p, repeat ? CAIRO_EXTEND_REPEAT : CAIRO_EXTEND_PAD);
        cairo_set_source(cr, p);
        replay(cr, fillPath);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        cairo_save(cr);
        cairo_clip(cr);
        cairo_paint_with_alpha(cr, t.alpha);
        cairo_restore(cr);
        cairo_pattern_destroy(p);
    }

    void flushFill() {
        if (fillPath.empty() || fill == FillKind::None) {
            fillPath.clear();
            return;
        }
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        if (fill == FillKind::Bitmap) {
            if (bitmapFill->bitmap)
                paintBitmapFill(*bitmapFill->bitmap, bitmapFill->matrix, bitmapFill->repeat,
                                bitmapFill->smooth);
        } else if (fill == FillKind::Shader) {
            // A path with a shader fill shows the shader's bitmap.
            auto* in = shaderFill->snapshot ? shaderFill->snapshot->input("bitmap") : nullptr;
            if (in && in->bitmap)
                paintBitmapFill(*in->bitmap, shaderFill->matrix, in->wrap == ShaderRepeat::REPEAT,
                                in->filter == ShaderFilter::LINEAR);
        } else {
            setFillSource();
            replay(cr, fillPath);
            cairo_fill(cr);
        }
        fillPath.clear();
    }

    void flushStroke() {
        if (strokePath.empty() || !line || !line->thickness) {
            strokePath.clear();
            return;
        }
        bool any = false;
        for (auto& op : strokePath)
            if (op.kind != PathOp::Move) any = true;
        if (!any) {
            strokePath.clear();
            return;
        }
        replay(cr, strokePath);
        if (lineGradient) {
            cairo_pattern_t* p = gradientPattern(lineGradient->gradient, ct);
            cairo_set_source(cr, p);
            cairo_pattern_destroy(p);
        } else {
            setSolid(cr, line->color, line->alpha, ct);
        }
        switch (line->caps) {
            case CapsStyle::NONE:
                cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
                break;
            case CapsStyle::ROUND:
                cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
                break;
            case CapsStyle::SQUARE:
                cairo_set_line_cap(cr, CAIRO_LINE_CAP_SQUARE);
                break;
        }
        switch (line->joints) {
            case JointStyle::BEVEL:
                cairo_set_line_join(cr, CAIRO_LINE_JOIN_BEVEL);
                break;
            case JointStyle::MITER:
                cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
                break;
            case JointStyle::ROUND:
                cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
                break;
        }
        cairo_set_miter_limit(cr, std::max(1.0, line->miterLimit));
        double t = *line->thickness;
        bool deviceWidth = t <= 0 || line->scaleMode == LineScaleMode::NONE;
        if (deviceWidth) {
            // Hairlines and unscaled lines: the width is in target pixels.
            cairo_save(cr);
            cairo_identity_matrix(cr);
            cairo_set_line_width(cr, t <= 0 ? 1.0 : t);
            cairo_stroke(cr);
            cairo_restore(cr);
        } else {
            cairo_set_line_width(cr, t);
            cairo_stroke(cr);
        }
        strokePath.clear();
    }

    void flushAll() {
        flushFill();
        flushStroke();
    }

    void beginFillKind() {
        // A new fill ends the old one; the outline drawn so far goes with it.
        flushAll();
    }

    void add(const PathOp& op, bool toStroke = true) {
        if (fill != FillKind::None) fillPath.push_back(op);
        if (toStroke && line && line->thickness) strokePath.push_back(op);
    }

    void ensureStrokeStart() {
        if (line && line->thickness && strokePath.empty()) strokePath.push_back({PathOp::Move, {penX, penY}});
        if (fill != FillKind::None && fillPath.empty()) fillPath.push_back({PathOp::Move, {penX, penY}});
    }

    void shape(const std::vector<PathOp>& ops) {
        for (auto& op : ops) add(op);
    }

    void run(const Graphics& g) {
        for (auto& cmd : g.commands()) {
            std::visit(
                [&](auto& c) {
                    using T = std::decay_t<decltype(c)>;
                    if constexpr (std::is_same_v<T, gfx::BeginFill>) {
                        beginFillKind();
                        fill = FillKind::Solid;
                        solid = c;
                    } else if constexpr (std::is_same_v<T, gfx::BeginBitmapFill>) {
                        beginFillKind();
                        fill = FillKind::Bitmap;
                        bitmapFill = &c;
                    } else if constexpr (std::is_same_v<T, gfx::BeginGradientFill>) {
                        beginFillKind();
                        fill = FillKind::Gradient;
                        gradientFill = &c;
                    } else if constexpr (std::is_same_v<T, gfx::BeginShaderFill>) {
                        beginFillKind();
                        fill = FillKind::Shader;
                        shaderFill = &c;
                    } else if constexpr (std::is_same_v<T, gfx::EndFill>) {
                        flushAll();
                        fill = FillKind::None;
                    } else if constexpr (std::is_same_v<T, gfx::LineStyle>) {
                        flushStroke();
                        line = &c;
                        lineGradient = nullptr;
                        if (c.thickness) strokePath.push_back({PathOp::Move, {penX, penY}});
                    } else if constexpr (std::is_same_v<T, gfx::LineGradientStyle>) {
                        flushStroke();
                        lineGradient = &c;
                        if (line && line->thickness) strokePath.push_back({PathOp::Move, {penX, penY}});
                    } else if constexpr (std::is_same_v<T, gfx::MoveTo>) {
                        add({PathOp::Move, {c.x, c.y}});
                        penX = c.x;
                        penY = c.y;
                    } else if constexpr (std::is_same_v<T, gfx::LineTo>) {
                        ensureStrokeStart();
                        add({PathOp::Line, {c.x, c.y}});
                        penX = c.x;
                        penY = c.y;
                    } else if constexpr (std::is_same_v<T, gfx::CurveTo>) {
                        ensureStrokeStart();
                        // Quadratic to cubic.
                        double c1x = penX + 2.0 / 3.0 * (c.controlX - penX),
                               c1y = penY + 2.0 / 3.0 * (c.controlY - penY);
                        double c2x = c.anchorX + 2.0 / 3.0 * (c.controlX - c.anchorX),
                               c2y = c.anchorY + 2.0 / 3.0 * (c.controlY - c.anchorY);
                        add({PathOp::Curve, {c1x, c1y, c2x, c2y, c.anchorX, c.anchorY}});
                        penX = c.anchorX;
                        penY = c.anchorY;
                    } else if constexpr (std::is_same_v<T, gfx::CubicCurveTo>) {
                        ensureStrokeStart();
                        add({PathOp::Curve, {c.c1x, c.c1y, c.c2x, c.c2y, c.x, c.y}});
                        penX = c.x;
                        penY = c.y;
                    } else if constexpr (std::is_same_v<T, gfx::DrawRect>) {
                        shape({{PathOp::Move, {c.x, c.y}},
                               {PathOp::Line, {c.x + c.width, c.y}},
                               {PathOp::Line, {c.x + c.width, c.y + c.height}},
                               {PathOp::Line, {c.x, c.y + c.height}},
                               {PathOp::Close, {}}});
                        penX = c.x;
                        penY = c.y;
                    } else if constexpr (std::is_same_v<T, gfx::DrawRoundRect>) {
                        std::vector<PathOp> ops;
                        appendRoundRect(ops, c.x, c.y, c.width, c.height, c.ellipseWidth, c.ellipseHeight);
                        shape(ops);
                        penX = c.x;
                        penY = c.y;
                    } else if constexpr (std::is_same_v<T, gfx::DrawCircle>) {
                        std::vector<PathOp> ops;
                        appendEllipse(ops, c.x, c.y, c.radius, c.radius);
                        shape(ops);
                        penX = c.x + c.radius;
                        penY = c.y;
                    } else if constexpr (std::is_same_v<T, gfx::DrawEllipse>) {
                        std::vector<PathOp> ops;
                        appendEllipse(ops, c.x + c.width / 2, c.y + c.height / 2, c.width / 2, c.height / 2);
                        shape(ops);
                        penX = c.x + c.width;
                        penY = c.y + c.height / 2;
                    } else if constexpr (std::is_same_v<T, gfx::DrawQuads>) {
                        flushAll();
                        if (fill == FillKind::Shader) {
                            const ShaderSnapshot* s =
                                c.snapshot ? c.snapshot.get() : shaderFill->snapshot.get();
                            auto* in = s ? s->input("bitmap") : nullptr;
                            if (in && in->bitmap && !in->bitmap->isDisposed())
                                drawQuadsWith(cr, c, in->bitmap.get(), in->filter == ShaderFilter::LINEAR,
                                              in->wrap == ShaderRepeat::REPEAT, ct);
                        } else if (fill == FillKind::Bitmap && bitmapFill->bitmap) {
                            drawQuadsWith(cr, c, bitmapFill->bitmap.get(),
                                          bitmapFill->smooth || gForceSmoothing, bitmapFill->repeat, ct);
                        } else if (fill == FillKind::Solid) {
                            // Plain rectangles in the fill colour.
                            int n = c.quadCount();
                            int nRects = static_cast<int>(c.rects.size() / 4);
                            setSolid(cr, solid.color, solid.alpha, ct);
                            for (int i = 0; i < n; ++i) {
                                int ri = c.indices.empty() ? i : c.indices[i];
                                if (ri < 0 || ri >= nRects) continue;
                                cairo_save(cr);
                                if (c.transforms.size() >= size_t(n) * 6) {
                                    geom::Matrix m(c.transforms[i * 6], c.transforms[i * 6 + 1],
                                                   c.transforms[i * 6 + 2], c.transforms[i * 6 + 3],
                                                   c.transforms[i * 6 + 4], c.transforms[i * 6 + 5]);
                                    if (!invertible(m)) {
                                        cairo_restore(cr);
                                        continue;
                                    }
                                    cairo_matrix_t cm = toCairo(m);
                                    cairo_transform(cr, &cm);
                                }
                                cairo_rectangle(cr, 0, 0, c.rects[ri * 4 + 2], c.rects[ri * 4 + 3]);
                                cairo_fill(cr);
                                cairo_restore(cr);
                            }
                        }
                    } else if constexpr (std::is_same_v<T, gfx::DrawTriangles>) {
                        flushAll();
                        if (fill == FillKind::Shader) {
                            const ShaderSnapshot* s =
                                c.snapshot ? c.snapshot.get() : shaderFill->snapshot.get();
                            auto* in = s ? s->input("bitmap") : nullptr;
                            if (in && in->bitmap && !in->bitmap->isDisposed())
                                drawTrianglesWith(cr, c, in->bitmap.get(), in->filter == ShaderFilter::LINEAR,
                                                  in->wrap == ShaderRepeat::REPEAT, ct, s);
                        } else if (fill == FillKind::Bitmap && bitmapFill->bitmap) {
                            drawTrianglesWith(cr, c, bitmapFill->bitmap.get(), bitmapFill->smooth,
                                              bitmapFill->repeat, ct, nullptr);
                        } else if (fill == FillKind::Solid || fill == FillKind::Gradient) {
                            setFillSource();
                            drawTrianglesWith(cr, c, nullptr, false, false, ct, nullptr);
                        }
                    } else if constexpr (std::is_same_v<T, gfx::OverrideBlendMode>) {
                        flushAll();
                        cairo_set_operator(cr, operatorOf(c.blendMode));
                    }
                },
                cmd);
        }
        flushAll();
    }
};

// applyOwn false (the source of BitmapData.draw): the object's own position,
// scale, rotation, alpha, colour transform and visibility are left out.
void drawObject(cairo_t* cr, DisplayObject& o, const geom::ColorTransform& parentCt, bool applyOwn) {
    if (applyOwn && !o.get_visible()) return;
    geom::ColorTransform ct = parentCt;
    if (applyOwn) {
        geom::ColorTransform own = o.get_colorTransform();
        own.alphaMultiplier *= o.get_alpha();
        ct.concat(own);
    }
    if (ct.alphaMultiplier <= 0 && ct.alphaOffset <= 0) return;

    cairo_save(cr);
    if (applyOwn) {
        geom::Matrix m = o.get_matrix();
        if (!invertible(m)) {
            cairo_restore(cr);
            return;
        }
        cairo_matrix_t cm = toCairo(m);
        cairo_transform(cr, &cm);
    }
    if (auto sr = o.get_scrollRect()) {
        cairo_translate(cr, -sr->x, -sr->y);
        cairo_antialias_t aa = cairo_get_antialias(cr);
        cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
        cairo_new_path(cr);
        cairo_rectangle(cr, sr->x, sr->y, std::max(0.0, sr->width), std::max(0.0, sr->height));
        cairo_clip(cr);
        cairo_set_antialias(cr, aa);
    }
    if (o.get_blendMode()) cairo_set_operator(cr, operatorOf(o.get_blendMode()));
    cairo_operator_t op = cairo_get_operator(cr);
    o.drawContent(cr, ct);
    cairo_set_operator(cr, op);
    if (auto* c = dynamic_cast<DisplayObjectContainer*>(&o)) {
        auto kids = c->children();
        for (auto& k : kids) drawObject(cr, *k, ct, true);
    }
    cairo_restore(cr);
}

}  // namespace

void drawGraphics(cairo_t* cr, const Graphics& g, const geom::ColorTransform& ct) {
    if (g.empty()) return;
    cairo_save(cr);
    Replayer r(cr, ct);
    r.run(g);
    cairo_restore(cr);
}

void drawBitmap(cairo_t* cr, const BitmapData& bitmap, const geom::ColorTransform& ct, bool smoothing) {
    if (bitmap.get_width() == 0 || bitmap.get_height() == 0) return;
    Texels t = texelsOf(bitmap, ct);
    if (!(t.alpha > 0)) return;
    native::cairo::SourceSurface src(t.data, t.width, t.height);
    cairo_save(cr);
    cairo_pattern_t* p = cairo_pattern_create_for_surface(src.get());
    cairo_pattern_set_filter(p,
                             (smoothing || gForceSmoothing) ? CAIRO_FILTER_BILINEAR : CAIRO_FILTER_NEAREST);
    cairo_pattern_set_extend(p, CAIRO_EXTEND_NONE);
    cairo_set_source(cr, p);
    cairo_new_path(cr);
    cairo_rectangle(cr, 0, 0, t.width, t.height);
    cairo_clip(cr);
    if (t.alpha >= 1)
        cairo_paint(cr);
    else
        cairo_paint_with_alpha(cr, t.alpha);
    cairo_pattern_destroy(p);
    cairo_restore(cr);
}

void drawTree(cairo_t* cr, DisplayObject& o, const geom::ColorTransform& parentCt, bool applyOwn) {
    drawObject(cr, o, parentCt, applyOwn);
}

namespace {

void prepareTarget(cairo_t* cr, const geom::Matrix& m, OptBlendMode blend,
                   const std::optional<geom::Rectangle>& clip) {
    if (clip) {
        cairo_new_path(cr);
        cairo_rectangle(cr, clip->x, clip->y, std::max(0.0, clip->width), std::max(0.0, clip->height));
        cairo_clip(cr);
    }
    cairo_matrix_t cm = toCairo(m);
    cairo_set_matrix(cr, &cm);
    cairo_set_operator(cr, operatorOf(blend));
}

}  // namespace

void drawBitmapInto(BitmapData& target, const BitmapData& source, const geom::Matrix& m,
                    const geom::ColorTransform& ct, OptBlendMode blend,
                    const std::optional<geom::Rectangle>& clip, bool smoothing) {
    if (!invertible(m) || source.get_width() == 0 || source.get_height() == 0) return;
    // A copy when source and target are one bitmap.
    std::vector<std::uint32_t> copy;
    const BitmapData* src = &source;
    BitmapData temp(0, 0);
    if (&source == &target) {
        temp.takeOver(source.get_width(), source.get_height(),
                      std::vector<std::uint32_t>(
                          source.data(), source.data() + size_t(source.get_width()) * source.get_height()),
                      true);
        src = &temp;
    }
    native::cairo::Canvas canvas(target.mutableData(), target.get_width(), target.get_height());
    cairo_t* cr = canvas.cr();
    prepareTarget(cr, m, blend, clip);
    drawBitmap(cr, *src, ct, smoothing);
    canvas.flush();
}

void drawObjectInto(BitmapData& target, DisplayObject& source, const geom::Matrix& m,
                    const geom::ColorTransform& ct, OptBlendMode blend,
                    const std::optional<geom::Rectangle>& clip, bool smoothing) {
    if (!invertible(m)) return;
    native::cairo::Canvas canvas(target.mutableData(), target.get_width(), target.get_height());
    cairo_t* cr = canvas.cr();
    prepareTarget(cr, m, blend, clip);
    bool old = gForceSmoothing;
    gForceSmoothing = smoothing;
    drawObject(cr, source, ct, false);
    gForceSmoothing = old;
    canvas.flush();
}

void paintContent(DisplayObject& o, std::uint32_t* pixels, int width, int height, int stride,
                  const geom::Matrix& toPixels, const geom::ColorTransform& ct) {
    if (width <= 0 || height <= 0 || !invertible(toPixels)) return;
    native::cairo::Canvas canvas(pixels, width, height, stride);
    cairo_t* cr = canvas.cr();
    cairo_matrix_t cm = toCairo(toPixels);
    cairo_set_matrix(cr, &cm);
    o.drawContent(cr, ct);
    canvas.flush();
}

void renderStage(Stage& stage, std::uint32_t* pixels, int width, int height) {
    if (width <= 0 || height <= 0) return;
    std::fill(pixels, pixels + size_t(width) * height, stage.color | 0xFF000000u);
    native::cairo::Canvas canvas(pixels, width, height);
    cairo_t* cr = canvas.cr();
    geom::ColorTransform identity;
    auto kids = stage.children();
    for (auto& k : kids) drawObject(cr, *k, identity, true);
    canvas.flush();
}

}  // namespace stagekit::display::CairoPainter
