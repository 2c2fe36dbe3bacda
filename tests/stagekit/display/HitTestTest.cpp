/*
 * Drives a stage's pointer, keyboard and hit-testing paths from outside and checks which display
 * object each event reaches. A fixture puts a 20 by 10 bitmap inside a sprite placed at (50, 40).
 * It records every mouse event on that sprite as its type plus local coordinates, so each fixture
 * test compares one sequence of strings. The remaining tests build their own stage and call
 * hitTest directly, compare shape hits with the pixels the software renderer paints, or follow key
 * events from the focused object up to the stage.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "stagekit/display/Bitmap.h"
#include "stagekit/display/Shape.h"
#include "stagekit/display/SoftwareRenderer.h"
#include "stagekit/display/Sprite.h"
#include "stagekit/display/Stage.h"
#include "stagekit/events/MouseEvent.h"

using namespace stagekit::display;
using stagekit::events::Event;
using stagekit::events::MouseEvent;
using Listener = stagekit::events::EventDispatcher::Listener;

namespace {

// A button as the engine builds it: a sprite whose only child is a bitmap.
class PointerOverButton : public testing::Test {
protected:
    std::shared_ptr<Stage> stage = Stage::create(nullptr, 200, 200);
    std::shared_ptr<Sprite> button = std::make_shared<Sprite>();
    std::vector<std::string> log;

    void SetUp() override {
        // The bitmap is the sprite's only child, so pointer hits land on the bitmap, yet the tests
        // expect the sprite as target. After the move below it covers stage pixels x 50 to 69 and
        // y 40 to 49.
        button->addChild(std::make_shared<Bitmap>(std::make_shared<BitmapData>(20, 10)));
        button->set_x(50);
        button->set_y(40);
        stage->addChild(button);
        // Adds one listener per mouse type. Each listener checks that the target is the sprite
        // rather than its bitmap, then logs "type@x,y" with the local coordinates truncated to
        // int.
        for (const char* type : {MouseEvent::MOUSE_DOWN, MouseEvent::MOUSE_UP, MouseEvent::MOUSE_OVER,
                                 MouseEvent::MOUSE_OUT, MouseEvent::CLICK}) {
            std::string t = type;
            button->addEventListener(t, Listener([this, t](Event& e) {
                                         auto& me = static_cast<MouseEvent&>(e);
                                         EXPECT_EQ(e.target, button.get()) << t;
                                         log.push_back(t + "@" + std::to_string(int(me.localX)) + "," +
                                                       std::to_string(int(me.localY)));
                                     }));
        }
    }
};

TEST_F(PointerOverButton, TheSpriteIsTheTargetThroughItsBitmap) {
    // (10, 10) misses the button, so this move logs nothing. The next move to (55, 45) enters it
    // and gives mouseOver at local 5,5, that is 55 - 50 and 45 - 40.
    stage->dispatchMouseMove(10, 10);
    stage->dispatchMouseMove(55, 45);
    stage->dispatchMouseDown(55, 45);
    // The release is one pixel away but still over the bitmap, so mouseUp and then click both
    // report local 6,6.
    stage->dispatchMouseUp(56, 46);
    stage->dispatchMouseMove(75, 45);  // just right of the 20-pixel bitmap
    // mouseOut still reports a local position, 25,5, even though that point lies outside the
    // bitmap's width.
    EXPECT_EQ(log, (std::vector<std::string>{"mouseOver@5,5", "mouseDown@5,5", "mouseUp@6,6", "click@6,6",
                                             "mouseOut@25,5"}));
}

TEST_F(PointerOverButton, ReleaseOverTheButtonAfterAPressElsewhere) {
    // The press at (5, 5) misses the button and the release at (60, 45) lands on it. The test
    // expects mouseOver then mouseUp at local 10,5, and no click, because the press was not on the
    // button.
    stage->dispatchMouseDown(5, 5);
    stage->dispatchMouseUp(60, 45);
    EXPECT_EQ(log, (std::vector<std::string>{"mouseOver@10,5", "mouseUp@10,5"}));
}

TEST_F(PointerOverButton, EventsBubbleToTheStageWithStageCoordinates) {
    double sx = -1, sy = -1;
    // This stage listener sees the event while it bubbles. target stays the sprite, currentTarget
    // is the stage, and stageX/stageY hold the unconverted stage point.
    stage->addEventListener(MouseEvent::MOUSE_DOWN, Listener([&](Event& e) {
                                auto& me = static_cast<MouseEvent&>(e);
                                EXPECT_EQ(e.target, button.get());
                                EXPECT_EQ(e.currentTarget, stage.get());
                                sx = me.stageX;
                                sy = me.stageY;
                            }));
    stage->dispatchMouseDown(52, 41);
    EXPECT_EQ(sx, 52);
    EXPECT_EQ(sy, 41);

    // stopPropagation at the button keeps it from the stage.
    sx = -1;
    // Stopping propagation at the button keeps the second press from the stage listener, so sx
    // keeps its -1 sentinel.
    button->addEventListener(MouseEvent::MOUSE_DOWN, Listener([](Event& e) { e.stopPropagation(); }));
    stage->dispatchMouseDown(52, 41);
    EXPECT_EQ(sx, -1);
}

TEST_F(PointerOverButton, AnOverlayThatTakesNoMouseLetsThePointerThrough) {
    auto overlay = std::make_shared<Sprite>();
    // A 200 by 200 bitmap covers the whole stage. Because it is added after the button, it sits
    // above it.
    overlay->addChild(std::make_shared<Bitmap>(std::make_shared<BitmapData>(200, 200)));
    // With mouse input off, the test expects the press to pass through both the overlay sprite and
    // its child bitmap to the button below.
    overlay->set_mouseEnabled(false);
    stage->addChild(overlay);
    stage->dispatchMouseDown(55, 45);
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back(), "mouseDown@5,5");
    // With mouse input it takes the press itself.
    overlay->set_mouseEnabled(true);
    log.clear();
    // Once mouse input is re-enabled, hitTest reports the overlay sprite, not its bitmap, as the
    // object under the point.
    EXPECT_EQ(stage->hitTest(55, 45), overlay.get());
}

TEST(HitTest, InvisibleObjectsAndScrollRectsLimitHits) {
    auto stage = Stage::create(nullptr, 100, 100);
    auto s = std::make_shared<Sprite>();
    s->get_graphics()->beginFill(0xFF);
    s->get_graphics()->drawRect(0, 0, 50, 50);
    stage->addChild(s);
    EXPECT_EQ(stage->hitTest(40, 40), s.get());
    // The scroll rect clips the 50 by 50 fill to 30 by 30. (40, 40) then falls through to the
    // stage itself, which hitTest returns when no child is hit.
    s->set_scrollRect(stagekit::geom::Rectangle(0, 0, 30, 30));
    EXPECT_EQ(stage->hitTest(40, 40), stage.get());
    EXPECT_EQ(stage->hitTest(20, 20), s.get());
    // An invisible sprite is not hit, even inside its scroll rect.
    s->set_visible(false);
    EXPECT_EQ(stage->hitTest(20, 20), stage.get());
}

TEST(HitTest, ShapesAreHitByTheirOutlineNotTheirBounds) {
    auto stage = Stage::create(nullptr, 100, 100);
    auto s = std::make_shared<Sprite>();
    s->get_graphics()->beginFill(0xFF);
    s->get_graphics()->drawCircle(50, 50, 20);
    stage->addChild(s);
    EXPECT_EQ(stage->hitTest(50, 50), s.get());
    // (33, 33) is sqrt(17² + 17²) ≈ 24.04 from the centre, which is beyond the radius of 20. It
    // still lies inside the 30 to 70 bounding box.
    EXPECT_EQ(stage->hitTest(33, 33), stage.get());  // inside the bounds, outside the circle
}

}  // namespace

#include "stagekit/events/FocusEvent.h"
#include "stagekit/events/KeyboardEvent.h"

namespace {

using stagekit::events::FocusEvent;
using stagekit::events::KeyboardEvent;

// Before any focus is set, key 37 reaches the stage alone. After the field is focused, key 13
// reaches the field first and then bubbles to the stage, which also hears the keyUp.
TEST(Keyboard, KeysGoToTheFocusAndBubbleToTheStage) {
    auto stage = Stage::create(nullptr, 10, 10);
    auto panel = std::make_shared<Sprite>();
    auto field = std::make_shared<Sprite>();
    panel->addChild(field);
    stage->addChild(panel);
    std::vector<std::string> log;
    auto record = [&log](const std::string& who) {
        return Listener([&log, who](Event& e) {
            auto& k = static_cast<KeyboardEvent&>(e);
            log.push_back(who + " " + e.type + " " + std::to_string(k.keyCode));
        });
    };
    field->addEventListener(KeyboardEvent::KEY_DOWN, record("field"));
    stage->addEventListener(KeyboardEvent::KEY_DOWN, record("stage"));
    stage->addEventListener(KeyboardEvent::KEY_UP, record("stage"));
    stage->dispatchKey(true, 37);
    stage->set_focus(field.get());
    stage->dispatchKey(true, 13);
    stage->dispatchKey(false, 13);
    EXPECT_EQ(log, (std::vector<std::string>{"stage keyDown 37", "field keyDown 13", "stage keyDown 13",
                                             "stage keyUp 13"}));
    // Focus events, and no focus left on an object that leaves the stage.
    int outs = 0;
    field->addEventListener(FocusEvent::FOCUS_OUT, Listener([&](Event&) { ++outs; }));
    // Removing the panel takes its child field off the stage too. The test expects the stage to
    // drop its focus and the field to receive exactly one focusOut.
    stage->removeChild(panel);
    EXPECT_EQ(stage->get_focus(), nullptr);
    EXPECT_EQ(outs, 1);
}

}  // namespace

namespace {

// Shapes with curved outlines are hit where the software renderer paints
// them: rounded corners and curves are outlined the same way for both.
TEST(ShapeHitTest, CurvedOutlinesAreHitWherePainted) {
    auto stage = Stage::create(nullptr, 60, 40);
    // A black stage makes unpainted pixels read 0xFF000000, against 0xFFFFFFFF where the white
    // fills are painted.
    stage->color = 0x000000;
    auto renderer = std::make_shared<SoftwareRenderer>();
    stage->setRenderer(renderer);
    auto shape = std::make_shared<Shape>();
    auto& g = *shape->get_graphics();
    g.beginFill(0xFFFFFF);
    g.drawRoundRect(0, 0, 20, 20, 16);  // corner radius 8
    g.endFill();
    g.beginFill(0xFFFFFF);
    g.moveTo(30, 30);
    g.curveTo(45, 0, 60, 30);  // a hump whose top lies at y = 15
    g.lineTo(30, 30);
    g.endFill();
    stage->addChild(shape);
    // frame() renders through the software renderer, so its pixels can be compared with
    // Graphics::hitTest below.
    stage->frame();

    struct Probe {
        double x, y;
        bool inside;
    };
    // Rounded rectangle: (1, 1) and (19, 19) lie about 9.9 from the corner centres (8, 8) and (12,
    // 12), beyond the radius 8, while (1, 10) is on the straight left edge. Curve: it runs along x
    // = 30 + 30t, so at x = 31 its edge sits near y = 28.07, which leaves (31, 25) outside; (45,
    // 17) is below the top at 15 and (45, 12) above it.
    const Probe probes[] = {
        {10, 10, true}, {1, 1, false},   {19, 19, false}, {1, 10, true},   // rounded rectangle
        {45, 17, true}, {45, 12, false}, {31, 25, false}, {45, 29, true},  // curve
    };
    for (const Probe& p : probes) {
        SCOPED_TRACE(std::to_string(p.x) + ", " + std::to_string(p.y));
        EXPECT_EQ(g.hitTest(p.x, p.y), p.inside);
        // The pixel is read at the probe's truncated integer position, and for each probe the
        // painted colour must agree with the hit test.
        std::uint32_t px = renderer->pixel(int(p.x), int(p.y));
        EXPECT_EQ(px, p.inside ? 0xFFFFFFFFu : 0xFF000000u);
    }
}

}  // namespace
