#pragma once
// Drawing of display content with cairo: vector commands, bitmaps and whole
// display subtrees. BitmapData.draw and the software renderer use it; other
// content classes (text fields) may call it from their drawContent.
#include <cstdint>
#include <optional>

#include "stagekit/display/BlendMode.h"
#include "stagekit/display/CairoFwd.h"
#include "stagekit/geom/ColorTransform.h"
#include "stagekit/geom/Matrix.h"
#include "stagekit/geom/Rectangle.h"

namespace stagekit::display {

class BitmapData;
class DisplayObject;
class Graphics;
class Stage;

namespace CairoPainter {

// The commands of g in cr's current user space; colours through ct.
void drawGraphics(cairo_t* cr, const Graphics& g, const geom::ColorTransform& ct);
// The bitmap at (0, 0) in cr's user space, with ct applied.
void drawBitmap(cairo_t* cr, const BitmapData& bitmap, const geom::ColorTransform& ct, bool smoothing);
// o and its children; cr's user space is o's parent space. applyOwn false
// leaves out o's own position, scale and rotation (BitmapData.draw).
void drawTree(cairo_t* cr, DisplayObject& o, const geom::ColorTransform& parentCt, bool applyOwn = true);

// BitmapData.draw.
void drawBitmapInto(BitmapData& target, const BitmapData& source, const geom::Matrix& m,
                    const geom::ColorTransform& ct, OptBlendMode blend,
                    const std::optional<geom::Rectangle>& clip, bool smoothing);
void drawObjectInto(BitmapData& target, DisplayObject& source, const geom::Matrix& m,
                    const geom::ColorTransform& ct, OptBlendMode blend,
                    const std::optional<geom::Rectangle>& clip, bool smoothing);

// The own content of o (children left out), as its drawContent paints it,
// into premultiplied pixels (stride in bytes) through toPixels (o's local
// coordinates to buffer pixels) and ct; what is there is painted over. For
// renderers that keep such content as a texture.
void paintContent(DisplayObject& o, std::uint32_t* pixels, int width, int height, int stride,
                  const geom::Matrix& toPixels, const geom::ColorTransform& ct = geom::ColorTransform());

// The whole stage into an opaque buffer of premultiplied pixels: the stage
// colour, then every child of the stage.
void renderStage(Stage& stage, std::uint32_t* pixels, int width, int height);

}  // namespace CairoPainter
}  // namespace stagekit::display
