/*
 * Records drawing calls as a list of GraphicsCommand variants. While recording, it tracks a pen
 * position and a running bounding box, and bumps a version counter on every change. Shader fills
 * capture ShaderSnapshots of parameter values and inputs at call time; clear() recycles snapshots
 * nothing else holds into a spare pool, and snapshotOf reuses them. Quad batches defer their
 * bounds: their command indices wait in unsettledQuads_ until getBounds settles them. hitTest
 * first rejects points outside the bounds, then HitTester replays the commands, gathering outlines
 * per fill and testing quads and triangles directly.
 */
#include "stagekit/display/Graphics.h"

#include <algorithm>
#include <cmath>

#include "stagekit/display/BitmapData.h"
#include "stagekit/display/GraphicsPath.h"
#include "stagekit/display/Shader.h"

namespace stagekit::display {

// --- ShaderSnapshot ---------------------------------------------------------

namespace {

// Values met often enough (the switches) to be shared rather than made anew.
const SharedArray<double>& commonValue(double v) {
    // Both arrays are built once, on the first call; any v other than 0 maps to one, and callers
    // pass only 0 or 1.
    static const SharedArray<double> zero(std::vector<double>{0}), one(std::vector<double>{1});
    return v == 0 ? zero : one;
}

// A one-element bool parameter, or a one-element double parameter equal to 0 or 1, reuses the
// shared arrays; other double values are copied into a new array.
SharedArray<double> valueOf(const ShaderParameterBase& p) {
    if (auto* b = dynamic_cast<const ShaderParameter<bool>*>(&p); b && b->value && b->value->size() == 1)
        return commonValue((*b->value)[0] ? 1 : 0);
    if (auto* d = dynamic_cast<const ShaderParameter<double>*>(&p)) {
        if (d->value && d->value->size() == 1 && ((*d->value)[0] == 0 || (*d->value)[0] == 1))
            return commonValue((*d->value)[0]);
        if (d->value) return SharedArray<double>(*d->value);
    }
    // Any other parameter type goes through its conversion to doubles.
    return SharedArray<double>(p.valueAsDoubles());
}

}  // namespace

// Always builds a new snapshot; Graphics reuses storage through snapshotOf and retake instead.
std::shared_ptr<const ShaderSnapshot> ShaderSnapshot::take(const std::shared_ptr<Shader>& shader,
                                                           std::span<const Given> given) {
    auto s = std::make_shared<ShaderSnapshot>();
    s->retake(shader, given);
    return s;
}

void ShaderSnapshot::retake(const std::shared_ptr<Shader>& s, std::span<const Given> given) {
    // Release comes first so a reused snapshot keeps nothing from its last shader; a null shader
    // leaves the snapshot empty.
    release();
    shader = s;
    if (!s) return;
    // The shader is initialised before its declared names are read.
    if (!s->isInitialised()) s->initGL();
    names = s->sharedDeclarations();
    const auto& params = s->parameters();
    values.reserve(params.size());
    for (std::size_t i = 0; i < params.size(); ++i) {
        const ShaderParameterBase& p = *params[i];
        const Given* g = nullptr;
        // When several given entries share a name, the last one wins.
        for (const Given& c : given)
            if (c.name == p.name) g = &c;
        if (g) {
            // A given entry with null or empty values leaves the parameter out, even when the
            // shader holds its own value; parameters with neither a given entry nor a value are
            // left out too, and value() then returns an empty array.
            if (g->values && !g->values->empty()) values.push_back({s->declaredParameterName(i), *g->values});
        } else if (p.hasValue()) {
            values.push_back({s->declaredParameterName(i), valueOf(p)});
        }
    }
    const auto& ins = s->inputs();
    inputs.reserve(ins.size());
    for (std::size_t i = 0; i < ins.size(); ++i) {
        const ShaderInput& in = *ins[i];
        // Every input is recorded, with its source, filter and wrap as they stand at snapshot
        // time.
        inputs.push_back({s->declaredInputName(i), Input{in.input, in.filter, in.wrap}});
    }
}

void ShaderSnapshot::release() {
    shader.reset();
    values.clear();
    inputs.clear();
    names.reset();
}

const SharedArray<double>& ShaderSnapshot::value(std::string_view name) const {
    // One static empty array serves every lookup of an absent name.
    static const SharedArray<double> none;
    for (const auto& v : values)
        if (v.name == name) return v.values;
    return none;
}

const ShaderSnapshot::Input* ShaderSnapshot::input(std::string_view name) const {
    // The pointer refers into this snapshot's own list and stays valid until the snapshot is
    // retaken or released.
    for (const auto& in : inputs)
        if (in.name == name) return &in.input;
    return nullptr;
}

int gfx::DrawQuads::quadCount() const { return static_cast<int>(quadsOf(*this).count()); }

native::geom::QuadBatch quadsOf(const gfx::DrawQuads& q) {
    // The batch is built over the spans of the three arrays; indices and transforms may be empty.
    return native::geom::QuadBatch(q.rects.span(), q.indices.span(), q.transforms.span());
}

// --- recording --------------------------------------------------------------

void Graphics::add(GraphicsCommand c) {
    commands_.push_back(std::move(c));
    // Every recorded command bumps the version.
    ++version_;
}

void Graphics::include(double x, double y, double pad) {
    // Non-finite points are ignored. While stroking, half the line width is added: a point at
    // (10,10) with line width 4 and pad 0 gives p = 2 and a box from 8 to 12.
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
    // Pending quad indices point into commands that are gone, so they are dropped with them.
    unsettledQuads_.clear();
    ++version_;
    hasBounds_ = false;
    stroking_ = false;
    lineWidth_ = 0;
    penX_ = penY_ = 0;
    fillShader_.reset();
    fillSnapshot_.reset();
    fillBitmap_.reset();
    // The snapshots that nothing but this drawing holds any more are emptied
    // and kept, so that a drawing refilled every frame takes its snapshots
    // into the same storage instead of new blocks. They are taken again in
    // the order they were first taken: a drawing refilled alike gives each
    // fill the snapshot it had, whose lists already have the right room.
    for (auto it = snapshots_.rbegin(); it != snapshots_.rend(); ++it) {
        // A use count of 1 means only snapshots_ holds it. Walking backwards makes the first-taken
        // snapshot end up last: [S1,S2,S3] becomes spares [S3,S2,S1], and snapshotOf pops S1
        // first.
        if (it->use_count() != 1) continue;
        (*it)->release();
        spareSnapshots_.push_back(std::move(*it));
    }
    snapshots_.clear();
}

std::shared_ptr<const ShaderSnapshot> Graphics::snapshotOf(const std::shared_ptr<Shader>& shader,
                                                           std::span<const ShaderSnapshot::Given> given) {
    std::shared_ptr<ShaderSnapshot> s;
    // Every spare examined is popped, whether or not it is reused.
    while (!spareSnapshots_.empty() && !s) {
        // A spare still held elsewhere (a copy of this drawing took it along)
        // is not ours to refill.
        if (spareSnapshots_.back().use_count() == 1) s = std::move(spareSnapshots_.back());
        spareSnapshots_.pop_back();
    }
    if (!s) s = std::make_shared<ShaderSnapshot>();
    s->retake(shader, given);
    snapshots_.push_back(s);
    return s;
}

void Graphics::beginFill(std::uint32_t color, double alpha) {
    fillShader_.reset();
    fillSnapshot_.reset();
    fillBitmap_.reset();
    // The colour is masked to 24 bits, so 0xFF336699 becomes 0x336699; a NaN alpha becomes 0, and
    // the result is clamped to 0..1.
    add(gfx::BeginFill{color & 0xFFFFFF, std::clamp(std::isnan(alpha) ? 0.0 : alpha, 0.0, 1.0)});
}

void Graphics::beginBitmapFill(std::shared_ptr<BitmapData> bitmap, std::optional<geom::Matrix> matrix,
                               bool repeat, bool smooth) {
    fillShader_.reset();
    fillSnapshot_.reset();
    // fillBitmap_ gets its copy before the pointer is moved into the command.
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
    // Taken now, so later changes to the shader's parameters leave this fill as recorded.
    fillSnapshot_ = snapshotOf(shader, {});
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
    // A NaN thickness is treated as no line at all.
    if (thickness && std::isnan(*thickness)) thickness.reset();
    stroking_ = thickness.has_value();
    // For bounds the width is at least 1: thickness 0.5 pads by 0.5, while the command keeps 0.5.
    // A negative thickness is recorded as 0; caps and joints default to ROUND and scaling to
    // NORMAL.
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
    // This stroke gradient leaves stroking_ and lineWidth_ as the last lineStyle set them, so the
    // bounds padding is unchanged.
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
    // Without a stroke, a move adds nothing to the bounds; the next drawing call includes the pen
    // position itself.
    if (stroking_) include(x, y);
    add(gfx::MoveTo{x, y});
}

void Graphics::lineTo(double x, double y) {
    // The start point counts as well, so a move followed by a line covers both ends.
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
    // include works with min and max, so a negative width or height still gives the right box; the
    // pen goes to the rectangle's origin.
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
    // When eh is absent, the corner ellipse is round (eh equals ew).
    add(gfx::DrawRoundRect{x, y, w, h, ew, eh.value_or(ew)});
}

void Graphics::drawCircle(double x, double y, double r) {
    include(x - r, y - r);
    include(x + r, y + r);
    // The pen ends at the circle's rightmost point.
    penX_ = x + r;
    penY_ = y;
    add(gfx::DrawCircle{x, y, r});
}

void Graphics::drawEllipse(double x, double y, double w, double h) {
    include(x, y);
    include(x + w, y + h);
    penX_ = x + w;
    // The pen ends at the middle of the ellipse's right edge.
    penY_ = y + h / 2;
    add(gfx::DrawEllipse{x, y, w, h});
}

void Graphics::drawQuads(const std::vector<double>& rects, const std::vector<int>* indices,
                         const std::vector<double>* transforms) {
    gfx::DrawQuads q;
    // The arrays are copied; indices and transforms stay empty when no pointer is given.
    q.rects = SharedArray<double>(rects);
    if (indices) q.indices = SharedArray<int>(*indices);
    if (transforms) q.transforms = SharedArray<double>(*transforms);
    // The values as they stand now (the engine fills one shader object for
    // several batches in turn before the frame is drawn).
    if (fillShader_) q.snapshot = snapshotOf(fillShader_, {});
    // Quad bounds are not computed here; addQuads defers them to settleBounds.
    addQuads(std::move(q));
}

void Graphics::shaderQuads(const std::shared_ptr<Shader>& shader, const SharedArray<double>& rects,
                           const SharedArray<double>& transforms,
                           std::span<const ShaderSnapshot::Given> given) {
    // Replaces the current fill with a shader fill and records it; the quads then carry that same
    // snapshot, and they have no index list.
    fillBitmap_.reset();
    fillShader_ = shader;
    fillSnapshot_ = snapshotOf(shader, given);
    add(gfx::BeginShaderFill{fillSnapshot_, std::nullopt});
    gfx::DrawQuads q;
    q.rects = rects;
    q.transforms = transforms;
    q.snapshot = fillSnapshot_;
    addQuads(std::move(q));
}

void Graphics::addQuads(gfx::DrawQuads&& q) {
    // The index taken is the position the quad command will occupy, so it is read before add
    // appends it.
    unsettledQuads_.push_back(commands_.size());
    add(std::move(q));
}

// Runs from getBounds. Once a batch is counted its index is dropped, so each batch is added to the
// box only once.
void Graphics::settleBounds() const {
    // Quads are never stroked: their corners count without the line width.
    auto corner = [this](double x, double y) {
        if (!std::isfinite(x) || !std::isfinite(y)) return;
        if (!hasBounds_) {
            minX_ = maxX_ = x;
            minY_ = maxY_ = y;
            hasBounds_ = true;
            return;
        }
        minX_ = std::min(minX_, x);
        maxX_ = std::max(maxX_, x);
        minY_ = std::min(minY_, y);
        maxY_ = std::max(maxY_, y);
    };
    for (std::size_t index : unsettledQuads_) {
        const auto* q = index < commands_.size() ? std::get_if<gfx::DrawQuads>(&commands_[index]) : nullptr;
        if (!q) continue;
        quadsOf(*q).forEach([&](std::size_t, const native::geom::QuadSource& r,
                                const native::geom::QuadTransform& m) {
            // The four corners of each source rect, mapped through that quad's transform, extend
            // the box.
            for (auto [u, v] : {std::pair{0.0, 0.0}, {r.width, 0.0}, {0.0, r.height}, {r.width, r.height}})
                corner(m.mapX(u, v), m.mapY(u, v));
        });
    }
    unsettledQuads_.clear();
}

void Graphics::drawTriangles(const std::vector<double>& vertices, const std::vector<int>* indices,
                             const std::vector<double>* uvtData, TriangleCulling culling) {
    gfx::DrawTriangles t;
    t.vertices = vertices;
    if (indices) t.indices = *indices;
    if (uvtData) t.uvtData = *uvtData;
    t.culling = culling;
    if (fillShader_) t.snapshot = snapshotOf(fillShader_, {});
    // Vertices are read as x,y pairs, and a trailing odd value is ignored; every vertex counts,
    // including ones no index refers to, padded while stroking.
    for (size_t i = 0; i + 1 < vertices.size(); i += 2) include(vertices[i], vertices[i + 1]);
    add(std::move(t));
}

// Only recorded; it changes neither the bounds nor the pen.
void Graphics::overrideBlendMode(OptBlendMode mode) { add(gfx::OverrideBlendMode{mode}); }

bool Graphics::getBounds(geom::Rectangle& out) const {
    settleBounds();
    if (!hasBounds_) return false;
    // Example: min (-2,3) and max (8,7) give x -2, y 3, width 10, height 4.
    out = geom::Rectangle(minX_, minY_, maxX_ - minX_, maxY_ - minY_);
    return true;
}

// --- hit testing ------------------------------------------------------------

namespace {

// The point is inside when the three cross products do not have mixed signs; a zero counts as
// inside, so edges hit, and either winding works.
bool inTriangle(const geom::Point& p, const geom::Point& a, const geom::Point& b, const geom::Point& c) {
    auto cross = [](const geom::Point& o, const geom::Point& u, const geom::Point& v) {
        return (u.x - o.x) * (v.y - o.y) - (u.y - o.y) * (v.x - o.x);
    };
    double d1 = cross(a, b, p), d2 = cross(b, c, p), d3 = cross(c, a, p);
    bool neg = d1 < 0 || d2 < 0 || d3<0, pos = d1> 0 || d2 > 0 || d3 > 0;
    return !(neg && pos);
}

// Walks the commands the way the painter fills them: outlines gathered per
// fill and tested with the even-odd rule, quads and triangles one by one.
class HitTester {
public:
    HitTester(double x, double y) : x_(x), y_(y) {}

    // Returns as soon as any command sets a hit; the final flush tests a fill left open at the
    // end.
    bool run(const std::vector<GraphicsCommand>& commands) {
        for (auto& cmd : commands) {
            std::visit([this](const auto& c) { on(c); }, cmd);
            if (hit_) return true;
        }
        flush();
        return hit_;
    }

private:
    // Each begin-fill first closes and tests the previous fill's outline.
    void on(const gfx::BeginFill&) { beginFill(); }
    void on(const gfx::BeginBitmapFill&) { beginFill(); }
    void on(const gfx::BeginGradientFill&) { beginFill(); }
    void on(const gfx::BeginShaderFill&) { beginFill(); }
    void on(const gfx::EndFill&) {
        flush();
        filling_ = false;
    }
    // Outline ops are gathered even outside a fill; flush counts them only while filling.
    void on(const gfx::MoveTo& c) {
        ops_.push_back({path::Op::Move, {c.x, c.y}});
        pen(c.x, c.y);
    }
    void on(const gfx::LineTo& c) {
        // When an outline starts with a line or curve, a move to the current pen is put in front
        // of it.
        start();
        ops_.push_back({path::Op::Line, {c.x, c.y}});
        pen(c.x, c.y);
    }
    void on(const gfx::CurveTo& c) {
        start();
        // The quadratic segment is built from the pen position, which the command itself does not
        // store.
        ops_.push_back(path::quadratic(px_, py_, c.controlX, c.controlY, c.anchorX, c.anchorY));
        pen(c.anchorX, c.anchorY);
    }
    void on(const gfx::CubicCurveTo& c) {
        start();
        ops_.push_back({path::Op::Curve, {c.c1x, c.c1y, c.c2x, c.c2y, c.x, c.y}});
        pen(c.x, c.y);
    }
    // Shape commands append closed outlines and, unlike Graphics, do not move the pen here.
    void on(const gfx::DrawRect& r) { path::appendRect(ops_, r.x, r.y, r.width, r.height); }
    void on(const gfx::DrawRoundRect& r) {
        path::appendRoundRect(ops_, r.x, r.y, r.width, r.height, r.ellipseWidth, r.ellipseHeight);
    }
    void on(const gfx::DrawCircle& c) { path::appendEllipse(ops_, c.x, c.y, c.radius, c.radius); }
    void on(const gfx::DrawEllipse& e) {
        path::appendEllipse(ops_, e.x + e.width / 2, e.y + e.height / 2, e.width / 2, e.height / 2);
    }
    // Quads hit whether or not a fill is open; each quad is split into triangles a,b,c and b,d,c.
    void on(const gfx::DrawQuads& q) {
        geom::Point p{x_, y_};
        quadsOf(q).forEach(
            [&](std::size_t, const native::geom::QuadSource& r, const native::geom::QuadTransform& m) {
                auto corner = [&](double u, double v) { return geom::Point(m.mapX(u, v), m.mapY(u, v)); };
                auto a = corner(0, 0), b = corner(r.width, 0), c = corner(0, r.height),
                     d = corner(r.width, r.height);
                if (inTriangle(p, a, b, c) || inTriangle(p, b, d, c)) hit_ = true;
            });
    }
    void on(const gfx::DrawTriangles& t) {
        auto vert = [&](int i) { return geom::Point(t.vertices[i * 2], t.vertices[i * 2 + 1]); };
        int nv = static_cast<int>(t.vertices.size() / 2);
        // Without indices, consecutive vertex triples are used (7 vertices give 2 triangles); with
        // indices, index triples are used, and any triple that points outside the vertices is
        // skipped.
        int count = t.indices.empty() ? nv / 3 : static_cast<int>(t.indices.size() / 3);
        for (int i = 0; i < count && !hit_; ++i) {
            int i0 = t.indices.empty() ? i * 3 : t.indices[i * 3];
            int i1 = t.indices.empty() ? i * 3 + 1 : t.indices[i * 3 + 1];
            int i2 = t.indices.empty() ? i * 3 + 2 : t.indices[i * 3 + 2];
            if (i0 < 0 || i1 < 0 || i2 < 0 || i0 >= nv || i1 >= nv || i2 >= nv) continue;
            if (inTriangle({x_, y_}, vert(i0), vert(i1), vert(i2))) hit_ = true;
        }
    }
    // Line styles and blend modes do not change what is filled.
    template <class T>
    void on(const T&) {}

    void beginFill() {
        flush();
        filling_ = true;
    }
    void flush() {
        // The outline is flattened and tested with the even-odd rule; ops are cleared whether or
        // not a fill was open.
        if (filling_ && path::contains(path::flatten(ops_), x_, y_)) hit_ = true;
        ops_.clear();
    }
    void start() {
        if (ops_.empty()) ops_.push_back({path::Op::Move, {px_, py_}});
    }
    void pen(double x, double y) {
        px_ = x;
        py_ = y;
    }

    double x_, y_;
    double px_ = 0, py_ = 0;
    bool filling_ = false;
    bool hit_ = false;
    std::vector<path::Op> ops_;
};

}  // namespace

bool Graphics::hitTest(double x, double y) const {
    geom::Rectangle b;
    // getBounds settles pending quad bounds first; the box is inclusive on every edge, and points
    // outside it return false without replaying.
    if (!getBounds(b) || x < b.x || y < b.y || x > b.x + b.width || y > b.y + b.height) return false;
    return HitTester(x, y).run(commands_);
}

}  // namespace stagekit::display
