// Buttons drawn by the GL renderer (tile method) under the test display, in
// their three statuses, each reached through real input in the game's loop:
// one left alone (normal), one under the mouse (highlight) and one held by a
// touch (pressed). Each shows the face of its status and its label at that
// status's offset and alpha. The frames are saved as button-states.png
// (sprite labels) and text-button-states-tile.png / -blit.png (the text
// button under each render method).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "ButtonFixture.h"
#include "orb/OrbCamera.h"
#include "orb/OrbG.h"
#include "orb/OrbSprite.h"
#include "orb/OrbState.h"
#include "orb/input/mouse/OrbMouse.h"
#include "orb/ui/OrbButton.h"
#include "orb/ui/OrbTypedButton.h"
#include "stagekit/events/TouchEvent.h"
#include "stagekit/text/Font.h"
#include "tests/orb/GameFrame.h"
#include "tests/support/EmbeddedFont.h"

namespace {

using orb::OrbG;
using Button = orb::ui::OrbTypedButton<orb::OrbSprite>;
using Status = orb::ui::OrbButtonStatus;

constexpr int kW = 300, kH = 50;
constexpr std::uint32_t kBackground = 0xFF204060u;

int channel(std::uint32_t argb, int shift) { return static_cast<int>((argb >> shift) & 0xFF); }

// Grey g in all three channels, within a rounding step.
void expectGrey(std::uint32_t argb, int g, const char* what) {
    for (int shift : {0, 8, 16}) EXPECT_NEAR(channel(argb, shift), g, 1) << what << std::hex << " " << argb;
}

// Three buttons at x 10, 110 and 210, y 15, in the statuses normal,
// highlight and pressed, on a frame of the game's loop.
template <class B, class MakeButton>
std::shared_ptr<B> buttonsInTheirStates(GameFrame& f, MakeButton make, std::shared_ptr<B> (&buttons)[3]) {
    f.frame();
    OrbG::camera->bgColor = static_cast<int>(kBackground);
    OrbG::mouse->set_visible(false);
    auto state = OrbG::get_state();
    for (int i = 0; i < 3; ++i) {
        buttons[i] = make(10.0 + 100 * i, 15.0);
        state->add(buttons[i]);
    }
    f.stage->dispatchMouseMove(150, 25);
    f.stage->dispatchTouch(stagekit::events::TouchEvent::TOUCH_BEGIN, 3, 250, 25, false, 1);
    for (int i = 0; i < 3; ++i) f.frame();
    EXPECT_EQ(buttons[0]->status, Status::NORMAL);
    EXPECT_EQ(buttons[1]->status, Status::HIGHLIGHT);
    EXPECT_EQ(buttons[2]->status, Status::PRESSED);
    f.render();
    return buttons[0];
}

TEST(ButtonDraw, EachStatusShowsItsFaceAndItsLabel) {
    button_test::ButtonImageLibrary library;
    ORB_GAME_FRAME(f, "opengl", kW, kH);
    std::shared_ptr<Button> buttons[3];
    buttonsInTheirStates<Button>(
        f,
        [](double x, double y) {
            auto b = Button::make(x, y);
            // A black 20 x 6 label, 30 pixels in and 7 down (8 when pressed).
            auto label = orb::OrbSprite::make();
            label->makeGraphic(20, 6, static_cast<int>(0xFF000000u));
            for (const auto& offset : b->labelOffsets) offset->set(30, offset->y + 7);
            b->set_label(label);
            b->set_alpha(1);  // the label's alpha follows from the button's
            b->set_y(y);
            return b;
        },
        buttons);
    f.save("button-states.png");

    // The face of each status (192, 211, 161) at a spot clear of the label.
    expectGrey(f.at(15, 30), 192, "normal face");
    expectGrey(f.at(115, 30), 211, "highlight face");
    expectGrey(f.at(215, 30), 161, "pressed face");
    // The black outline and the background beside the buttons.
    expectGrey(f.at(10, 25), 0, "outline");
    EXPECT_EQ(f.at(5, 25) & 0xFFFFFF, kBackground & 0xFFFFFF);
    // The label: black at 0.8, 1 and 0.5 over the face.
    expectGrey(f.at(45, 25), 38, "normal label");     // 192 x 0.2
    expectGrey(f.at(145, 25), 0, "highlight label");  // opaque
    expectGrey(f.at(245, 26), 81, "pressed label");   // 161 x 0.5
    // The pressed label sits a pixel lower: its first row is face.
    expectGrey(f.at(245, 22), 161, "above the pressed label");
    expectGrey(f.at(145, 22), 0, "the highlight label's first row");
    for (auto& b : buttons) b->destroy();
}

// The darkest grey inside a button's label area (x + 10 .. x + 70, y + 2 ..
// y + 18) and the first row that holds a pixel darker than the face by 40.
struct Ink {
    int darkest = 255;
    int firstRow = -1;
    int count = 0;
};
Ink inkOf(const GameFrame& f, int bx, int by, int face) {
    Ink ink;
    for (int y = by + 2; y < by + 18; ++y)
        for (int x = bx + 10; x < bx + 70; ++x) {
            const int g = channel(f.at(x, y), 8);
            ink.darkest = std::min(ink.darkest, g);
            if (g < face - 40) {
                ++ink.count;
                if (ink.firstRow < 0) ink.firstRow = y - by;
            }
        }
    return ink;
}

// Under both render methods: the tile method on the GL renderer and the blit
// method on the software renderer.
TEST(ButtonDraw, TextButtonsInTheirThreeStatuses) {
    stagekit::text::Font::unregisterAll();
    ASSERT_TRUE(registerEmbeddedFont("HOSTKIT_font___ASSET__orb_fonts_nokiafc22_ttf"));
    for (const char* method : {"opengl", "cairo"}) {
        SCOPED_TRACE(method);
        button_test::ButtonImageLibrary library;
        ORB_GAME_FRAME(f, method, kW, kH);
        std::shared_ptr<orb::ui::OrbButton> buttons[3];
        buttonsInTheirStates<orb::ui::OrbButton>(
            f, [](double x, double y) { return orb::ui::OrbButton::make(x, y, std::string("Submit")); },
            buttons);
        f.save(std::string("text-button-states-") + (f.tile ? "tile" : "blit") + ".png");

        expectGrey(f.at(13, 32), 192, "normal face");
        expectGrey(f.at(113, 32), 211, "highlight face");
        expectGrey(f.at(213, 32), 161, "pressed face");
        const Ink normal = inkOf(f, 10, 15, 192);
        const Ink highlight = inkOf(f, 110, 15, 211);
        const Ink pressed = inkOf(f, 210, 15, 161);
        // The text is really drawn, the same number of pixels in each.
        EXPECT_GT(normal.count, 30);
        EXPECT_EQ(highlight.count, normal.count);
        EXPECT_EQ(pressed.count, normal.count);
        // Dark grey 0x33 at the label's alpha over the face: 0.8, 1 and 0.5.
        EXPECT_NEAR(normal.darkest, 79, 3);     // 192 + (51 - 192) x 0.8
        EXPECT_NEAR(highlight.darkest, 51, 3);  // opaque
        EXPECT_NEAR(pressed.darkest, 106, 3);   // 161 + (51 - 161) x 0.5
        // The pressed label is one pixel lower.
        EXPECT_EQ(highlight.firstRow, normal.firstRow);
        EXPECT_EQ(pressed.firstRow, normal.firstRow + 1);
        for (auto& b : buttons) b->destroy();
    }
    stagekit::text::Font::unregisterAll();
}

}  // namespace
