// The debugger's text look: position, single line, embedded debugger font,
// not selectable, left auto-size, and the colour split into the text colour
// and the field's opacity; the same object handed back; fixSize.
#include "orb/system/debug/DebuggerUtil.h"

#include <gtest/gtest.h>

#include "stagekit/text/TextFieldAutoSize.h"
#include "stagekit/text/TextFormat.h"

namespace {

using orb::system::debug::DebuggerUtil;
using stagekit::display::BitmapData;
using stagekit::text::TextField;

TEST(DebuggerUtil, ADefaultFieldHasTheDebuggerLook) {
    auto field = DebuggerUtil::createTextField();
    ASSERT_TRUE(field);
    EXPECT_EQ(field->get_x(), 0);
    EXPECT_EQ(field->get_y(), 0);
    EXPECT_FALSE(field->get_multiline());
    EXPECT_FALSE(field->get_wordWrap());
    EXPECT_TRUE(field->get_embedFonts());
    EXPECT_FALSE(field->get_selectable());
    EXPECT_EQ(field->get_autoSize(), stagekit::text::TextFieldAutoSize::LEFT);
    EXPECT_DOUBLE_EQ(field->get_alpha(), 1.0);
    EXPECT_EQ(field->get_text(), "");
    const auto format = field->get_defaultTextFormat();
    EXPECT_EQ(format->font, "Monsterrat");
    EXPECT_EQ(format->size, 12);
    EXPECT_EQ(format->color, 0xFFFFFF);
    // The other attributes stay the field's own (left aligned, not bold).
    EXPECT_EQ(format->bold, false);
    EXPECT_EQ(format->leading, 0);

    // A new field without the look, for comparison: another font, selectable,
    // no auto-size.
    auto plain = TextField::create();
    EXPECT_NE(plain->get_defaultTextFormat()->font, "Monsterrat");
    EXPECT_TRUE(plain->get_selectable());
    EXPECT_EQ(plain->get_autoSize(), stagekit::text::TextFieldAutoSize::NONE);
}

TEST(DebuggerUtil, TheColourGivesTextColourAndOpacity) {
    struct Case {
        unsigned color;
        int text;
        double alpha;
    } cases[] = {
        {0xFFFFFFFFu, 0xFFFFFF, 1.0},
        {0x00FF0000u, 0xFF0000, 0.0},  // no alpha byte: invisible, not opaque
        {0x80FFFFFFu, 0xFFFFFF, 128 / 255.0},
        {0xCC123456u, 0x123456, 204 / 255.0},
    };
    for (const auto& c : cases) {
        auto field = DebuggerUtil::createTextField(3, 4, static_cast<int>(c.color), 9);
        SCOPED_TRACE(c.color);
        EXPECT_EQ(field->get_defaultTextFormat()->color, c.text);
        EXPECT_DOUBLE_EQ(field->get_alpha(), c.alpha);
        EXPECT_EQ(field->get_defaultTextFormat()->size, 9);
        EXPECT_EQ(field->get_x(), 3);
        EXPECT_EQ(field->get_y(), 4);
    }
}

// A text-field class of the caller's own.
class LabelField : public TextField {
public:
    int marker = 7;
};

TEST(DebuggerUtil, InitHandsBackTheSameFieldAndMayRunTwice) {
    auto mine = std::make_shared<LabelField>();
    mine->construct();
    std::shared_ptr<LabelField> back = DebuggerUtil::initTextField(mine, 1, 2);
    EXPECT_EQ(back, mine);
    EXPECT_EQ(back->marker, 7);

    // The second call's position, format and alpha win.
    DebuggerUtil::initTextField(mine, 10, 20, static_cast<int>(0x40FF0000u), 20);
    EXPECT_EQ(mine->get_x(), 10);
    EXPECT_EQ(mine->get_y(), 20);
    EXPECT_EQ(mine->get_defaultTextFormat()->color, 0xFF0000);
    EXPECT_EQ(mine->get_defaultTextFormat()->size, 20);
    EXPECT_DOUBLE_EQ(mine->get_alpha(), 64 / 255.0);

    // Text set afterwards takes the default format.
    mine->set_text("abc");
    EXPECT_EQ(mine->getTextFormat()->color, 0xFF0000);
}

TEST(DebuggerUtil, FixSizeReturnsItsArgument) {
    for (auto [w, h] : {std::pair{1, 1}, std::pair{7, 3}, std::pair{64, 33}}) {
        auto bitmap = std::make_shared<BitmapData>(w, h);
        EXPECT_EQ(DebuggerUtil::fixSize(bitmap), bitmap);
        EXPECT_EQ(bitmap->get_width(), w);
        EXPECT_EQ(bitmap->get_height(), h);
    }
    EXPECT_EQ(DebuggerUtil::fixSize(nullptr), nullptr);
}

}  // namespace
