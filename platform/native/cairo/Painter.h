#pragma once
// CPU drawing over a buffer of premultiplied ARGB32 pixels, with no cairo
// type in sight: a current transformation, a path, a source (colour,
// gradient or image), and fill, stroke, clip and paint. Display content
// (vector drawings, bitmaps, text) draws through it; only native/ knows that
// cairo does the work.
#include <cstdint>
#include <memory>
#include <span>

namespace native::cairo {

// x' = a·x + c·y + tx, y' = b·x + d·y + ty.
struct Matrix {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
};

// How a source or a drawing composes with what is there.
enum class Operator {
    Over,
    Add,
    DestIn,
    DestOut,
    Darken,
    Lighten,
    Difference,
    Exclusion,
    HardLight,
    Multiply,
    Overlay,
    Screen,
};

// What a gradient or an image shows outside its own area.
enum class Extend { None, Pad, Repeat, Reflect };

enum class LineCap { Butt, Round, Square };
enum class LineJoin { Bevel, Miter, Round };

// Colour channels 0..1, not premultiplied.
struct ColorStop {
    double offset, r, g, b, a;
};

struct StrokeStyle {
    double width = 1;
    LineCap cap = LineCap::Round;
    LineJoin join = LineJoin::Round;
    double miterLimit = 3;
    // The width is in buffer pixels, whatever the transformation.
    bool deviceWidth = false;
};

class Painter {
public:
    // The value types above, also as Painter::Matrix and so on.
    using Matrix = native::cairo::Matrix;
    using Operator = native::cairo::Operator;
    using Extend = native::cairo::Extend;
    using ColorStop = native::cairo::ColorStop;
    using StrokeStyle = native::cairo::StrokeStyle;
    using LineCap = native::cairo::LineCap;
    using LineJoin = native::cairo::LineJoin;

    // stride in bytes; 0 means width * 4. An empty buffer draws nowhere.
    Painter(std::uint32_t* pixels, int width, int height, int stride = 0);
    ~Painter();
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    // Finishes pending drawing so the buffer holds the result.
    void flush();
    // Readies a painter kept from earlier drawing for more over the same
    // buffer, which may have been changed meanwhile by other means: the
    // buffer is read afresh, the path is empty and no image source is kept.
    // False when the painter cannot draw any more (it met an error).
    bool resume();

    // Transformation, source, operator, clip, anti-aliasing and stroke
    // settings are saved and restored together.
    void save();
    void restore();

    Matrix matrix() const;
    void setMatrix(const Matrix& m);
    // m first, then the current transformation.
    void transform(const Matrix& m);
    void translate(double x, double y);
    void scale(double sx, double sy);

    void newPath();
    void moveTo(double x, double y);
    void lineTo(double x, double y);
    void curveTo(double c1x, double c1y, double c2x, double c2y, double x, double y);
    void closePath();
    void rectangle(double x, double y, double width, double height);

    void setColor(double r, double g, double b, double a);
    // The gradient line from (x0, y0) to (x1, y1); userToGradient maps user
    // space into the gradient's space.
    void setLinearGradient(double x0, double y0, double x1, double y1, std::span<const ColorStop> stops,
                           Extend extend, const Matrix& userToGradient);
    // From the circle (fx, fy, 0) to the circle (0, 0, radius).
    void setRadialGradient(double fx, double fy, double radius, std::span<const ColorStop> stops,
                           Extend extend, const Matrix& userToGradient);
    // width × height premultiplied pixels (rows width * 4 bytes), which must
    // stay valid until the source is replaced; userToImage maps user space
    // into image pixels.
    void setImage(const std::uint32_t* pixels, int width, int height, const Matrix& userToImage, bool smooth,
                  Extend extend);

    // Fills the path with the source and clears the path.
    void fill(bool evenOdd = true);
    void stroke(const StrokeStyle& style);
    // Intersects the clip with the path (even-odd) and clears the path.
    void clip();
    // The source everywhere inside the clip, at an extra alpha.
    void paint(double alpha = 1);

    Operator getOperator() const;
    void setOperator(Operator op);
    bool antialias() const;
    void setAntialias(bool on);

    struct Impl;
    Impl& impl() { return *impl_; }

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace native::cairo
