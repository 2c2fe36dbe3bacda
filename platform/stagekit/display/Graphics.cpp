#include "stagekit/display/Graphics.h"

#include <algorithm>
#include <cmath>

#include "stagekit/display/BitmapData.h"
#include "stagekit/display/Shader.h"

namespace stagekit::display {

// --- ShaderSnapshot ---------------------------------------------------------

std::shared_ptr<const ShaderSnapshot> ShaderSnapshot::take(const std::shared_ptr<Shader>& shader) {
    auto s = std::make_shared<ShaderSnapshot>();
    s->shader = shader;
    if (!shader) return s;
    if (!shader->isInitialised()) shader->initGL();
    for (auto& p : shader->parameters())
        if (p->hasValue()) s->values[p->name] = p->valueAsDoubles();
    for (auto& in : shader->inputs()) s->inputs[in->name] = Input{in->input, in->filter, in->wrap};
    return s;
}

const std::vector<double>& ShaderSnapshot::value(const std::string& name) const {
    static const std::vector<double> none;
    auto it = values.find(name);
    return it == values.end() ? none : it->second;
}

const ShaderSnapshot::Input* ShaderSnapshot::input(const std::string& name) const {
    auto it = inputs.find(name);
    return it == inputs.end() ? nullptr : &it->second;
}

int gfx::DrawQuads::quadCount() const {
    if (!indices.empty()) return static_cast<int>(indices.size());
    int n = static_cast<int>(rects.size() / 4);
    return n;
}

// --- recording --------------------------------------------------------------

void Graphics::add(GraphicsCommand c) {
    commands_.push_back(std::move(c));
    ++version_;
}

void Graphics::include(double x, double y, double pad) {
    if (!std::isfinite(x) || !std::isfinite(y)) return;
    double p = pad + (stroking_ ? lineWidth_ / 2 : 0);
    if (!hasBounds_) {
        minX_ = x - p;
        maxX_ = x + p;
        minY_ = y - p;
        maxY_ = y + p;
        hasBounds_ = true;
        return;
    }
    minX_ = std::min(minX_, x - p);
    maxX_ = std::max(maxX_, x + p);
    minY_ = std::min(minY_, y - p);
    maxY_ = std::max(maxY_, y + p);
}

void Graphics::clear() {
    commands_.clear();
    ++version_;
    hasBounds_ = false;
    stroking_ = false;
    lineWidth_ = 0;
    penX_ = penY_ = 0;
    fillShader_.reset();
    fillSnapshot_.reset();
    fillBitmap_.reset();
}

void Graphics::beginFill(std::uint32_t color, double alpha) {
    fillShader_.reset();
    fillSnapshot_.reset();
    fillBitmap_.reset();
    add(gfx::BeginFill{color & 0xFFFFFF, std::clamp(std::isnan(alpha) ? 0.0 : alpha, 0.0, 1.0)});
}

void Graphics::beginBitmapFill(std::shared_ptr<BitmapData> bitmap, std::optional<geom::Matrix> matrix,
                               bool repeat, bool smooth) {
    fillShader_.reset();
    fillSnapshot_.reset();
    fillBitmap_ = bitmap;
    add(gfx::BeginBitmapFill{std::move(bitmap), matrix, repeat, smooth});
}

void Graphics::beginGradientFill(GradientType type, const std::vector<std::uint32_t>& colors,
                                 const std::vector<double>& alphas, const std::vector<double>& ratios,
                                 std::optional<geom::Matrix> matrix, SpreadMethod spread,
                                 InterpolationMethod interpolation, double focalPointRatio) {
    fillShader_.reset();
    fillSnapshot_.reset();
    fillBitmap_.reset();
    gfx::BeginGradientFill g{
        type, {}, {}, {}, matrix, spread, interpolation, std::clamp(focalPointRatio, -1.0, 1.0)};
    // Stops need a colour, an alpha and a ratio each; extra entries are dropped.
    size_t n = std::min({colors.size(), alphas.size(), ratios.size()});
    for (size_t i = 0; i < n; ++i) {
        g.colors.push_back(colors[i] & 0xFFFFFF);
        g.alphas.push_back(std::clamp(alphas[i], 0.0, 1.0));
        g.ratios.push_back(std::clamp(ratios[i], 0.0, 255.0));
    }
    add(std::move(g));
}

void Graphics::beginShaderFill(const std::shared_ptr<Shader>& shader, std::optional<geom::Matrix> matrix) {
    fillBitmap_.reset();
    fillShader_ = shader;
    fillSnapshot_ = ShaderSnapshot::take(shader);
    add(gfx::BeginShaderFill{fillSnapshot_, matrix});
}

void Graphics::endFill() {
    fillShader_.reset();
    fillSnapshot_.reset();
    fillBitmap_.reset();
    add(gfx::EndFill{});
}

void Graphics::lineStyle(std::optional<double> thickness, std::uint32_t color, double alpha,
                         bool pixelHinting, std::optional<LineScaleMode> scaleMode,
                         std::optional<CapsStyle> caps, std::optional<JointStyle> joints, double miterLimit) {
    if (thickness && std::isnan(*thickness)) thickness.reset();
    stroking_ = thickness.has_value();
    lineWidth_ = thickness ? std::max(*thickness, 1.0) : 0;
    add(gfx::LineStyle{thickness ? std::optional<double>(std::max(0.0, *thickness)) : std::nullopt,
                       color & 0xFFFFFF, std::clamp(std::isnan(alpha) ? 0.0 : alpha, 0.0, 1.0), pixelHinting,
                       scaleMode.value_or(LineScaleMode::NORMAL), caps.value_or(CapsStyle::ROUND),
                       joints.value_or(JointStyle::ROUND), miterLimit});
}

void Graphics::lineGradientStyle(GradientType type, const std::vector<std::uint32_t>& colors,
                                 const std::vector<double>& alphas, const std::vector<double>& ratios,
                                 std::optional<geom::Matrix> matrix, SpreadMethod spread,
                                 InterpolationMethod interpolation, double focalPointRatio) {
    gfx::BeginGradientFill g{type, {}, {}, {}, matrix, spread, interpolation, focalPointRatio};
    size_t n = std::min({colors.size(), alphas.size(), ratios.size()});
    for (size_t i = 0; i < n; ++i) {
        g.colors.push_back(colors[i] & 0xFFFFFF);
        g.alphas.push_back(std::clamp(alphas[i], 0.0, 1.0));
        g.ratios.push_back(std::clamp(ratios[i], 0.0, 255.0));
    }
    add(gfx::LineGradientStyle{std::move(g)});
}

void Graphics::moveTo(double x, double y) {
    penX_ = x;
    penY_ = y;
    if (stroking_) include(x, y);
    add(gfx::MoveTo{x, y});
}

void Graphics::lineTo(double x, double y) {
    include(penX_, penY_);
    include(x, y);
    penX_ = x;
    penY_ = y;
    add(gfx::LineTo{x, y});
}

void Graphics::curveTo(double cx, double cy, double ax, double ay) {
    include(penX_, penY_);
    // The curve stays within the hull of its points.
    include(cx, cy);
    include(ax, ay);
    penX_ = ax;
    penY_ = ay;
    add(gfx::CurveTo{cx, cy, ax, ay});
}

void Graphics::cubicCurveTo(double c1x, double c1y, double c2x, double c2y, double x, double y) {
    include(penX_, penY_);
    include(c1x, c1y);
    include(c2x, c2y);
    include(x, y);
    penX_ = x;
    penY_ = y;
    add(gfx::CubicCurveTo{c1x, c1y, c2x, c2y, x, y});
}

void Graphics::drawRect(double x, double y, double w, double h) {
    include(x, y);
    include(x + w, y + h);
    penX_ = x;
    penY_ = y;
    add(gfx::DrawRect{x, y, w, h});
}

void Graphics::drawRoundRect(double x, double y, double w, double h, double ew, std::optional<double> eh) {
    include(x, y);
    include(x + w, y + h);
    penX_ = x;
    penY_ = y;
    add(gfx::DrawRoundRect{x, y, w, h, ew, eh.value_or(ew)});
}

void Graphics::drawCircle(double x, double y, double r) {
    include(x - r, y - r);
    include(x + r, y + r);
    penX_ = x + r;
    penY_ = y;
    add(gfx::DrawCircle{x, y, r});
}

void Graphics::drawEllipse(double x, double y, double w, double h) {
    include(x, y);
    include(x + w, y + h);
    penX_ = x + w;
    penY_ = y + h / 2;
    add(gfx::DrawEllipse{x, y, w, h});
}

void Graphics::drawQuads(const std::vector<double>& rects, const std::vector<int>* indices,
                         const std::vector<double>* transforms) {
    gfx::DrawQuads q;
    q.rects = rects;
    if (indices) q.indices = *indices;
    if (transforms) q.transforms = *transforms;
    // The values as they stand now (the engine fills one shader object for
    // several batches in turn before the frame is drawn).
    if (fillShader_) q.snapshot = ShaderSnapshot::take(fillShader_);
    int n = q.quadCount();
    int nRects = static_cast<int>(q.rects.size() / 4);
    bool full = q.transforms.size() >= size_t(n) * 6;
    for (int i = 0; i < n; ++i) {
        int ri = q.indices.empty() ? i : q.indices[i];
        if (ri < 0 || ri >= nRects) continue;
        double w = q.rects[ri * 4 + 2], h = q.rects[ri * 4 + 3];
        geom::Matrix m;
        if (full)
            m = geom::Matrix(q.transforms[i * 6], q.transforms[i * 6 + 1], q.transforms[i * 6 + 2],
                             q.transforms[i * 6 + 3], q.transforms[i * 6 + 4], q.transforms[i * 6 + 5]);
        else if (q.transforms.size() >= size_t(n) * 2)
            m = geom::Matrix(1, 0, 0, 1, q.transforms[i * 2], q.transforms[i * 2 + 1]);
        for (auto p : {geom::Point(0, 0), geom::Point(w, 0), geom::Point(0, h), geom::Point(w, h)}) {
            auto t = m.transformPoint(p);
            bool s = stroking_;
            stroking_ = false;
            include(t.x, t.y);
            stroking_ = s;
        }
    }
    add(std::move(q));
}

void Graphics::drawTriangles(const std::vector<double>& vertices, const std::vector<int>* indices,
                             const std::vector<double>* uvtData, TriangleCulling culling) {
    gfx::DrawTriangles t;
    t.vertices = vertices;
    if (indices) t.indices = *indices;
    if (uvtData) t.uvtData = *uvtData;
    t.culling = culling;
    if (fillShader_) t.snapshot = ShaderSnapshot::take(fillShader_);
    for (size_t i = 0; i + 1 < vertices.size(); i += 2) include(vertices[i], vertices[i + 1]);
    add(std::move(t));
}

void Graphics::overrideBlendMode(OptBlendMode mode) { add(gfx::OverrideBlendMode{mode}); }

bool Graphics::getBounds(geom::Rectangle& out) const {
    if (!hasBounds_) return false;
    out = geom::Rectangle(minX_, minY_, maxX_ - minX_, maxY_ - minY_);
    return true;
}

// --- hit testing ------------------------------------------------------------

namespace {

struct Poly {
    std::vector<std::vector<geom::Point>> rings;
    void move(double x, double y) { rings.push_back({{x, y}}); }
    void line(double x, double y) {
        if (rings.empty()) rings.push_back({{0, 0}});
        rings.back().push_back({x, y});
    }
    void ellipse(double cx, double cy, double rx, double ry) {
        rings.push_back({});
        for (int i = 0; i < 48; ++i) {
            double a = i * 2 * M_PI / 48;
            rings.back().push_back({cx + rx * std::cos(a), cy + ry * std::sin(a)});
        }
    }
    // Even-odd rule.
    bool contains(double x, double y) const {
        bool in = false;
        for (auto& r : rings) {
            size_t n = r.size();
            if (n < 3) continue;
            for (size_t i = 0, j = n - 1; i < n; j = i++) {
                const auto& a = r[i];
                const auto& b = r[j];
                if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) in = !in;
            }
        }
        return in;
    }
};

bool inTriangle(const geom::Point& p, const geom::Point& a, const geom::Point& b, const geom::Point& c) {
    auto cross = [](const geom::Point& o, const geom::Point& u, const geom::Point& v) {
        return (u.x - o.x) * (v.y - o.y) - (u.y - o.y) * (v.x - o.x);
    };
    double d1 = cross(a, b, p), d2 = cross(b, c, p), d3 = cross(c, a, p);
    bool neg = d1 < 0 || d2 < 0 || d3<0, pos = d1> 0 || d2 > 0 || d3 > 0;
    return !(neg && pos);
}

}  // namespace

bool Graphics::hitTest(double x, double y) const {
    geom::Rectangle b;
    if (!getBounds(b) || x < b.x || y < b.y || x > b.x + b.width || y > b.y + b.height) return false;
    Poly poly;
    bool filling = false;
    double px = 0, py = 0;
    auto flush = [&]() {
        bool hit = filling && poly.contains(x, y);
        poly.rings.clear();
        return hit;
    };
    for (auto& cmd : commands_) {
        if (std::holds_alternative<gfx::BeginFill>(cmd) ||
            std::holds_alternative<gfx::BeginBitmapFill>(cmd) ||
            std::holds_alternative<gfx::BeginGradientFill>(cmd) ||
            std::holds_alternative<gfx::BeginShaderFill>(cmd)) {
            if (flush()) return true;
            filling = true;
        } else if (std::holds_alternative<gfx::EndFill>(cmd)) {
            if (flush()) return true;
            filling = false;
        } else if (auto* m = std::get_if<gfx::MoveTo>(&cmd)) {
            poly.move(m->x, m->y);
            px = m->x;
            py = m->y;
        } else if (auto* l = std::get_if<gfx::LineTo>(&cmd)) {
            if (poly.rings.empty()) poly.move(px, py);
            poly.line(l->x, l->y);
            px = l->x;
            py = l->y;
        } else if (auto* c = std::get_if<gfx::CurveTo>(&cmd)) {
            if (poly.rings.empty()) poly.move(px, py);
            for (int i = 1; i <= 8; ++i) {
                double t = i / 8.0, u = 1 - t;
                poly.line(u * u * px + 2 * u * t * c->controlX + t * t * c->anchorX,
                          u * u * py + 2 * u * t * c->controlY + t * t * c->anchorY);
            }
            px = c->anchorX;
            py = c->anchorY;
        } else if (auto* c3 = std::get_if<gfx::CubicCurveTo>(&cmd)) {
            if (poly.rings.empty()) poly.move(px, py);
            for (int i = 1; i <= 8; ++i) {
                double t = i / 8.0, u = 1 - t;
                poly.line(
                    u * u * u * px + 3 * u * u * t * c3->c1x + 3 * u * t * t * c3->c2x + t * t * t * c3->x,
                    u * u * u * py + 3 * u * u * t * c3->c1y + 3 * u * t * t * c3->c2y + t * t * t * c3->y);
            }
            px = c3->x;
            py = c3->y;
        } else if (auto* r = std::get_if<gfx::DrawRect>(&cmd)) {
            poly.move(r->x, r->y);
            poly.line(r->x + r->width, r->y);
            poly.line(r->x + r->width, r->y + r->height);
            poly.line(r->x, r->y + r->height);
        } else if (auto* rr = std::get_if<gfx::DrawRoundRect>(&cmd)) {
            poly.move(rr->x, rr->y);
            poly.line(rr->x + rr->width, rr->y);
            poly.line(rr->x + rr->width, rr->y + rr->height);
            poly.line(rr->x, rr->y + rr->height);
        } else if (auto* ci = std::get_if<gfx::DrawCircle>(&cmd)) {
            poly.ellipse(ci->x, ci->y, ci->radius, ci->radius);
        } else if (auto* e = std::get_if<gfx::DrawEllipse>(&cmd)) {
            poly.ellipse(e->x + e->width / 2, e->y + e->height / 2, e->width / 2, e->height / 2);
        } else if (auto* q = std::get_if<gfx::DrawQuads>(&cmd)) {
            int n = q->quadCount();
            int nRects = static_cast<int>(q->rects.size() / 4);
            for (int i = 0; i < n; ++i) {
                int ri = q->indices.empty() ? i : q->indices[i];
                if (ri < 0 || ri >= nRects) continue;
                geom::Matrix m;
                if (q->transforms.size() >= size_t(n) * 6)
                    m = geom::Matrix(q->transforms[i * 6], q->transforms[i * 6 + 1], q->transforms[i * 6 + 2],
                                     q->transforms[i * 6 + 3], q->transforms[i * 6 + 4],
                                     q->transforms[i * 6 + 5]);
                else if (q->transforms.size() >= size_t(n) * 2)
                    m = geom::Matrix(1, 0, 0, 1, q->transforms[i * 2], q->transforms[i * 2 + 1]);
                double w = q->rects[ri * 4 + 2], h = q->rects[ri * 4 + 3];
                geom::Point p{x, y};
                auto a = m.transformPoint({0, 0}), bb = m.transformPoint({w, 0}),
                     c = m.transformPoint({0, h}), d = m.transformPoint({w, h});
                if (inTriangle(p, a, bb, c) || inTriangle(p, bb, d, c)) return true;
            }
        } else if (auto* t = std::get_if<gfx::DrawTriangles>(&cmd)) {
            auto vert = [&](int i) { return geom::Point(t->vertices[i * 2], t->vertices[i * 2 + 1]); };
            int nv = static_cast<int>(t->vertices.size() / 2);
            int count = t->indices.empty() ? nv / 3 : static_cast<int>(t->indices.size() / 3);
            for (int i = 0; i < count; ++i) {
                int i0 = t->indices.empty() ? i * 3 : t->indices[i * 3];
                int i1 = t->indices.empty() ? i * 3 + 1 : t->indices[i * 3 + 1];
                int i2 = t->indices.empty() ? i * 3 + 2 : t->indices[i * 3 + 2];
                if (i0 < 0 || i1 < 0 || i2 < 0 || i0 >= nv || i1 >= nv || i2 >= nv) continue;
                if (inTriangle({x, y}, vert(i0), vert(i1), vert(i2))) return true;
            }
        }
    }
    return flush();
}

}  // namespace stagekit::display
