/*
 * Implements Painter by forwarding each call to the cairo context held in Impl, converting the
 * value types to cairo's. Alongside cairo's path, Impl records whether the current path is exactly
 * one axis-aligned rectangle, with its corners in cairo fixed point device coordinates. clip()
 * folds such rectangles into a box clip and marks any other clip as Other. save and restore keep a
 * stack of these clip records in step with cairo's own state stack. An image source is kept per
 * buffer and size and reused while both stay the same.
 */
#include "native/cairo/Painter.h"

#include <algorithm>

#include "native/cairo/PainterContext.h"

namespace native::cairo {

namespace {

// The fields a, b, c, d, tx, ty go to cairo's xx, yx, xy, yy, x0, y0 in that order, which matches
// x' = a·x + c·y + tx.
cairo_matrix_t toCairo(const Matrix& m) {
    cairo_matrix_t c;
    cairo_matrix_init(&c, m.a, m.b, m.c, m.d, m.tx, m.ty);
    return c;
}

cairo_extend_t extendOf(Extend e) {
    switch (e) {
        case Extend::None:
            return CAIRO_EXTEND_NONE;
        case Extend::Pad:
            return CAIRO_EXTEND_PAD;
        case Extend::Repeat:
            return CAIRO_EXTEND_REPEAT;
        case Extend::Reflect:
            return CAIRO_EXTEND_REFLECT;
    }
    return CAIRO_EXTEND_NONE;
}

struct OperatorPair {
    Operator op;
    cairo_operator_t cairo;
};
// getOperator searches this table by cairo value and setOperator by Operator. A cairo operator not
// listed reads back as Over, and an Operator not listed leaves the context unchanged.
constexpr OperatorPair kOperators[] = {
    {Operator::Over, CAIRO_OPERATOR_OVER},
    {Operator::Add, CAIRO_OPERATOR_ADD},
    {Operator::DestIn, CAIRO_OPERATOR_DEST_IN},
    {Operator::DestOut, CAIRO_OPERATOR_DEST_OUT},
    {Operator::Darken, CAIRO_OPERATOR_DARKEN},
    {Operator::Lighten, CAIRO_OPERATOR_LIGHTEN},
    {Operator::Difference, CAIRO_OPERATOR_DIFFERENCE},
    {Operator::Exclusion, CAIRO_OPERATOR_EXCLUSION},
    {Operator::HardLight, CAIRO_OPERATOR_HARD_LIGHT},
    {Operator::Multiply, CAIRO_OPERATOR_MULTIPLY},
    {Operator::Overlay, CAIRO_OPERATOR_OVERLAY},
    {Operator::Screen, CAIRO_OPERATOR_SCREEN},
};

// Gives the pattern to the context as its source.
void useGradient(cairo_t* cr, cairo_pattern_t* p, std::span<const ColorStop> stops, Extend extend,
                 const Matrix& userToGradient) {
    for (const auto& s : stops) cairo_pattern_add_color_stop_rgba(p, s.offset, s.r, s.g, s.b, s.a);
    cairo_pattern_set_extend(p, extendOf(extend));
    cairo_matrix_t m = toCairo(userToGradient);
    // A cairo pattern matrix maps user space into pattern space, so the user-to-gradient direction
    // is the one it needs.
    cairo_pattern_set_matrix(p, &m);
    cairo_set_source(cr, p);
    // cairo_set_source holds its own reference, so dropping ours leaves the pattern alive for as
    // long as the context uses it.
    cairo_pattern_destroy(p);
}

}  // namespace

Painter::Painter(std::uint32_t* pixels, int width, int height, int stride)
    : impl_(std::make_unique<Impl>(pixels, width, height, stride)) {}

Painter::~Painter() = default;

void Painter::flush() { impl_->canvas.flush(); }

bool Painter::resume() {
    cairo_t* cr = impl_->canvas.cr();
    // cairo errors are sticky: a context in error stays that way, so the painter reports it cannot
    // go on.
    if (cairo_status(cr) != CAIRO_STATUS_SUCCESS) return false;
    // The buffer may have been written outside cairo, so any copy cairo keeps of it is discarded.
    cairo_surface_mark_dirty(impl_->canvas.surface());
    cairo_new_path(cr);
    impl_->clearPath();
    // The kept image surface is dropped so a buffer freed or changed meanwhile is not read through
    // it.
    impl_->image.reset();
    impl_->imagePixels = nullptr;
    impl_->imageWidth = impl_->imageHeight = 0;
    return true;
}

void Painter::save() {
    cairo_save(contextOf(*this));
    // The clip record is pushed with every cairo_save so restore brings back the box that matches
    // cairo's restored clip.
    impl_->savedClips.push_back(impl_->clip);
}
void Painter::restore() {
    cairo_restore(contextOf(*this));
    // A restore without a matching save leaves the clip record as it is.
    if (!impl_->savedClips.empty()) {
        impl_->clip = impl_->savedClips.back();
        impl_->savedClips.pop_back();
    }
}

Matrix Painter::matrix() const {
    cairo_matrix_t m;
    cairo_get_matrix(impl_->canvas.cr(), &m);
    return {m.xx, m.yx, m.xy, m.yy, m.x0, m.y0};
}

void Painter::setMatrix(const Matrix& m) {
    cairo_matrix_t c = toCairo(m);
    cairo_set_matrix(contextOf(*this), &c);
}

void Painter::transform(const Matrix& m) {
    cairo_matrix_t c = toCairo(m);
    cairo_transform(contextOf(*this), &c);
}

void Painter::translate(double x, double y) { cairo_translate(contextOf(*this), x, y); }
void Painter::scale(double sx, double sy) { cairo_scale(contextOf(*this), sx, sy); }

void Painter::newPath() {
    cairo_new_path(contextOf(*this));
    impl_->clearPath();
}
void Painter::moveTo(double x, double y) {
    cairo_move_to(contextOf(*this), x, y);
    // Any segment other than a lone rectangle marks the path as not a plain box.
    impl_->pathOther = true;
}
void Painter::lineTo(double x, double y) {
    cairo_line_to(contextOf(*this), x, y);
    impl_->pathOther = true;
}
void Painter::curveTo(double c1x, double c1y, double c2x, double c2y, double x, double y) {
    cairo_curve_to(contextOf(*this), c1x, c1y, c2x, c2y, x, y);
    impl_->pathOther = true;
}
void Painter::closePath() {
    cairo_close_path(contextOf(*this));
    impl_->pathOther = true;
}
void Painter::rectangle(double x, double y, double width, double height) {
    cairo_t* cr = contextOf(*this);
    cairo_rectangle(cr, x, y, width, height);
    Impl& im = *impl_;
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    // Only a rectangle on an empty path, under a matrix with no rotation or shear, is recorded as
    // a box. A second rectangle, an earlier segment or a sheared matrix turns the path into Other.
    if (im.pathRectangles != 0 || im.pathOther || m.xy != 0 || m.yx != 0) {
        im.pathOther = true;
        return;
    }
    // cairo keeps the first corner as a point and reaches the opposite one
    // by the width and height as distances, each in fixed point.
    double px = x, py = y, dx = width, dy = height;
    cairo_user_to_device(cr, &px, &py);
    cairo_user_to_device_distance(cr, &dx, &dy);
    const std::int32_t fx = cairoFixed(px), fy = cairoFixed(py);
    const std::int32_t gx = fx + cairoFixed(dx), gy = fy + cairoFixed(dy);
    // min and max order the corners whatever the sign of width or scale. With x = 10 and width -4
    // at identity, gx falls below fx, so X1 takes gx and X2 takes fx.
    im.pathX1 = std::min(fx, gx);
    im.pathX2 = std::max(fx, gx);
    im.pathY1 = std::min(fy, gy);
    im.pathY2 = std::max(fy, gy);
    im.pathRectangles = 1;
}

void Painter::setColor(double r, double g, double b, double a) {
    cairo_set_source_rgba(contextOf(*this), r, g, b, a);
}

void Painter::setLinearGradient(double x0, double y0, double x1, double y1, std::span<const ColorStop> stops,
                                Extend extend, const Matrix& userToGradient) {
    useGradient(contextOf(*this), cairo_pattern_create_linear(x0, y0, x1, y1), stops, extend, userToGradient);
}

void Painter::setRadialGradient(double fx, double fy, double radius, std::span<const ColorStop> stops,
                                Extend extend, const Matrix& userToGradient) {
    useGradient(contextOf(*this), cairo_pattern_create_radial(fx, fy, 0, 0, 0, radius), stops, extend,
                userToGradient);
}

void Painter::setImage(const std::uint32_t* pixels, int width, int height, const Matrix& userToImage,
                       bool smooth, Extend extend) {
    cairo_t* cr = contextOf(*this);
    Impl& im = *impl_;
    // A new SourceSurface is made only when the buffer pointer or the size changes.
    if (!im.image || im.imagePixels != pixels || im.imageWidth != width || im.imageHeight != height) {
        im.image = std::make_unique<SourceSurface>(pixels, width, height);
        im.imagePixels = pixels;
        im.imageWidth = width;
        im.imageHeight = height;
    } else {
        // The same buffer, perhaps with other pixels in it.
        cairo_surface_mark_dirty(im.image->get());
    }
    cairo_pattern_t* p = cairo_pattern_create_for_surface(im.image->get());
    cairo_matrix_t m = toCairo(userToImage);
    cairo_pattern_set_matrix(p, &m);
    // smooth chooses bilinear sampling; otherwise each pixel is taken from the nearest image
    // pixel.
    cairo_pattern_set_filter(p, smooth ? CAIRO_FILTER_BILINEAR : CAIRO_FILTER_NEAREST);
    cairo_pattern_set_extend(p, extendOf(extend));
    cairo_set_source(cr, p);
    cairo_pattern_destroy(p);
}

void Painter::fill(bool evenOdd) {
    cairo_t* cr = contextOf(*this);
    // The fill rule is context state, so it is set on every fill rather than relying on what an
    // earlier call left.
    cairo_set_fill_rule(cr, evenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
    cairo_fill(cr);
    // cairo_fill consumes the path, so the rectangle tracking is reset with it.
    impl_->clearPath();
}

void Painter::stroke(const StrokeStyle& style) {
    cairo_t* cr = contextOf(*this);
    // cairo_stroke consumes the path as well, so the tracking is cleared up front.
    impl_->clearPath();
    switch (style.cap) {
        case LineCap::Butt:
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
            break;
        case LineCap::Round:
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            break;
        case LineCap::Square:
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_SQUARE);
            break;
    }
    switch (style.join) {
        case LineJoin::Bevel:
            cairo_set_line_join(cr, CAIRO_LINE_JOIN_BEVEL);
            break;
        case LineJoin::Miter:
            cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
            break;
        case LineJoin::Round:
            cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
            break;
    }
    // Miter limits below 1 are raised to 1; 0.5 becomes 1.
    cairo_set_miter_limit(cr, std::max(1.0, style.miterLimit));
    if (style.deviceWidth) {
        // The path is already in device space; only the pen is set there.
        cairo_save(cr);
        cairo_identity_matrix(cr);
        cairo_set_line_width(cr, style.width);
        cairo_stroke(cr);
        cairo_restore(cr);
    } else {
        cairo_set_line_width(cr, style.width);
        cairo_stroke(cr);
    }
}

void Painter::clip() {
    cairo_t* cr = contextOf(*this);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_clip(cr);
    Impl& im = *impl_;
    using Kind = Impl::Clip::Kind;
    // A lone rectangle either starts a box clip or shrinks the current one. Box (0,0)-(100,100)
    // clipped by (50,20)-(150,80) gives (50,20)-(100,80). Once the clip is Other, it stays Other
    // until a restore.
    if (im.pathRectangles == 1 && !im.pathOther && im.clip.kind != Kind::Other) {
        if (im.clip.kind == Kind::None) {
            im.clip = {Kind::Box, im.pathX1, im.pathY1, im.pathX2, im.pathY2};
        } else {
            im.clip.x1 = std::max(im.clip.x1, im.pathX1);
            im.clip.y1 = std::max(im.clip.y1, im.pathY1);
            im.clip.x2 = std::min(im.clip.x2, im.pathX2);
            im.clip.y2 = std::min(im.clip.y2, im.pathY2);
        }
    } else {
        im.clip.kind = Kind::Other;
    }
    im.clearPath();
}

void Painter::paint(double alpha) {
    cairo_t* cr = contextOf(*this);
    // An alpha of 1 or more paints plainly; anything lower goes through cairo_paint_with_alpha.
    if (alpha >= 1)
        cairo_paint(cr);
    else
        cairo_paint_with_alpha(cr, alpha);
}

Operator Painter::getOperator() const {
    cairo_operator_t op = cairo_get_operator(impl_->canvas.cr());
    for (const auto& p : kOperators)
        if (p.cairo == op) return p.op;
    return Operator::Over;
}

void Painter::setOperator(Operator op) {
    for (const auto& p : kOperators)
        if (p.op == op) cairo_set_operator(contextOf(*this), p.cairo);
}

// Any antialias mode other than none counts as on; turning it on chooses cairo's default mode.
bool Painter::antialias() const { return cairo_get_antialias(impl_->canvas.cr()) != CAIRO_ANTIALIAS_NONE; }

void Painter::setAntialias(bool on) {
    cairo_set_antialias(contextOf(*this), on ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
}

}  // namespace native::cairo
