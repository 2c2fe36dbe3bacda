#pragma once
// A display object that shows a vector drawing and nothing else.
#include <memory>

#include "stagekit/display/DisplayObject.h"
#include "stagekit/display/Graphics.h"

namespace stagekit::display {

class Shape : public DisplayObject {
public:
    Shape();

    const std::shared_ptr<Graphics>& get_graphics() const { return graphics_; }

    bool getContentBounds(geom::Rectangle& out) const override;
    bool hitTestContent(double localX, double localY) const override;
    void drawContent(Painter& painter, const geom::ColorTransform& ct) override;
    std::uint64_t contentVersion() const override;

private:
    std::shared_ptr<Graphics> graphics_;
};

}  // namespace stagekit::display
