// The transform tool: its cursors and hidden tooltip, the target it picks
// from the selection, the window outline it turns off and on, the state
// switch that drops the target, and its polygon and markers.
#include "orb/system/debug/interaction/tools/Transform.h"

#include <gtest/gtest.h>

#include <variant>

#include "../InteractionFixture.h"
#include "orb/OrbCamera.h"
#include "orb/OrbSprite.h"
#include "orb/system/frontEnds/SignalFrontEnd.h"
#include "orb/util/OrbSpriteUtil.h"
#include "stagekit/display/Graphics.h"
#include "stagekit/display/GraphicsCommand.h"
#include "stagekit/text/TextField.h"

namespace {

using namespace interaction_test;
using orb::OrbG;
using orb::OrbObject;
using orb::OrbSprite;
using orb::system::debug::interaction::tools::Transform;
using stagekit::display::Graphics;
namespace gfx = stagekit::display::gfx;

// Built on the blitting fixture because, as shown above, the surface is drawn on only when
// blitting.
class TransformTest : public BlitInteractionTest {
protected:
    void SetUp() override {
        BlitInteractionTest::SetUp();
        // Index 3 of the window's tools is the transform.
        transform = std::dynamic_pointer_cast<Transform>(tool(3));
        ASSERT_TRUE(transform);
    }
    // A 10 x 10 sprite at the position (the camera shows 0..640 x 0..360).
    static std::shared_ptr<OrbSprite> sprite(double x, double y) {
        auto s = OrbSprite::make(x, y);
        // A 10 x 10 opaque white graphic, which is the size the on-screen checks and outline
        // widths rely on.
        s->makeGraphic(10, 10, 0xFFFFFFFF);
        return s;
    }
    std::shared_ptr<Transform> transform;
};

TEST_F(TransformTest, InitLeavesFourMarkersAtTheOriginAndAHiddenTooltip) {
    EXPECT_EQ(transform->getName(), "Transform");
    ASSERT_EQ(transform->_markers.size(), 4u);
    for (const auto& m : transform->_markers) {
        EXPECT_EQ(m->x, 0);
        EXPECT_EQ(m->y, 0);
    }
    // The markers are separate objects, not one point shared four times.
    EXPECT_NE(transform->_markers[0], transform->_markers[1]);
    EXPECT_FALSE(transform->_actionHappening);
    // `_actionMarker` starts at −1, and `_actionHappening` is false.
    EXPECT_EQ(transform->_actionMarker, -1);
    ASSERT_TRUE(transform->_tooltip);
    EXPECT_FALSE(transform->_tooltip->get_visible());
    EXPECT_FALSE(transform->_tooltip->textField->get_wordWrap());
    EXPECT_EQ(transform->_tooltip->textField->get_text(), "");
    // The tooltip is parented to the fixture's tooltip container.
    EXPECT_EQ(transform->_tooltip->get_parent(), tooltips.get());
    EXPECT_EQ(transform->_target, nullptr);
    // Its cursors come last in the layer, in this order.
    const auto& cursors = window->_customCursor->children();
    // 7 = the pointer's and mover's cursors at 0 and 1, then the transform's five from index 2.
    ASSERT_EQ(cursors.size(), 7u);
    const char* names[] = {"Transform", "transformRotate", "transformScaleX", "transformScaleY",
                           "transformScaleXY"};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(cursors[static_cast<std::size_t>(2 + i)]->get_name(), names[i]);
}

TEST_F(TransformTest, TargetIsTheFirstSelectedSpriteOnScreen) {
    // `off` at x −500 lies outside 0..640 and is skipped; `first` wins over `second` by selection
    // order.
    const auto off = sprite(-500, 20), first = sprite(100, 100), second = sprite(200, 100);
    ASSERT_FALSE(off->isOnScreen());
    ASSERT_TRUE(first->isOnScreen());
    window->selectedItems->add(off);
    window->selectedItems->add(first);
    window->selectedItems->add(second);
    window->setActiveTool(transform);
    EXPECT_EQ(transform->_target, first);
    // Picking a target turns the window's selection outline off, and deactivating turns it back
    // on.
    EXPECT_FALSE(window->shouldDrawItemsSelection);
    window->setActiveTool(nullptr);
    EXPECT_TRUE(window->shouldDrawItemsSelection);
}

TEST_F(TransformTest, AnEmptySelectionKeepsTheWindowOutline) {
    // With nothing selected no target is found, and the outline is never turned off.
    window->setActiveTool(transform);
    EXPECT_EQ(transform->_target, nullptr);
    EXPECT_TRUE(window->shouldDrawItemsSelection);
    transform->deactivate();
    EXPECT_TRUE(window->shouldDrawItemsSelection);
}

TEST_F(TransformTest, AFirstQualifyingObjectThatIsNoSpriteLeavesNoTarget) {
    // The plain object is on screen and comes first, so it is the one picked; because it is no
    // sprite the target stays null, and the later sprite is never reached.
    auto plain = OrbObject::make(50, 50, 10, 10);
    window->selectedItems->add(plain);
    window->selectedItems->add(sprite(100, 100));
    window->setActiveTool(transform);
    EXPECT_EQ(transform->_target, nullptr);
    EXPECT_FALSE(window->shouldDrawItemsSelection) << "the outline stays off until deactivation";
}

TEST_F(TransformTest, AStateSwitchDropsTheTarget) {
    window->selectedItems->add(sprite(100, 100));
    window->setActiveTool(transform);
    ASSERT_NE(transform->_target, nullptr);
    // The pre-switch signal clears the target only; the tool stays active.
    OrbG::signals->preStateSwitch->dispatch();
    EXPECT_EQ(transform->_target, nullptr);
    EXPECT_EQ(window->activeTool, transform) << "the tool stays active";
}

TEST_F(TransformTest, MarkersAndOutline) {
    // Corners clockwise from the top-left: a 40 x 30 rectangle.
    const double at[4][2] = {{10, 10}, {50, 10}, {50, 40}, {10, 40}};
    for (int i = 0; i < 4; ++i) transform->_markers[static_cast<std::size_t>(i)]->set(at[i][0], at[i][1]);
    Graphics g;
    transform->drawMarkers(g);
    const auto& c = g.commands();
    // Seven commands: style, fill, a circle at marker 0, three squares for the other markers, end
    // fill.
    ASSERT_EQ(c.size(), 7u);
    const auto* style = std::get_if<gfx::LineStyle>(&c[0]);
    ASSERT_TRUE(style);
    EXPECT_DOUBLE_EQ(*style->thickness, 0.9);
    EXPECT_EQ(style->color, 0xFF00FFu);
    EXPECT_EQ(style->alpha, 1);
    EXPECT_FALSE(style->pixelHinting);
    EXPECT_EQ(style->scaleMode, stagekit::display::LineScaleMode::NORMAL);
    EXPECT_EQ(style->caps, stagekit::display::CapsStyle::SQUARE);
    const auto* fill = std::get_if<gfx::BeginFill>(&c[1]);
    ASSERT_TRUE(fill);
    EXPECT_EQ(fill->color, 0xFF00FFu);
    EXPECT_EQ(fill->alpha, 1);
    const auto* circle = std::get_if<gfx::DrawCircle>(&c[2]);
    ASSERT_TRUE(circle);
    EXPECT_EQ(circle->x, 10);
    EXPECT_EQ(circle->y, 10);
    EXPECT_DOUBLE_EQ(circle->radius, 2.7);
    // Each square is 3 wide and centred on its marker: 50 − 1.5 = 48.5 and 10 − 1.5 = 8.5.
    const double corners[3][2] = {{48.5, 8.5}, {48.5, 38.5}, {8.5, 38.5}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const auto* r = std::get_if<gfx::DrawRect>(&c[static_cast<std::size_t>(3 + i)]);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->x, corners[i][0]);
        EXPECT_EQ(r->y, corners[i][1]);
        EXPECT_EQ(r->width, 3);
        EXPECT_EQ(r->height, 3);
    }
    EXPECT_TRUE(std::holds_alternative<gfx::EndFill>(c[6]));

    Graphics outline;
    // Outline: a line style, a MoveTo to marker 0, then five LineTo calls.
    transform->drawTargetAreaOutline(outline);
    const auto& o = outline.commands();
    ASSERT_EQ(o.size(), 7u);
    EXPECT_TRUE(std::holds_alternative<gfx::LineStyle>(o[0]));
    const auto* move = std::get_if<gfx::MoveTo>(&o[1]);
    ASSERT_TRUE(move);
    EXPECT_EQ(move->x, 10);
    EXPECT_EQ(move->y, 10);
    // The first LineTo repeats the MoveTo point and the last returns to it, closing the polygon.
    const double path[5][2] = {{10, 10}, {50, 10}, {50, 40}, {10, 40}, {10, 10}};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        const auto* l = std::get_if<gfx::LineTo>(&o[static_cast<std::size_t>(2 + i)]);
        ASSERT_TRUE(l);
        EXPECT_EQ(l->x, path[i][0]);
        EXPECT_EQ(l->y, path[i][1]);
    }
}

TEST_F(TransformTest, DrawsAfterTheFrameOnlyWhileActiveWithATarget) {
    auto& surface = orb::util::OrbSpriteUtil::flashGfx();
    const auto target = sprite(100, 100);
    window->selectedItems->add(target);
    // Inactive: the window outlines the selection in red.
    OrbG::signals->postDraw->dispatch();
    bool red = false, magenta = false;
    for (const auto& c : surface.commands())
        if (const auto* s = std::get_if<gfx::LineStyle>(&c)) red = red || s->color == 0xFF0000u;
    EXPECT_TRUE(red);
    // The last command outlines the target at its x 100 with width 10, since the camera scroll is
    // 0.
    const auto* rect = std::get_if<gfx::DrawRect>(&surface.commands().back());
    ASSERT_TRUE(rect);
    EXPECT_EQ(rect->x, 100);
    EXPECT_EQ(rect->width, 10);

    // Once active with a target, the magenta polygon appears and no red style is issued anywhere
    // in the commands.
    window->setActiveTool(transform);
    OrbG::signals->postDraw->dispatch();
    for (const auto& c : surface.commands())
        if (const auto* s = std::get_if<gfx::LineStyle>(&c)) {
            magenta = magenta || s->color == 0xFF00FFu;
            EXPECT_NE(s->color, 0xFF0000u) << "the window outline is off";
        }
    EXPECT_TRUE(magenta);

    // Hidden window: no draw at all.
    surface.clear();
    // With the window hidden, postDraw does not touch the surface at all, not even to clear it.
    window->set_visible(false);
    OrbG::signals->postDraw->dispatch();
    EXPECT_TRUE(surface.commands().empty());
}

}  // namespace
