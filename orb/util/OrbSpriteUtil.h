#pragma once
// Vector rectangles drawn into a sprite's pixels. The drawing goes on one
// shared off-screen vector surface, which is then rendered into the bitmap the
// sprite shows (so every sprite of that cached graphic shows it too).
#include <cstdint>
#include <memory>
#include <optional>

#include "stagekit/display/BlendMode.h"
#include "stagekit/display/CapsStyle.h"
#include "stagekit/display/JointStyle.h"
#include "stagekit/display/LineScaleMode.h"
#include "stagekit/geom/ColorTransform.h"
#include "stagekit/geom/Matrix.h"
#include "stagekit/geom/Rectangle.h"

namespace stagekit::display {
class Sprite;
class Graphics;
}  // namespace stagekit::display

namespace orb {
class OrbSprite;
}

namespace orb::util {

// The outline of a drawing; missing thickness, pixelHinting and miterLimit
// are filled in by the drawing operation.
struct OrbLineStyle {
    std::optional<double> thickness;
    std::optional<std::uint32_t> color;
    std::optional<bool> pixelHinting;
    std::optional<stagekit::display::LineScaleMode> scaleMode;
    std::optional<stagekit::display::CapsStyle> capsStyle;
    std::optional<stagekit::display::JointStyle> jointStyle;
    std::optional<double> miterLimit;
};

// How the surface is rendered into the sprite; a missing smoothing is filled in.
struct OrbDrawStyle {
    std::optional<stagekit::geom::Matrix> matrix;
    std::optional<stagekit::geom::ColorTransform> colorTransform;
    stagekit::display::OptBlendMode blendMode;
    std::optional<stagekit::geom::Rectangle> clipRect;
    std::optional<bool> smoothing;
};

class OrbSpriteUtil {
public:
    OrbSpriteUtil() = delete;

    static stagekit::display::Sprite& flashGfxSprite();
    static stagekit::display::Graphics& flashGfx();

    // A rectangle in the sprite's pixel space; fill 0 draws only the outline.
    static std::shared_ptr<OrbSprite> drawRect(const std::shared_ptr<OrbSprite>& sprite, double x, double y,
                                               double width, double height,
                                               std::uint32_t fillColor = 0xFFFFFFFFu,
                                               OrbLineStyle* lineStyle = nullptr,
                                               OrbDrawStyle* drawStyle = nullptr);
    // Renders the shared surface into the sprite's pixels and marks it dirty.
    static std::shared_ptr<OrbSprite> updateSpriteGraphic(const std::shared_ptr<OrbSprite>& sprite,
                                                          OrbDrawStyle* drawStyle = nullptr);
};

}  // namespace orb::util
