// The single-line text input: its box and caret, focus by presses, typing
// through the stage's text events, the editing keys, and the length rule
// (an insertion only while the length after it stays below the maximum).
#include "orb/ui/OrbInputText.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "ButtonFixture.h"
#include "hostkit/app/Input.h"
#include "runtime/Utf8.h"
#include "stagekit/display/BitmapData.h"
#include "stagekit/text/Font.h"
#include "stagekit/ui/StageInput.h"
#include "tests/support/EmbeddedFont.h"

namespace {

using orb::ui::OrbInputText;
using Kind = hostkit::app::InputEvent::Kind;

class InputText : public button_test::ButtonGame {
protected:
    void SetUp() override {
        ButtonGame::SetUp();
        stagekit::text::Font::unregisterAll();
        ASSERT_TRUE(registerEmbeddedFont("HOSTKIT_font___ASSET__orb_fonts_nokiafc22_ttf"));
    }
    void TearDown() override {
        if (field) field->destroy();
        field = nullptr;
        ButtonGame::TearDown();
        stagekit::text::Font::unregisterAll();
    }

    std::shared_ptr<OrbInputText> makeField(const std::string& text, int maxLength = 20) {
        field = OrbInputText::make(100.0, 50.0, 420, text, 50);
        field->set_caretWidth(10);
        field->set_maxLength(maxLength);
        return field;
    }

    // What the platform delivers for typed text and for a key going down.
    void type(const std::string& text) {
        hostkit::app::InputEvent e;
        e.kind = Kind::TextInput;
        e.text = text;
        stagekit::ui::StageInput::apply(*stage, e);
    }
    void key(int keyCode, bool ctrl = false) {
        hostkit::app::InputEvent e;
        e.kind = Kind::KeyDown;
        e.keyCode = keyCode;
        e.ctrl = ctrl;
        stagekit::ui::StageInput::apply(*stage, e);
        e.kind = Kind::KeyUp;
        stagekit::ui::StageInput::apply(*stage, e);
    }
    // A left click at a stage position, with a step after the press.
    void clickAt(double px, double py) {
        moveMouse(px, py);
        press();
        tick(field);
        release();
        tick(field);
    }
    std::uint32_t pixel(int px, int py) {
        field->get_width();  // rebuilds
        return field->get_pixels()->getPixel32(px, py);
    }

    std::shared_ptr<OrbInputText> field;
};

TEST_F(InputText, TheBoxHasTheGivenWidthAndTheLineHeight) {
    makeField("anonymous");
    EXPECT_DOUBLE_EQ(field->get_width(), 420);
    const double h = field->get_height();
    EXPECT_GT(h, 50) << "one line of size 50 plus room";
    EXPECT_LT(h, 90);
    EXPECT_EQ(field->text, "anonymous");
    EXPECT_EQ(field->caretIndex, 9);
    EXPECT_FALSE(field->hasFocus);

    // An empty field is as high as a filled one.
    auto empty = OrbInputText::make(0.0, 0.0, 420, std::string(), 50);
    EXPECT_DOUBLE_EQ(empty->get_height(), h);
    EXPECT_DOUBLE_EQ(empty->get_width(), 420);
    empty->destroy();

    field->set_inputWidth(200);
    EXPECT_DOUBLE_EQ(field->get_width(), 200);
}

TEST_F(InputText, SettingTheMaximumCutsALongerText) {
    makeField("abcdefghijklmnopqrstuvwxyz", 20);
    EXPECT_EQ(field->text, "abcdefghijklmnopqrst");
    EXPECT_EQ(field->get_length(), 20);
    EXPECT_EQ(field->caretIndex, 20);
    // Code points, not bytes.
    field->set_maxLength(3);
    field->set_text("\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9");
    EXPECT_EQ(field->text, "\xC3\xA9\xC3\xA9\xC3\xA9");
    // No limit at 0.
    field->set_maxLength(0);
    field->set_text(std::string(50, 'x'));
    EXPECT_EQ(field->get_length(), 50);
}

TEST_F(InputText, AnInsertionIsTakenOnlyWhileTheLengthAfterItStaysBelowTheMaximum) {
    struct Case {
        int start;
        std::string inserted;
        bool taken;
    };
    const Case cases[] = {
        {0, "a", true},           {18, "a", true},         {19, "a", false},
        {20, "a", false},         {17, "ab", true},        {18, "ab", false},
        {11, "123456789", false}, {10, "123456789", true}, {0, "\xC3\xA9", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.start) + " + " + c.inserted);
        makeField(std::string(c.start, 'n'), 20);
        EXPECT_EQ(field->insert(c.inserted), c.taken);
        const int expected = c.start + (c.taken ? static_cast<int>(runtime::Utf8::length(c.inserted)) : 0);
        EXPECT_EQ(field->get_length(), expected);
        field->destroy();
        field = nullptr;
    }
}

TEST_F(InputText, AClickOnTheBoxGivesTheFocusAndTypedTextGoesIn) {
    makeField("");
    type("q");
    EXPECT_EQ(field->text, "") << "not focused yet";

    clickAt(120, 60);
    ASSERT_TRUE(field->hasFocus);
    // Space and Z are typed like any other key.
    type("Z");
    type(" ");
    type("ed");
    EXPECT_EQ(field->text, "Z ed");
    EXPECT_EQ(field->caretIndex, 4);

    // Control characters never go in.
    type("a\nb\tc");
    EXPECT_EQ(field->text, "Z edabc");

    // A press elsewhere gives the focus up.
    clickAt(10, 10);
    EXPECT_FALSE(field->hasFocus);
    type("x");
    EXPECT_EQ(field->text, "Z edabc");
}

TEST_F(InputText, NineteenCharactersCanBeTyped) {
    makeField("");
    field->set_hasFocus(true);
    for (int i = 0; i < 25; ++i) type("w");
    EXPECT_EQ(field->get_length(), 19);
    key(8);  // Backspace
    EXPECT_EQ(field->get_length(), 18);
    type("k");
    EXPECT_EQ(field->get_length(), 19);
    EXPECT_EQ(field->text.back(), 'k');
}

TEST_F(InputText, EditingKeysMoveTheCaretAndDelete) {
    makeField("abcd");
    field->set_hasFocus(true);
    key(37);  // Left
    key(37);
    EXPECT_EQ(field->caretIndex, 2);
    type("X");
    EXPECT_EQ(field->text, "abXcd");
    key(46);  // Delete
    EXPECT_EQ(field->text, "abXd");
    key(36);  // Home
    key(8);   // Backspace at the start does nothing
    EXPECT_EQ(field->text, "abXd");
    key(46);
    EXPECT_EQ(field->text, "bXd");
    key(35);  // End
    EXPECT_EQ(field->caretIndex, 3);
    key(39);  // Right past the end stays
    EXPECT_EQ(field->caretIndex, 3);
    key(8);
    EXPECT_EQ(field->text, "bX");
    key(13);  // Enter gives the focus up
    EXPECT_FALSE(field->hasFocus);
    key(8);
    EXPECT_EQ(field->text, "bX");
}

TEST_F(InputText, TheBoxIsFilledAndTheFocusedCaretBlinks) {
    makeField("");
    const int h = static_cast<int>(field->get_height());
    // White box, nothing else, while not focused.
    EXPECT_EQ(pixel(0, 0), 0xFFFFFFFFu);
    EXPECT_EQ(pixel(5, h / 2), 0xFFFFFFFFu);
    EXPECT_EQ(pixel(419, h - 1), 0xFFFFFFFFu);

    field->set_hasFocus(true);
    // The 10-pixel caret in the text colour at the start of the line.
    EXPECT_EQ(pixel(3, h / 2), 0xFF000000u);
    EXPECT_EQ(pixel(11, h / 2), 0xFF000000u);
    EXPECT_EQ(pixel(14, h / 2), 0xFFFFFFFFu);

    // Hidden after half a second, shown again after another.
    for (int i = 0; i < 31; ++i) field->update(1.0 / 60);
    EXPECT_EQ(pixel(5, h / 2), 0xFFFFFFFFu);
    for (int i = 0; i < 30; ++i) field->update(1.0 / 60);
    EXPECT_EQ(pixel(5, h / 2), 0xFF000000u);
}

TEST_F(InputText, TextIsDrawnAndALongTextScrollsToKeepTheCaretInView) {
    makeField("");
    field->set_hasFocus(true);
    type("MMMM");
    const int h = static_cast<int>(field->get_height());
    int dark = 0;
    for (int px = 0; px < 100; ++px)
        for (int py = 0; py < h; ++py)
            if ((pixel(px, py) & 0xFFFFFF) < 0x404040) ++dark;
    EXPECT_GT(dark, 200) << "the letters are drawn in black";

    for (int i = 0; i < 15; ++i) type("M");
    ASSERT_EQ(field->get_length(), 19);
    field->get_width();  // the view is placed when the box is rebuilt
    EXPECT_GT(field->scrollX, 0) << "nineteen M at size 50 are wider than 420 pixels";
    // The caret stands at the right edge of the box.
    EXPECT_EQ(pixel(415, h / 2), 0xFF000000u);
    key(36);  // Home scrolls back
    field->get_width();
    EXPECT_DOUBLE_EQ(field->scrollX, 0);
}

}  // namespace
