#pragma once
// The recorded commands of a Graphics object, readable by renderers and
// tests. Shader fills and quad batches hold a snapshot of the shader's
// inputs and parameter values taken when they were recorded. A quad batch's
// arrays are shared arrays: recorded without a copy when the caller hands
// over arrays of its own, and never changed afterwards.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "native/geom/QuadBatch.h"
#include "stagekit/display/BlendMode.h"
#include "stagekit/display/CapsStyle.h"
#include "stagekit/display/GradientType.h"
#include "stagekit/display/InterpolationMethod.h"
#include "stagekit/display/JointStyle.h"
#include "stagekit/display/LineScaleMode.h"
#include "stagekit/display/ShaderInput.h"
#include "stagekit/display/SharedArray.h"
#include "stagekit/display/SpreadMethod.h"
#include "stagekit/display/TriangleCulling.h"
#include "stagekit/geom/Matrix.h"

namespace stagekit::display {

class BitmapData;
class Shader;

// The state of a shader at one moment: its program (the shader object, whose
// sources do not change after initialisation) and every value as it stood.
// Values are held as shared arrays: a copy of the shader's own value, or an
// array handed over whole by the caller (see Graphics::shaderQuads).
struct ShaderSnapshot {
    std::shared_ptr<Shader> shader;
    struct Input {
        std::shared_ptr<BitmapData> bitmap;
        ShaderFilter filter = ShaderFilter::NEAREST;
        ShaderRepeat wrap = ShaderRepeat::CLAMP;
    };
    // Parameter values as doubles (bools 0/1), in declaration order; a
    // parameter without value is absent.
    struct Value {
        std::string_view name;
        SharedArray<double> values;
    };
    struct NamedInput {
        std::string_view name;
        Input input;
    };
    std::vector<Value> values;
    std::vector<NamedInput> inputs;
    // Keeps the names above alive whatever becomes of the shader.
    std::shared_ptr<const void> names;

    // A value given in place of the shader's own value of that name.
    struct Given {
        std::string_view name;
        const SharedArray<double>* values;
    };
    static std::shared_ptr<const ShaderSnapshot> take(const std::shared_ptr<Shader>& shader,
                                                      std::span<const Given> given = {});
    // take() into this snapshot, in the storage it already has.
    void retake(const std::shared_ptr<Shader>& shader, std::span<const Given> given = {});
    // Lets go of everything held (shader, values, inputs), keeping the storage.
    void release();
    // Convenience lookups (an empty array / null input when absent).
    const SharedArray<double>& value(std::string_view name) const;
    const Input* input(std::string_view name) const;
};

namespace gfx {

struct BeginFill {
    std::uint32_t color;  // 0xRRGGBB
    double alpha;
};
struct BeginBitmapFill {
    std::shared_ptr<BitmapData> bitmap;
    std::optional<geom::Matrix> matrix;
    bool repeat;
    bool smooth;
};
struct BeginGradientFill {
    GradientType type;
    std::vector<std::uint32_t> colors;  // RGB in the low 24 bits
    std::vector<double> alphas;
    std::vector<double> ratios;  // 0..255
    std::optional<geom::Matrix> matrix;
    SpreadMethod spread;
    InterpolationMethod interpolation;
    double focalPointRatio;
};
struct BeginShaderFill {
    std::shared_ptr<const ShaderSnapshot> snapshot;
    std::optional<geom::Matrix> matrix;
};
struct EndFill {};
struct LineStyle {
    std::optional<double> thickness;  // absent: no stroke
    std::uint32_t color;
    double alpha;
    bool pixelHinting;
    LineScaleMode scaleMode;
    CapsStyle caps;
    JointStyle joints;
    double miterLimit;
};
struct LineGradientStyle {
    BeginGradientFill gradient;
};
struct MoveTo {
    double x, y;
};
struct LineTo {
    double x, y;
};
struct CurveTo {
    double controlX, controlY, anchorX, anchorY;
};
struct CubicCurveTo {
    double c1x, c1y, c2x, c2y, x, y;
};
struct DrawRect {
    double x, y, width, height;
};
struct DrawRoundRect {
    double x, y, width, height, ellipseWidth, ellipseHeight;
};
struct DrawCircle {
    double x, y, radius;
};
struct DrawEllipse {
    double x, y, width, height;
};
// Quad i uses rectangle indices[i] (or i without indices) of the fill's
// bitmap and transform i, which maps the rectangle's pixels, (0, 0) at its
// top-left, into the object's space. Corner order: top-left, top-right,
// bottom-left, bottom-right (vertices 4i..4i+3 of per-vertex attributes).
struct DrawQuads {
    SharedArray<double> rects;       // 4 per rectangle: x, y, width, height
    SharedArray<int> indices;        // optional
    SharedArray<double> transforms;  // 6 per quad: a, b, c, d, tx, ty; or 2: tx, ty
    // The shader's values when the quads were recorded (null for other fills).
    std::shared_ptr<const ShaderSnapshot> snapshot;
    int quadCount() const;
};
struct DrawTriangles {
    std::vector<double> vertices;  // x, y pairs
    std::vector<int> indices;      // optional: three per triangle
    std::vector<double> uvtData;   // u, v pairs (or u, v, t)
    TriangleCulling culling;
    std::shared_ptr<const ShaderSnapshot> snapshot;
};
struct OverrideBlendMode {
    OptBlendMode blendMode;
};

}  // namespace gfx

// The quads of a batch, read by the one decoder every renderer uses.
native::geom::QuadBatch quadsOf(const gfx::DrawQuads& q);

using GraphicsCommand =
    std::variant<gfx::BeginFill, gfx::BeginBitmapFill, gfx::BeginGradientFill, gfx::BeginShaderFill,
                 gfx::EndFill, gfx::LineStyle, gfx::LineGradientStyle, gfx::MoveTo, gfx::LineTo, gfx::CurveTo,
                 gfx::CubicCurveTo, gfx::DrawRect, gfx::DrawRoundRect, gfx::DrawCircle, gfx::DrawEllipse,
                 gfx::DrawQuads, gfx::DrawTriangles, gfx::OverrideBlendMode>;

}  // namespace stagekit::display
