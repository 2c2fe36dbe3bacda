// The debugger window's frame and its pointer handling on a headless stage:
// the layout of a resizable, closable window, the minimum and maximum sizes,
// bounds, dragging and resizing through the stage's pointer events, bringing
// to the front, a hidden parent, closing and what destroy leaves.
#include "orb/system/debug/Window.h"

#include <gtest/gtest.h>

#include "orb/system/debug/DebuggerIcons.h"
#include "orb/system/ui/OrbSystemButton.h"
#include "stagekit/display/Stage.h"
#include "stagekit/events/MouseEvent.h"
#include "stagekit/text/TextField.h"

namespace {

using orb::system::debug::GraphicInteractive;
using orb::system::debug::Window;
using stagekit::display::Sprite;
using stagekit::display::Stage;
using stagekit::geom::Rectangle;

// Every test gets a fresh 640 x 480 headless stage with one sprite layer for its windows.
struct WindowTest : ::testing::Test {
    std::shared_ptr<Stage> stage = Stage::create(nullptr, 640, 480);
    // The container the windows live in, as the debugger's would.
    std::shared_ptr<Sprite> layer = stage->addChild(std::make_shared<Sprite>());

    // A window on the stage with its pointer listeners installed.
    std::shared_ptr<Window> open(std::shared_ptr<Window> w, double x, double y) {
        w->set_x(x);
        w->set_y(y);
        layer->addChild(w);
        // The pointer listeners are installed on a frame after the window reaches the stage, so
        // without this frame later pointer events would reach nothing.
        stage->frame();
        return w;
    }
    void move(double x, double y) { stage->dispatchMouseMove(x, y); }
    // press and release act at the stage's current pointer position, so a move must come first to
    // place them.
    void press() { stage->dispatchMouseDown(stage->pointerX(), stage->pointerY()); }
    void release() { stage->dispatchMouseUp(stage->pointerX(), stage->pointerY()); }
};

TEST_F(WindowTest, LayoutOfAResizableClosableWindow) {
    const int before = Window::windowAmount;
    // The arguments are: no icon, 200 x 100, resizable, no bounds, closable.
    auto w = Window::make("Watch", nullptr, 200, 100, true, std::nullopt, true);
    EXPECT_EQ(w->_width, 200);
    EXPECT_EQ(w->_height, 100);
    EXPECT_EQ(w->_header->get_x(), 0);
    EXPECT_EQ(w->_header->get_y(), 0);
    EXPECT_EQ(w->_header->get_width(), 200);
    // The title bar is 15 high, so the background starts at 15 and fills the remaining 100 - 15 =
    // 85.
    EXPECT_EQ(w->_header->get_height(), 15);
    EXPECT_EQ(w->_background->get_y(), 15);
    EXPECT_EQ(w->_background->get_width(), 200);
    EXPECT_EQ(w->_background->get_height(), 85);
    // The shadow starts right under the window's 100-pixel height and is 2 pixels tall.
    EXPECT_EQ(w->_shadow->get_y(), 100);
    EXPECT_EQ(w->_shadow->get_width(), 200);
    EXPECT_EQ(w->_shadow->get_height(), 2);
    // The title field is inset 2 pixels on each side: 200 - 4 = 196.
    EXPECT_EQ(w->_title->get_width(), 196);
    EXPECT_EQ(w->_title->get_x(), 2);
    EXPECT_EQ(w->_title->get_y(), -1);
    EXPECT_EQ(w->_title->get_text(), "Watch");
    EXPECT_DOUBLE_EQ(w->_title->get_alpha(), 0.8);
    ASSERT_TRUE(w->_handle);
    EXPECT_EQ(w->_handle->get_width(), 10);
    // The 10-pixel handle sits in the bottom-right corner: 200 - 10 = 190 and 100 - 10 = 90.
    EXPECT_EQ(w->_handle->get_x(), 190);
    EXPECT_EQ(w->_handle->get_y(), 90);
    ASSERT_TRUE(w->_closeButton);
    EXPECT_EQ(w->_closeButton->get_width(), 8);
    // The 8-pixel close button sits at 200 - 11 = 189, 3 pixels down, and acts as a push button
    // rather than a toggle.
    EXPECT_EQ(w->_closeButton->get_x(), 189);
    EXPECT_EQ(w->_closeButton->get_y(), 3);
    EXPECT_DOUBLE_EQ(w->_closeButton->get_alpha(), 0.8);
    EXPECT_FALSE(w->_closeButton->toggleMode);
    EXPECT_FALSE(w->_icon);

    // Children in order: shadow, background, title bar, title, handle, close button.
    ASSERT_EQ(w->get_numChildren(), 6);
    EXPECT_EQ(w->getChildAt(0), w->_shadow);
    EXPECT_EQ(w->getChildAt(1), w->_background);
    EXPECT_EQ(w->getChildAt(2), w->_header);
    EXPECT_EQ(w->getChildAt(3), w->_title);
    EXPECT_EQ(w->getChildAt(4), w->_handle);
    EXPECT_EQ(w->getChildAt(5), w->_closeButton);

    // The fills are single pixels of their colours, stretched.
    EXPECT_EQ(w->_header->get_bitmapData()->get_width(), 1);
    EXPECT_EQ(w->_header->get_bitmapData()->getPixel32(0, 7), 0xBB000000u);
    EXPECT_EQ(w->_background->get_bitmapData()->getPixel32(0, 0), 0xDD5F5F5Fu);
    EXPECT_EQ(w->_shadow->get_bitmapData()->getPixel32(0, 1), 0xFF000000u);

    // A closable window takes no id.
    EXPECT_EQ(w->_id, 0);
    // A closable window leaves windowAmount unchanged and keeps id 0.
    EXPECT_EQ(Window::windowAmount, before);
    EXPECT_TRUE(w->get_visible());

    // Resizing moves the handle and the close button with the corner.
    w->resize(300, 150);
    EXPECT_EQ(w->_handle->get_x(), 290);
    EXPECT_EQ(w->_handle->get_y(), 140);
    EXPECT_EQ(w->_closeButton->get_x(), 289);
    EXPECT_EQ(w->_background->get_height(), 135);
    EXPECT_EQ(w->_title->get_width(), 296);
}

TEST_F(WindowTest, IconAndPlainWindow) {
    // With resizable false and no closable flag, there is neither a handle nor a close button.
    auto w = Window::make("Tools", GraphicInteractive::make(), 120, 60, false);
    ASSERT_TRUE(w->_icon);
    EXPECT_EQ(w->_icon->get_x(), 5);
    EXPECT_EQ(w->_icon->get_y(), 2);
    EXPECT_DOUBLE_EQ(w->_icon->get_alpha(), 0.8);
    // The title moves right of the icon: icon x 5 plus icon width 11 plus a 2-pixel gap.
    EXPECT_EQ(w->_title->get_x(), 18);  // 5 + 11 + 2
    EXPECT_FALSE(w->_handle);
    EXPECT_FALSE(w->_closeButton);
    ASSERT_EQ(w->get_numChildren(), 5);
    // The icon is the last of the five children, added after the shadow, background, title bar and
    // title.
    EXPECT_EQ(w->getChildAt(4), w->_icon);
}

TEST_F(WindowTest, SizesAreClampedAndAbsolute) {
    // With the defaults, the window is built at 0 x 0.
    auto w = Window::make("Log");
    // Built with 0 x 0: the one-pixel fills stay unstretched.
    EXPECT_EQ(w->_width, 0);
    // At zero size the fills keep their one-pixel bitmap size instead of being scaled to nothing.
    EXPECT_EQ(w->_header->get_width(), 1);
    EXPECT_EQ(w->_background->get_height(), 1);
    EXPECT_EQ(w->_shadow->get_y(), 0);
    // resize raises the size to the 50 x 30 minimum.
    w->resize(10, 10);
    EXPECT_EQ(w->_width, 50);
    EXPECT_EQ(w->_height, 30);
    EXPECT_EQ(w->_header->get_width(), 50);
    // Negative sizes are taken as absolute values and truncated: -120.9 gives 120 and -80.2 gives
    // 80.
    w->resize(-120.9, -80.2);
    EXPECT_EQ(w->_width, 120);
    EXPECT_EQ(w->_height, 80);
    // No bounds: no upper limit, and bound() moves nothing.
    w->resize(5000, 4000);
    EXPECT_EQ(w->_width, 5000);
    EXPECT_EQ(w->_height, 4000);
    w->reposition(-300, 9000);
    EXPECT_EQ(w->get_x(), -300);
    EXPECT_EQ(w->get_y(), 9000);
    EXPECT_EQ(w->maxSize->x, 1.79e308);

    // Negative sizes passed to the constructor also become absolute.
    auto negative = Window::make("Neg", nullptr, -70, -40);
    EXPECT_EQ(negative->_width, 70);
    EXPECT_EQ(negative->_height, 40);
}

TEST_F(WindowTest, Bounds) {
    const Rectangle bounds(0, 0, 400, 300);
    auto big = Window::make("Big", nullptr, 100, 50, true, bounds);
    // The bounds' width and height become the maximum size.
    EXPECT_EQ(big->maxSize->x, 400);
    EXPECT_EQ(big->maxSize->y, 300);
    big->resize(500, 500);
    EXPECT_EQ(big->_width, 400);
    EXPECT_EQ(big->_height, 300);
    // big fills the whole 400 x 300 bounds, so (0, 0) is the only position it can take.
    big->reposition(-20, 350);
    EXPECT_EQ(big->get_x(), 0);
    EXPECT_EQ(big->get_y(), 0);

    auto small = Window::make("Small", nullptr, 100, 50, true, bounds);
    // For the 100 x 50 window, x -20 is raised to 0 and y 350 is lowered to 300 - 50 = 250.
    small->reposition(-20, 350);
    EXPECT_EQ(small->get_x(), 0);
    EXPECT_EQ(small->get_y(), 250);
    // x 390 is lowered to 400 - 100 = 300, while y 10 is already in range and stays.
    small->reposition(390, 10);
    EXPECT_EQ(small->get_x(), 300);
    EXPECT_EQ(small->get_y(), 10);

    // Bounds at an offset, and a window larger than them ends at right - width.
    auto offset = Window::make("Offset", nullptr, 100, 50, true, Rectangle(50, 60, 80, 40));
    EXPECT_EQ(offset->_width, 80) << "the maximum is the bounds' size";
    EXPECT_EQ(offset->_height, 40);
    EXPECT_EQ(offset->get_x(), 50) << "the constructor bounds the window";
    EXPECT_EQ(offset->get_y(), 60);
    // The new, smaller bounds only change the limits and do not shrink the window.
    offset->updateBounds(Rectangle(50, 60, 60, 30));
    EXPECT_EQ(offset->_width, 80) << "new bounds neither resize";
    offset->reposition(0, 0);
    // The limit right - width (110 - 80) is applied after the left edge, so the window starts left
    // of the bounds. The same happens vertically: 90 - 40 = 50.
    EXPECT_EQ(offset->get_x(), 30);  // 110 - 80
    EXPECT_EQ(offset->get_y(), 50);  // 90 - 40

    // Passing nullopt drops the bounds and restores the unlimited maximum.
    offset->updateBounds(std::nullopt);
    EXPECT_EQ(offset->maxSize->x, 1.79e308);
}

TEST_F(WindowTest, DragByTheTitleBar) {
    // The bounds equal the stage and the window opens at (50, 50).
    auto w = open(Window::make("Drag", nullptr, 200, 100, true, Rectangle(0, 0, 640, 480), true), 50, 50);
    move(60, 55);  // local (10, 5): the title bar
    EXPECT_TRUE(w->_overHeader);
    EXPECT_FALSE(w->_overHandle);
    // A press over the title bar starts a drag and stores the grab point, in local coordinates
    // (10, 5).
    press();
    EXPECT_TRUE(w->_dragging);
    EXPECT_EQ(w->_drag->x, 10);
    EXPECT_EQ(w->_drag->y, 5);
    // The window follows the pointer minus the grab point: 160 - 10 = 150 and 155 - 5 = 150.
    move(160, 155);
    EXPECT_EQ(w->get_x(), 150);
    EXPECT_EQ(w->get_y(), 150);
    EXPECT_TRUE(w->_overHeader);
    // Dragged past the bounds, it stops at their edge.
    move(600, 470);
    EXPECT_EQ(w->get_x(), 440);
    EXPECT_EQ(w->get_y(), 380);
    release();
    EXPECT_FALSE(w->_dragging);
    move(300, 300);
    EXPECT_EQ(w->get_x(), 440) << "no drag after the release";

    // Over the body, neither the title bar nor the handle.
    move(440 + 100, 380 + 50);
    EXPECT_FALSE(w->_overHeader);
    EXPECT_FALSE(w->_overHandle);
    press();
    move(100, 100);
    EXPECT_EQ(w->get_x(), 440);
    release();
}

TEST_F(WindowTest, ResizeByTheHandle) {
    auto w = open(Window::make("Resize", nullptr, 200, 100), 50, 50);
    move(50 + 195, 50 + 95);  // local (195, 95): on the handle
    EXPECT_TRUE(w->_overHandle);
    EXPECT_FALSE(w->_overHeader);
    // A press on the handle stores its offset from the corner: 200 - 195 = 5 and 100 - 95 = 5.
    press();
    EXPECT_TRUE(w->_resizing);
    EXPECT_EQ(w->_drag->x, 5);
    EXPECT_EQ(w->_drag->y, 5);
    // The new size is the local pointer plus that offset: 250 + 5 = 255 and 150 + 5 = 155. The
    // handle then sits at 255 - 10 = 245.
    move(300, 200);  // local (250, 150)
    EXPECT_EQ(w->_width, 255);
    EXPECT_EQ(w->_height, 155);
    EXPECT_EQ(w->_handle->get_x(), 245);
    EXPECT_EQ(w->get_x(), 50) << "resizing does not move";
    move(0, 0);  // local (-50, -50): raised to 0, then the minimum
    EXPECT_EQ(w->_width, 50);
    EXPECT_EQ(w->_height, 30);
    release();
    EXPECT_FALSE(w->_resizing);
    // After the release, moves do not resize, and leaving the corner clears _overHandle.
    move(400, 400);
    EXPECT_EQ(w->_width, 50);
    EXPECT_FALSE(w->_overHandle);

    // A window without a handle is never over it.
    auto fixed = open(Window::make("Fixed", nullptr, 200, 100, false), 300, 300);
    move(300 + 195, 300 + 95);
    EXPECT_FALSE(fixed->_overHandle);
    press();
    EXPECT_FALSE(fixed->_resizing);
    release();
}

TEST_F(WindowTest, APressOnTheTitleBarBringsItToTheFront) {
    auto a = open(Window::make("A", nullptr, 100, 50, false, std::nullopt, true), 10, 10);
    auto b = open(Window::make("B", nullptr, 100, 50, false, std::nullopt, true), 300, 10);
    // All three windows are closable but not resizable. C's extra false argument keeps it from
    // moving to the front.
    auto fixedOrder = open(Window::make("C", nullptr, 100, 50, false, std::nullopt, true, false), 10, 300);
    EXPECT_EQ(layer->getChildIndex(a), 0);
    move(20, 15);
    // The press at local (10, 5) on A's title bar moves A to the top index, 2.
    press();
    release();
    EXPECT_EQ(layer->getChildIndex(a), 2) << "A in front";
    move(20, 305);
    // The press on C's title bar leaves the order B, C, A unchanged.
    press();
    release();
    EXPECT_EQ(layer->getChildIndex(fixedOrder), 1) << "C keeps its place";
    EXPECT_EQ(layer->getChildIndex(a), 2);
    EXPECT_EQ(layer->getChildIndex(b), 0);
}

TEST_F(WindowTest, AHiddenParentStopsTheDragUntilTheRelease) {
    auto w = open(Window::make("Drag", nullptr, 200, 100), 50, 50);
    move(60, 55);
    // The press on the title bar grabs at (10, 5), so a 10-pixel move puts the window at 60.
    press();
    move(70, 65);
    EXPECT_EQ(w->get_x(), 60);
    // While the layer is hidden, moves neither move the window nor set the hover flags, but the
    // drag state survives.
    layer->set_visible(false);
    move(200, 200);
    EXPECT_EQ(w->get_x(), 60);
    EXPECT_FALSE(w->_overHeader);
    EXPECT_FALSE(w->_overHandle);
    EXPECT_TRUE(w->_dragging);
    layer->set_visible(true);
    // Once the layer is shown again, the drag resumes: 100 - 10 = 90.
    move(100, 100);
    EXPECT_EQ(w->get_x(), 90) << "still dragging until the release";
    release();
    EXPECT_FALSE(w->_dragging);
}

TEST_F(WindowTest, ListenersWaitForTheStage) {
    auto w = Window::make("Later", nullptr, 200, 100);
    // Off the stage, the window only waits on enterFrame and registers nothing on the stage.
    stage->frame();  // not on the stage: init waits
    EXPECT_FALSE(stage->hasEventListener("mouseMove"));
    EXPECT_TRUE(w->hasEventListener("enterFrame"));
    layer->addChild(w);
    // Once the window is on the stage, one frame installs mouseMove and mouseUp on the stage and
    // mouseDown on the window, and drops the enterFrame wait.
    stage->frame();
    EXPECT_TRUE(stage->hasEventListener("mouseMove"));
    EXPECT_TRUE(stage->hasEventListener("mouseUp"));
    EXPECT_TRUE(w->hasEventListener("mouseDown"));
    EXPECT_FALSE(w->hasEventListener("enterFrame"));
}

// A window whose own release runs through close().
struct CountingWindow : Window {
    int destroyed = 0;
    // destroy is virtual, so this count shows that the close button's release reaches the
    // override.
    void destroy() override {
        ++destroyed;
        Window::destroy();
    }
};

TEST_F(WindowTest, TheCloseButtonDestroysTheWindow) {
    auto w = std::make_shared<CountingWindow>();
    // The window is built in two steps, make_shared and then construct with make's arguments, so
    // the object is a CountingWindow.
    w->construct("Closable", nullptr, 200, 100, true, std::nullopt, true);
    open(w, 50, 50);
    auto closeButton = w->_closeButton;
    auto icon = w->_icon;
    // Local (192, 6) lies inside the close button, which spans x 189 to 197 from y 3.
    move(50 + 192, 50 + 6);  // on the close button
    press();
    release();
    EXPECT_EQ(w->destroyed, 1) << "the override runs through close()";
    // destroy resets every owned size, bounds, drag and part member to null.
    EXPECT_FALSE(w->minSize);
    EXPECT_FALSE(w->maxSize);
    EXPECT_FALSE(w->_bounds);
    EXPECT_FALSE(w->_drag);
    EXPECT_FALSE(w->_shadow);
    EXPECT_FALSE(w->_background);
    EXPECT_FALSE(w->_header);
    EXPECT_FALSE(w->_title);
    EXPECT_FALSE(w->_handle);
    EXPECT_FALSE(w->_closeButton);
    // The cleared upHandler shows that the button's own destroy ran.
    EXPECT_FALSE(closeButton->upHandler) << "the button was destroyed";
    // The close button stays a child; the window stays in its parent.
    ASSERT_EQ(w->get_numChildren(), 1);
    EXPECT_EQ(w->getChildAt(0), closeButton);
    EXPECT_EQ(w->get_parent(), layer.get());
    EXPECT_FALSE(stage->hasEventListener("mouseMove"));
    EXPECT_FALSE(stage->hasEventListener("mouseUp"));
    EXPECT_FALSE(w->hasEventListener("mouseDown"));
    // Pointer events now change nothing and do not fail.
    move(60, 55);
    press();
    move(100, 100);
    release();
    EXPECT_EQ(w->get_x(), 50);
    EXPECT_EQ(w->destroyed, 1);
}

TEST_F(WindowTest, DestroyBeforeTheStageKeepsItFromListeningLater) {
    auto w = Window::make("Gone", GraphicInteractive::make(), 100, 50);
    auto icon = w->_icon;
    // Destroying the window before it reaches the stage keeps only the icon as a child and cancels
    // the pending listener install.
    w->destroy();
    ASSERT_EQ(w->get_numChildren(), 1) << "the icon stays";
    EXPECT_EQ(w->getChildAt(0), icon);
    layer->addChild(w);
    stage->frame();
    EXPECT_FALSE(stage->hasEventListener("mouseMove"));
}

TEST_F(WindowTest, AWindowDroppedWithoutDestroyIsFreed) {
    std::weak_ptr<Window> gone;
    {
        auto w = open(Window::make("Dropped", nullptr, 100, 50), 0, 0);
        gone = w;
        // Once removed from the layer, only this scope holds the window.
        layer->removeChild(w);
    }
    // The stage's registrations do not keep it alive, and go with it.
    EXPECT_TRUE(gone.expired());
    // The stage's registrations hold no strong reference and are removed with the window, so these
    // events find no listener.
    move(10, 10);
    press();
    release();
    EXPECT_FALSE(stage->hasEventListener("mouseMove"));
}

}  // namespace
