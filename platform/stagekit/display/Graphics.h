#pragma once
// A vector drawing, kept as a list of commands that renderers replay.
// Paths are filled with the fill begun last (even-odd rule) and stroked with
// the current line style, centred on the path. A fill ends at endFill, at the
// next begin*Fill or at the end of the list.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "stagekit/display/GraphicsCommand.h"
#include "stagekit/geom/Rectangle.h"

namespace stagekit::display {

class GraphicsShader;

class Graphics {
public:
    void clear();

    void beginFill(std::uint32_t color = 0, double alpha = 1);
    void beginBitmapFill(std::shared_ptr<BitmapData> bitmap,
                         std::optional<geom::Matrix> matrix = std::nullopt, bool repeat = true,
                         bool smooth = false);
    void beginGradientFill(GradientType type, const std::vector<std::uint32_t>& colors,
                           const std::vector<double>& alphas, const std::vector<double>& ratios,
                           std::optional<geom::Matrix> matrix = std::nullopt,
                           SpreadMethod spread = SpreadMethod::PAD,
                           InterpolationMethod interpolation = InterpolationMethod::RGB,
                           double focalPointRatio = 0);
    // Takes the shader's inputs and parameter values as they stand now.
    void beginShaderFill(const std::shared_ptr<Shader>& shader,
                         std::optional<geom::Matrix> matrix = std::nullopt);
    void endFill();

    // thickness absent: no stroke from here on. A thickness of 0 draws the
    // thinnest line (one pixel).
    void lineStyle(std::optional<double> thickness = std::nullopt, std::uint32_t color = 0, double alpha = 1,
                   bool pixelHinting = false, std::optional<LineScaleMode> scaleMode = std::nullopt,
                   std::optional<CapsStyle> caps = std::nullopt,
                   std::optional<JointStyle> joints = std::nullopt, double miterLimit = 3);
    void lineGradientStyle(GradientType type, const std::vector<std::uint32_t>& colors,
                           const std::vector<double>& alphas, const std::vector<double>& ratios,
                           std::optional<geom::Matrix> matrix = std::nullopt,
                           SpreadMethod spread = SpreadMethod::PAD,
                           InterpolationMethod interpolation = InterpolationMethod::RGB,
                           double focalPointRatio = 0);

    void moveTo(double x, double y);
    void lineTo(double x, double y);
    void curveTo(double controlX, double controlY, double anchorX, double anchorY);
    void cubicCurveTo(double c1x, double c1y, double c2x, double c2y, double x, double y);
    void drawRect(double x, double y, double width, double height);
    void drawRoundRect(double x, double y, double width, double height, double ellipseWidth,
                       std::optional<double> ellipseHeight = std::nullopt);
    void drawCircle(double x, double y, double radius);
    void drawEllipse(double x, double y, double width, double height);

    // Quads of the current shader or bitmap fill (see gfx::DrawQuads); the
    // shader's values are taken again as they stand now.
    void drawQuads(const std::vector<double>& rects, const std::vector<int>* indices = nullptr,
                   const std::vector<double>* transforms = nullptr);
    // beginShaderFill(shader) then drawQuads(rects, nullptr, transforms), both
    // commands holding one snapshot in which `given` stand in for the
    // shader's own values of those names. The arrays are shared with the
    // caller, not copied; the caller's next change to them writes into
    // storage of its own (SharedArray).
    void shaderQuads(const std::shared_ptr<Shader>& shader, const SharedArray<double>& rects,
                     const SharedArray<double>& transforms,
                     std::span<const ShaderSnapshot::Given> given = {});
    void drawTriangles(const std::vector<double>& vertices, const std::vector<int>* indices = nullptr,
                       const std::vector<double>* uvtData = nullptr,
                       TriangleCulling culling = TriangleCulling::NONE);
    // The blend mode of the following draws; absent means normal.
    void overrideBlendMode(OptBlendMode mode);

    const std::vector<GraphicsCommand>& commands() const { return commands_; }
    // Moves on every change (a cache key for renderers).
    std::uint64_t version() const { return version_; }
    // Bounds of everything drawn, strokes included, in local coordinates.
    bool getBounds(geom::Rectangle& out) const;
    // Whether a local point is on a filled area (or quad, or stroke).
    bool hitTest(double x, double y) const;
    bool empty() const { return commands_.empty(); }

private:
    void add(GraphicsCommand c);
    void include(double x, double y, double pad = 0);
    // Records a quad batch whose fields are set; its corners join the bounds
    // when the bounds are next asked for.
    void addQuads(gfx::DrawQuads&& q);
    // Takes the corners of the quad batches recorded since into the bounds.
    void settleBounds() const;
    // ShaderSnapshot::take, into a snapshot that an earlier clear() kept.
    std::shared_ptr<const ShaderSnapshot> snapshotOf(const std::shared_ptr<Shader>& shader,
                                                     std::span<const ShaderSnapshot::Given> given);

    std::vector<GraphicsCommand> commands_;
    std::uint64_t version_ = 0;
    // Running bounds, and the quad batches (command indices) whose corners
    // are still to be taken in: a batch's bounds cost a pass over all its
    // quads, which most drawings never ask for.
    mutable bool hasBounds_ = false;
    mutable double minX_ = 0, minY_ = 0, maxX_ = 0, maxY_ = 0;
    mutable std::vector<std::size_t> unsettledQuads_;
    double lineWidth_ = 0;
    bool stroking_ = false;
    double penX_ = 0, penY_ = 0;
    std::shared_ptr<Shader> fillShader_;
    std::shared_ptr<const ShaderSnapshot> fillSnapshot_;
    std::shared_ptr<BitmapData> fillBitmap_;
    // The snapshots this drawing took since its last clear, and emptied ones
    // ready to be taken again.
    std::vector<std::shared_ptr<ShaderSnapshot>> snapshots_, spareSnapshots_;
};

}  // namespace stagekit::display
