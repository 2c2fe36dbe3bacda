/*
 * Adds to the container a Graphics made at construction and the content hooks that read it;
 * buttonMode starts off and useHandCursor on.
 */
#pragma once
// A container with its own vector drawing surface.
#include <memory>

#include "stagekit/display/DisplayObjectContainer.h"
#include "stagekit/display/Graphics.h"

namespace stagekit::display {

class Sprite : public DisplayObjectContainer {
public:
    Sprite();

    // Returns the member itself; nothing here ever replaces the Graphics, so the reference stays
    // valid for the sprite's life.
    const std::shared_ptr<Graphics>& get_graphics() const { return graphics_; }
    bool buttonMode = false;
    bool useHandCursor = true;

    bool getContentBounds(geom::Rectangle& out) const override;
    bool hitTestContent(double localX, double localY) const override;
    void drawContent(Painter& painter, const geom::ColorTransform& ct) override;
    std::uint64_t contentVersion() const override;

private:
    std::shared_ptr<Graphics> graphics_;
};

}  // namespace stagekit::display
