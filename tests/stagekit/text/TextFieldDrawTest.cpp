// Drawing a text field with a painter: colour, placement inside the gutter,
// clipping to the box, and the same pixels every time.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <optional>

#include "TextFixtures.h"
#include "stagekit/display/Painter.h"
#include "stagekit/text/TextFormatAlign.h"

namespace {

using stagekit::text::TextField;
using stagekit::text::TextFormat;

// A transparent ARGB32 canvas; pixels read back as premultiplied 0xAARRGGBB.
struct Canvas {
    // The buffer is declared before the painter, so it is constructed first and the painter
    // receives a valid data pointer.
    int w, h;
    std::vector<std::uint32_t> buffer;
    stagekit::display::Painter cr;
    Canvas(int width, int height)
        : w(width), h(height), buffer(std::size_t(width) * height), cr(buffer.data(), width, height) {}
    std::uint32_t at(int x, int y) {
        // Flushed before every read, so drawing still pending in the painter reaches the buffer.
        cr.flush();
        return buffer[std::size_t(y) * w + x];
    }
    std::vector<std::uint32_t> pixels() {
        std::vector<std::uint32_t> out;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) out.push_back(at(x, y));
        return out;
    }
    // The box of every pixel with some alpha: x0, y0, x1, y1 (exclusive); -1s when empty.
    std::array<int, 4> ink() {
        // Starts inverted, with the minimum at the far edge and the maximum at -1, so the first
        // inked pixel sets all four values.
        std::array<int, 4> b{w, h, -1, -1};
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (at(x, y) >> 24) {
                    b[0] = std::min(b[0], x);
                    b[1] = std::min(b[1], y);
                    b[2] = std::max(b[2], x + 1);
                    b[3] = std::max(b[3], y + 1);
                }
        // b[2] still being -1 means no pixel had alpha.
        if (b[2] < 0) b = {-1, -1, -1, -1};
        return b;
    }
};

class TextFieldDraw : public texttest::TextTest {};

TEST_F(TextFieldDraw, GlyphsSitInsideTheGutterInTheTextColour) {
    auto tf = field("Hello", 24);
    tf->set_textColor(0xFF0000);
    tf->set_autoSize(stagekit::text::TextFieldAutoSize::LEFT);
    Canvas c(200, 60);
    tf->drawTo(c.cr);
    auto box = c.ink();
    ASSERT_GE(box[0], 0);
    // The 2-pixel gutter keeps ink off the left and top edges.
    EXPECT_GE(box[0], 2);
    EXPECT_GE(box[1], 2);
    // Allows one pixel past gutter plus rounded-up text width for antialiased edges; the same
    // applies to the height below.
    EXPECT_LE(box[2], 2 + std::ceil(tf->get_textWidth()) + 1);
    EXPECT_LE(box[3], 2 + std::ceil(tf->get_textHeight()) + 1);
    // Every inked pixel is red (premultiplied: green and blue stay 0).
    int solid = 0;
    for (auto p : c.pixels()) {
        if (!(p >> 24)) continue;
        // Premultiplied red keeps green and blue at 0 and red equal to alpha; a half-covered
        // pixel, for example, reads 0x80800000.
        EXPECT_EQ(p & 0xFFFF, 0u);
        EXPECT_EQ((p >> 16) & 0xFF, p >> 24);
        if (p == 0xFFFF0000u) ++solid;
    }
    // At least some glyph pixels must be fully opaque red, not only antialiased edges.
    EXPECT_GT(solid, 20);
}

TEST_F(TextFieldDraw, SamePixelsEveryTime) {
    auto draw = [&] {
        auto tf = field("Stable pixels: 0123", 17);
        Canvas c(220, 40);
        tf->drawTo(c.cr);
        tf->drawTo(c.cr);  // twice over itself stays the same shape
        return c.pixels();
    };
    auto a = draw();
    // Two separate fields and canvases must produce identical pixel vectors.
    EXPECT_EQ(a, draw());
    EXPECT_TRUE(std::any_of(a.begin(), a.end(), [](auto p) { return p != 0; }));
}

TEST_F(TextFieldDraw, ContentIsClippedToTheBox) {
    auto tf = field("This text is far wider than its box", 20);
    tf->set_width(60);
    tf->set_height(15);
    Canvas c(300, 60);
    // The 60 × 15 box then covers x 10 to 70 and y 20 to 35, the limits checked below.
    c.cr.translate(10, 20);
    tf->drawTo(c.cr);
    auto box = c.ink();
    ASSERT_GE(box[0], 0);
    EXPECT_GE(box[0], 10);
    EXPECT_GE(box[1], 20);
    EXPECT_LE(box[2], 70);
    EXPECT_LE(box[3], 35);
}

// Glyphs that rise above their font's ascender (DejaVu's U+01DB, a capital
// with two marks, by 0.12 em) reach over the box's top: their ink is drawn
// there, and the paint bounds hold it. Text that stays under the ascender
// draws inside the box as before.
TEST_F(TextFieldDraw, GlyphsRisingOverTheBoxKeepTheirInk) {
    struct Case {
        const char* text;
        bool rises;
    };
    // The second case uses capitals that stay under the ascender; the third mixes a plain capital
    // with one that rises.
    const Case cases[] = {{"\u01DBA", true}, {"A\u00C5g", false}, {"\u00C9 \u01D7", true}};
    constexpr int kTop = 30;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto tf = field(c.text, 60);
        tf->set_autoSize(stagekit::text::TextFieldAutoSize::LEFT);
        // Measured from the box's top, so it is negative when ink rises above the box.
        const std::optional<double> inkTop = tf->inkTop();
        ASSERT_TRUE(inkTop);
        EXPECT_EQ(*inkTop < 0, c.rises) << *inkTop;
        // The gutter of 2 plus the ascent gives the baseline's y, and the ink's top must be above
        // it.
        EXPECT_LT(*inkTop, tf->getLineMetrics(0).ascent + 2) << "the ink starts above the baseline";

        Canvas canvas(300, 120);
        // Shifting down by kTop keeps ink drawn above the box on the canvas.
        canvas.cr.translate(0, kTop);
        tf->drawTo(canvas.cr);
        const auto box = canvas.ink();
        ASSERT_GE(box[1], 0);
        // The first inked row is the one holding the ink's top.
        EXPECT_GE(box[1], kTop + static_cast<int>(std::floor(*inkTop)));
        EXPECT_LE(box[1], kTop + static_cast<int>(std::floor(*inkTop)) + 1);
        EXPECT_LE(box[3], kTop + static_cast<int>(std::ceil(tf->get_height())));
        EXPECT_EQ(box[1] < kTop, c.rises);

        stagekit::geom::Rectangle paint, content;
        ASSERT_TRUE(tf->getPaintBounds(paint));
        ASSERT_TRUE(tf->getContentBounds(content));
        // The paint bounds start at the floored ink top for rising text and at the box top
        // otherwise. Their bottom and width match the content bounds.
        EXPECT_DOUBLE_EQ(paint.y, c.rises ? std::floor(*inkTop) : 0);
        EXPECT_DOUBLE_EQ(paint.y + paint.height, content.height);
        EXPECT_DOUBLE_EQ(paint.width, content.width);
    }
    // An empty field has no ink.
    EXPECT_FALSE(field("", 60)->inkTop());
    // Spaces produce no ink, the same as no text.
    EXPECT_FALSE(field("   ", 60)->inkTop());
}

TEST_F(TextFieldDraw, BackgroundAndBorderFillTheBox) {
    auto tf = field("", 12);
    tf->set_width(20);
    tf->set_height(10);
    tf->set_background(true);
    tf->set_backgroundColor(0x0000FF);
    tf->set_border(true);
    tf->set_borderColor(0x00FF00);
    Canvas c(30, 20);
    tf->drawTo(c.cr);
    // In the 20 × 10 box the border covers the edge pixels (0, 0) and (19, 9) in opaque green, and
    // the inside is blue. (20, 5) and (10, 10) lie just outside and stay transparent.
    EXPECT_EQ(c.at(0, 0), 0xFF00FF00u);
    EXPECT_EQ(c.at(19, 9), 0xFF00FF00u);
    EXPECT_EQ(c.at(10, 5), 0xFF0000FFu);
    EXPECT_EQ(c.at(20, 5), 0u);
    EXPECT_EQ(c.at(10, 10), 0u);
}

TEST_F(TextFieldDraw, AlignmentMovesTheInk) {
    // Returns the leftmost inked column of "Go" in a 200-pixel-wide field drawn on a canvas of the
    // same width.
    auto inkLeft = [&](int align) {
        auto tf = field("Go", 20);
        tf->set_width(200);
        auto f = TextFormat::create();
        f->align = align;
        tf->setTextFormat(f);
        Canvas c(200, 40);
        tf->drawTo(c.cr);
        return c.ink()[0];
    };
    const int left = inkLeft(stagekit::text::TextFormatAlign::LEFT);
    const int centre = inkLeft(stagekit::text::TextFormatAlign::CENTER);
    const int right = inkLeft(stagekit::text::TextFormatAlign::RIGHT);
    // Left alignment puts the ink within the gutter plus the glyph's bearing. Centre falls near
    // the middle of the 200-pixel box, and right falls near its end.
    EXPECT_LT(left, 6);
    EXPECT_GT(centre, 80);
    EXPECT_LT(centre, 100);
    EXPECT_GT(right, 160);
}

TEST_F(TextFieldDraw, CyrillicRendersAndAlphaFades) {
    auto tf = field("Ёжик", 24);
    Canvas full(120, 40), half(120, 40);
    tf->drawTo(full.cr);
    // The second argument fades the drawing, so the strongest alpha drops from 255 to about half.
    tf->drawTo(half.cr, 0.5);
    ASSERT_GE(full.ink()[0], 0);
    std::uint32_t maxFull = 0, maxHalf = 0;
    for (auto p : full.pixels()) maxFull = std::max(maxFull, p >> 24);
    for (auto p : half.pixels()) maxHalf = std::max(maxHalf, p >> 24);
    EXPECT_EQ(maxFull, 255u);
    EXPECT_NEAR(static_cast<double>(maxHalf), 128, 2);
}

TEST_F(TextFieldDraw, PixelBuffersGetTheSamePixelsAsACairoContext) {
    auto tf = field("Buffers", 22);
    tf->set_textColor(0x3366CC);
    Canvas c(160, 50);
    c.cr.translate(3, 4);
    c.cr.scale(1.5, 1.5);
    tf->drawTo(c.cr);
    std::vector<std::uint32_t> buf(160 * 50, 0);
    // Buffer, width, height, a row stride of 160 × 4 bytes, then six matrix numbers. They describe
    // the same 1.5 scale and (3, 4) offset as the translate and scale applied to the canvas above.
    tf->drawToPixels(buf.data(), 160, 50, 160 * 4, 1.5, 0, 0, 1.5, 3, 4);
    EXPECT_EQ(buf, c.pixels());
    EXPECT_TRUE(std::any_of(buf.begin(), buf.end(), [](auto p) { return p != 0; }));
}

}  // namespace
