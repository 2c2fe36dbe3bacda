/*
 * Registers Shape with the runtime type system and makes its bounds, hit test, cairo drawing and
 * content version all come from the one Graphics it owns.
 */
#include "stagekit/display/Shape.h"

#include "runtime/Registration.h"
#include "runtime/Type.h"
#include "stagekit/display/CairoPainter.h"

namespace stagekit::display {

RUNTIME_REGISTRATION(stagekit_display_Shape) {
    runtime::Type::define<Shape>("stagekit.display.Shape").super<DisplayObject>().factory([] {
        return std::make_shared<Shape>();
    });
}

Shape::Shape() : graphics_(std::make_shared<Graphics>()) {}

bool Shape::getContentBounds(geom::Rectangle& out) const { return graphics_->getBounds(out); }
bool Shape::hitTestContent(double x, double y) const { return graphics_->hitTest(x, y); }
void Shape::drawContent(Painter& painter, const geom::ColorTransform& ct) {
    CairoPainter::drawGraphics(painter, *graphics_, ct);
}
// The drawing's version stands for the content's, so any change to the Graphics shows as a new
// content version.
std::uint64_t Shape::contentVersion() const { return graphics_->version(); }

}  // namespace stagekit::display
