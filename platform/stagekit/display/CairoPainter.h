#pragma once
// Drawing of display content on the CPU through a Painter: vector commands,
// bitmaps and whole display subtrees. BitmapData.draw and the software
// renderer use it; content classes call it from their drawContent.
#include <cstdint>
#include <optional>

#include "stagekit/display/BlendMode.h"
#include "stagekit/display/Painter.h"
#include "stagekit/geom/ColorTransform.h"
#include "stagekit/geom/Matrix.h"
#include "stagekit/geom/Rectangle.h"

namespace stagekit::display {

class BitmapData;
class DisplayObject;
class Graphics;
class Stage;

namespace CairoPainter {

// The commands of g in the painter's current user space; colours through ct.
void drawGraphics(Painter& painter, const Graphics& g, const geom::ColorTransform& ct);
// The bitmap at (0, 0) in the painter's user space, with ct applied.
void drawBitmap(Painter& painter, const BitmapData& bitmap, const geom::ColorTransform& ct, bool smoothing);
// o and its children; the painter's user space is o's parent space.
// applyOwn false leaves out o's own position, scale and rotation
// (BitmapData.draw).
void drawTree(Painter& painter, DisplayObject& o, const geom::ColorTransform& parentCt, bool applyOwn = true);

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
