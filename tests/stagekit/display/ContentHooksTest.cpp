// A display class of another folder (a text field, say) drawing itself
// through the content hooks: measured, hit, drawn by the software renderer and
// by BitmapData.draw, with alpha and colour transform passed in.
#include <gtest/gtest.h>

#include "stagekit/display/BitmapData.h"
#include "stagekit/display/InteractiveObject.h"
#include "stagekit/display/Painter.h"
#include "stagekit/display/SoftwareRenderer.h"
#include "stagekit/display/Stage.h"

using namespace stagekit::display;
using stagekit::geom::ColorTransform;
using stagekit::geom::Rectangle;

namespace {

// A 10 × 6 white label.
class Label : public InteractiveObject {
public:
    int draws = 0;
    bool getContentBounds(Rectangle& out) const override {
        out = Rectangle(0, 0, 10, 6);
        return true;
    }
    bool hitTestContent(double x, double y) const override { return x >= 0 && y >= 0 && x < 10 && y < 6; }
    void drawContent(Painter& painter, const ColorTransform& ct) override {
        ++draws;
        std::uint32_t c = ct.apply(0xFFFFFFFF);
        painter.setColor(((c >> 16) & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0, (c & 0xFF) / 255.0,
                         (c >> 24) / 255.0);
        painter.newPath();
        painter.rectangle(0, 0, 10, 6);
        painter.fill();
    }
};

TEST(ContentHooks, AClassOfItsOwnIsMeasuredHitAndDrawn) {
    auto stage = Stage::create(nullptr, 30, 20);
    stage->color = 0x000000;
    auto renderer = std::make_shared<SoftwareRenderer>();
    stage->setRenderer(renderer);
    auto label = std::make_shared<Label>();
    label->set_x(5);
    label->set_y(4);
    label->set_scaleX(2);
    stage->addChild(label);
    EXPECT_DOUBLE_EQ(label->get_width(), 20);
    EXPECT_DOUBLE_EQ(label->get_height(), 6);
    EXPECT_EQ(stage->hitTest(20, 5), label.get());
    EXPECT_EQ(stage->hitTest(26, 5), stage.get());

    label->set_colorTransform(ColorTransform(1, 0, 0, 1));
    label->set_alpha(0.5);
    stage->frame();
    EXPECT_EQ(label->draws, 1);
    std::uint32_t p = renderer->pixel(6, 5);
    EXPECT_NEAR((p >> 16) & 0xFF, 128, 1);  // red at half alpha over black
    EXPECT_EQ(p & 0xFFFF, 0u);
    EXPECT_EQ(renderer->pixel(25, 5), 0xFF000000u);

    BitmapData bd(10, 6, true, 0);
    bd.draw(*label);  // its own alpha and colour transform are left out
    EXPECT_EQ(bd.getPixel32(3, 3), 0xFFFFFFFFu);
}

}  // namespace
