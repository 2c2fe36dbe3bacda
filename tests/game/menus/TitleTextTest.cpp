// The heading text: five layers of one text in the heading font, shifted by a
// share of the font size and coloured, drawn blue first and white last, moved
// together and given a new text together.
#include "game/menus/TitleText.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "MenuFixture.h"
#include "stagekit/text/TextFormat.h"

namespace {

using game::menu::TitleText;
using orb::text::OrbText;

class TitleTextTest : public MenuFixture {};

struct Layer {
    const char* name;
    std::shared_ptr<OrbText> TitleText::*field;
    double dx, dy;  // in font sizes
    unsigned color;
};

const Layer layers[] = {
    {"blue", &TitleText::blue, -0.03, 0.03, 0xFF5F2FCBu}, {"blue2", &TitleText::blue2, 0, 0.06, 0xFF5F2FCBu},
    {"green", &TitleText::green, 0, -0.03, 0xFF7CCBD1u},  {"red", &TitleText::red, 0.03, 0.03, 0xFFFF71A9u},
    {"white", &TitleText::white, 0, 0, 0xFFFFFFFFu},
};

void expectLayers(TitleText& title, double x, double y, int size, const std::string& text) {
    for (const auto& l : layers) {
        SCOPED_TRACE(l.name);
        const auto& t = title.*(l.field);
        ASSERT_NE(t, nullptr);
        EXPECT_NEAR(t->x, x + l.dx * size, 1e-9);
        EXPECT_NEAR(t->y, y + l.dy * size, 1e-9);
        EXPECT_EQ(static_cast<unsigned>(t->color) & 0xFFFFFFu, l.color & 0xFFFFFFu);
        EXPECT_DOUBLE_EQ(t->alpha, 1);
        EXPECT_EQ(t->text, text);
        EXPECT_EQ(t->_font, "Blippo Black");
        ASSERT_TRUE(t->_defaultFormat && t->_defaultFormat->size);
        EXPECT_DOUBLE_EQ(*t->_defaultFormat->size, size);
        EXPECT_GT(t->get_fieldWidth(), 0) << "sized to its text";
    }
}

TEST_F(TitleTextTest, FiveLayersShiftedByAShareOfTheSize) {
    for (int size : {72, 100}) {
        SCOPED_TRACE(size);
        auto title = TitleText::make(200, 300, "Play", size);
        expectLayers(*title, 200, 300, size, "Play");
        // Size 72: 2.16 px apart, blue2 4.32 below white; size 100: 3 and 6.
        EXPECT_NEAR(title->blue2->y - title->white->y, size == 72 ? 4.32 : 6, 1e-9);
        EXPECT_NEAR(title->red->x - title->white->x, size == 72 ? 2.16 : 3, 1e-9);
        // Drawing order: blue, blue2, green, red, white.
        const auto& m = title->group->members;
        ASSERT_EQ(m.size(), 5u);
        EXPECT_EQ(m[0], title->blue);
        EXPECT_EQ(m[1], title->blue2);
        EXPECT_EQ(m[2], title->green);
        EXPECT_EQ(m[3], title->red);
        EXPECT_EQ(m[4], title->white);
    }
}

TEST_F(TitleTextTest, MovesAndChangesTextAsOne) {
    auto title = TitleText::make(0, 0, "Play", 72);
    const double playWidth = title->get_width();
    EXPECT_GT(playWidth, title->white->get_width() - 1e-9);
    // The group's box covers every layer, offsets included.
    EXPECT_NEAR(title->get_width(), title->white->get_width() + 0.06 * 72, 1.0);
    title->set_x(688);
    title->set_y(383);
    expectLayers(*title, 688, 383, 72, "Play");

    EXPECT_EQ(title->set_text("Game Over"), "Game Over");
    expectLayers(*title, 688, 383, 72, "Game Over");
    EXPECT_GT(title->get_width(), playWidth) << "the box follows the longer text";
    for (const auto& l : layers)
        EXPECT_DOUBLE_EQ((title.get()->*(l.field))->get_width(), title->white->get_width()) << l.name;
}

}  // namespace
