/*
 * Registers Sprite with the runtime type system and gives it the same Graphics-backed bounds, hit
 * test, drawing and content version as Shape, while its container base holds the children.
 */
#include "stagekit/display/Sprite.h"

#include "runtime/Registration.h"
#include "runtime/Type.h"
#include "stagekit/display/CairoPainter.h"

namespace stagekit::display {

RUNTIME_REGISTRATION(stagekit_display_Sprite) {
    runtime::Type::define<Sprite>("stagekit.display.Sprite").super<DisplayObject>().factory([] {
        return std::make_shared<Sprite>();
    });
}

// Each sprite gets a new, empty Graphics when it is made, so get_graphics never yields null.
Sprite::Sprite() : graphics_(std::make_shared<Graphics>()) {}

bool Sprite::getContentBounds(geom::Rectangle& out) const { return graphics_->getBounds(out); }
bool Sprite::hitTestContent(double x, double y) const { return graphics_->hitTest(x, y); }
void Sprite::drawContent(Painter& painter, const geom::ColorTransform& ct) {
    CairoPainter::drawGraphics(painter, *graphics_, ct);
}
std::uint64_t Sprite::contentVersion() const { return graphics_->version(); }

}  // namespace stagekit::display
