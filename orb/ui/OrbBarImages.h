#pragma once
// How a bar keeps and shows its two images under one render method; the
// bar takes painted() where painted pixels are drawn
// (OrbRenderSteps::drawsPaintedPixels), batched() otherwise.
//
//   painted()  the bar keeps a bitmap of each image and copies the empty
//              image and then the filled part into the sprite's own pixels.
//   batched()  the empty image is the sprite's frame and the filled image a
//              second frame collection, both shared through the graphic
//              cache; the filled part is a clipped frame drawn over the
//              sprite.
#include <functional>
#include <memory>
#include <string>

namespace stagekit::display {
class BitmapData;
}
namespace stagekit::geom {
class Point;
class Rectangle;
}  // namespace stagekit::geom
namespace orb::graphics {
class OrbGraphic;
}
namespace orb::graphics::frames {
class OrbImageFrame;
}

namespace orb::ui {

class OrbBar;

class OrbBarImages {
public:
    using BitmapRef = std::shared_ptr<stagekit::display::BitmapData>;
    using GraphicRef = std::shared_ptr<graphics::OrbGraphic>;
    using ImageFrameRef = std::shared_ptr<graphics::frames::OrbImageFrame>;
    using MakeImage = std::function<BitmapRef()>;

    static const OrbBarImages& painted();
    static const OrbBarImages& batched();

    virtual ~OrbBarImages() = default;
    OrbBarImages(const OrbBarImages&) = delete;
    OrbBarImages& operator=(const OrbBarImages&) = delete;

    // The bar's surfaces and rectangles, at construction.
    virtual void made(OrbBar& bar) const = 0;
    // Shows a made image (cached under key where images are shared) as the
    // empty or the filled image.
    virtual void showEmpty(OrbBar& bar, const std::string& key, const MakeImage& image) const = 0;
    virtual void showFilled(OrbBar& bar, const std::string& key, const MakeImage& image) const = 0;
    // Shows a loaded graphic (with pixels) as the empty or the filled image.
    virtual void showEmptyGraphic(OrbBar& bar, const GraphicRef& graphic) const = 0;
    virtual void showFilledGraphic(OrbBar& bar, const GraphicRef& graphic) const = 0;
    // The filled image's frames, where the bar keeps them (null otherwise),
    // and their replacement.
    virtual ImageFrameRef frontFrames(const OrbBar& bar) const = 0;
    virtual void setFrontFrames(OrbBar& bar, const ImageFrameRef& frames) const = 0;
    // OrbBar::set_pixels.
    virtual BitmapRef setPixels(OrbBar& bar, BitmapRef bitmap) const = 0;
    // The empty image laid over the whole bar.
    virtual void paintEmpty(OrbBar& bar) const = 0;
    // The part rect of the filled image shown at point (a fill above zero).
    virtual void paintFilled(OrbBar& bar, const stagekit::geom::Rectangle& rect,
                             const stagekit::geom::Point& point, double percentFill) const = 0;
    // The filled part was worked out again.
    virtual void filledUpdated(OrbBar& bar) const = 0;
    // Draws what the bar shows over its sprite, after the sprite drew.
    virtual void drawOver(OrbBar& bar) const = 0;

protected:
    OrbBarImages() = default;

private:
    class Painted;
    class Batched;
};

}  // namespace orb::ui
