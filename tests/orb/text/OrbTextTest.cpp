// The text sprite: construction, the lazy rebuild and its cache keys, the
// setters and what they mark for rebuilding, field width, colour, reflection
// by name and destruction.
#include "orb/text/OrbText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "hostkit/utils/AssetLibrary.h"
#include "hostkit/utils/Assets.h"
#include "orb/OrbG.h"
#include "orb/OrbSprite.h"
#include "orb/graphics/OrbGraphic.h"
#include "orb/graphics/frames/OrbFrame.h"
#include "orb/graphics/frames/OrbImageFrame.h"
#include "orb/math/OrbRect.h"
#include "orb/system/OrbAssets.h"
#include "orb/system/frontEnds/BitmapFrontEnd.h"
#include "runtime/Dynamic.h"
#include "runtime/Reflect.h"
#include "runtime/Resources.h"
#include "runtime/Type.h"
#include "stagekit/geom/ColorTransform.h"
#include "stagekit/text/TextField.h"
#include "stagekit/text/TextFieldAutoSize.h"
#include "stagekit/text/TextFormat.h"
#include "tests/orb/text/TextFixture.h"
#include "tests/support/ScratchDir.h"

using orb::text::OrbText;
using orb::text::OrbTextBorderStyle;
using stagekit::text::TextFieldAutoSize;

namespace {

using Text = TextFixture;

// The default font at size 8: a line is 10 pixels high and a space 3 wide,
// so a blank sprite is 3 + 4 (the field's gutters) by 10 + 4.
constexpr int kLine = 10;
constexpr int kBlankWidth = 7;

// Scans every pixel and returns false at the first one with a nonzero alpha byte; a bitmap of zero
// width or height counts as transparent because the loops never run.
bool allTransparent(const stagekit::display::BitmapData& b) {
    for (int y = 0; y < b.get_height(); ++y)
        for (int x = 0; x < b.get_width(); ++x)
            if (alphaOf(b.getPixel32(x, y)) != 0) return false;
    return true;
}

// Counts pixels whose alpha is above 128, so faint antialiased edges are left out; tests compare
// the count against small floors or ratios, never an exact number, to show that text was drawn.
int opaquePixels(const stagekit::display::BitmapData& b) {
    int n = 0;
    for (int y = 0; y < b.get_height(); ++y)
        for (int x = 0; x < b.get_width(); ++x)
            if (alphaOf(b.getPixel32(x, y)) > 128) ++n;
    return n;
}

// Both a missing text and an empty string must give the same blank sprite: the sprite's own text
// stays empty while the field holds a single space, so the graphic still has one line's height.
// The constructor has already run the rebuild, so _regen is false straight after make.
TEST_F(Text, ASpriteWithoutTextHoldsOneBlankLine) {
    for (const std::optional<std::string>& given :
         {std::optional<std::string>(), std::optional<std::string>("")}) {
        SCOPED_TRACE(given ? "empty text" : "no text");
        // The cache is emptied at the start of each pass so that the graphic made in the first
        // pass does not stay in the cache during the second.
        cache().reset();
        auto t = OrbText::make(5.0, 6.0, 0.0, given);
        EXPECT_EQ(t->text, "");
        ASSERT_TRUE(t->textField);
        EXPECT_EQ(t->textField->get_text(), " ");
        EXPECT_FALSE(t->_regen);
        ASSERT_TRUE(t->graphic);
        EXPECT_EQ(t->graphic->width, kBlankWidth);
        // Height is the field's text height rounded up plus 4 pixels of gutters, which is 10 + 4 =
        // 14 for the default font at size 8.
        EXPECT_EQ(t->graphic->height, std::ceil(t->textField->get_textHeight()) + 4);
        EXPECT_EQ(t->graphic->height, kLine + 4);
        EXPECT_EQ(t->frameWidth, kBlankWidth);
        EXPECT_EQ(t->frameHeight, kLine + 4);
        EXPECT_DOUBLE_EQ(t->get_width(), kBlankWidth);
        EXPECT_DOUBLE_EQ(t->get_height(), kLine + 4);
        // The single space draws nothing, so every pixel of the blank graphic must have alpha 0.
        EXPECT_TRUE(allTransparent(*t->graphic->bitmap));
        EXPECT_DOUBLE_EQ(t->x, 5);
        EXPECT_DOUBLE_EQ(t->y, 6);
        // Construction defaults.
        EXPECT_EQ(t->borderStyle, OrbTextBorderStyle::NONE);
        EXPECT_EQ(t->borderColor, 0);
        EXPECT_DOUBLE_EQ(t->borderSize, 1);
        EXPECT_DOUBLE_EQ(t->borderQuality, 1);
        EXPECT_FALSE(t->_hasBorderAlpha);
        ASSERT_TRUE(t->shadowOffset);
        EXPECT_DOUBLE_EQ(t->shadowOffset->x, 1);
        EXPECT_DOUBLE_EQ(t->shadowOffset->y, 1);
        EXPECT_EQ(t->allowCollisions, 0);
        EXPECT_FALSE(t->moves);
        // With no font argument, the sprite records the default font id, and its default format
        // names that font at size 8 in white.
        EXPECT_EQ(t->_font, orb::system::OrbAssets::FONT_DEFAULT);
        EXPECT_EQ(t->_defaultFormat->font, orb::system::OrbAssets::FONT_DEFAULT);
        EXPECT_EQ(t->_defaultFormat->size, 8);
        EXPECT_EQ(t->_defaultFormat->color, 0xFFFFFF);
        EXPECT_TRUE(t->_formatRanges.empty());
        // The field as the sprite set it up.
        EXPECT_FALSE(t->textField->get_selectable());
        EXPECT_TRUE(t->textField->get_multiline());
        EXPECT_FALSE(t->textField->get_wordWrap());
        EXPECT_EQ(t->textField->get_autoSize(), TextFieldAutoSize::LEFT);
        EXPECT_TRUE(t->textField->get_embedFonts());
        EXPECT_DOUBLE_EQ(t->textField->get_sharpness(), 100);
    }
}

TEST_F(Text, ConstructorArgumentsReachTheField) {
    // The arguments are x, y, a field width of 80, the text, size 16 and embedded fonts switched
    // off. The fixed field width sets the graphic's width, while the height still follows the
    // text.
    auto t = OrbText::make(0.0, 0.0, 80.0, std::string("Hi"), 16, false);
    EXPECT_EQ(t->text, "Hi");
    EXPECT_EQ(t->textField->get_text(), "Hi");
    EXPECT_FALSE(t->textField->get_embedFonts());
    EXPECT_EQ(t->_defaultFormat->size, 16);
    EXPECT_EQ(t->graphic->width, 80);
    EXPECT_EQ(t->graphic->height, std::ceil(t->textField->get_textHeight()) + 4);
    EXPECT_GT(t->graphic->height, kLine + 4);  // a 16-pixel line
}

// The fixture resets the cache's unique-key counter to 0, so the first text graphic gets the bare
// key "text" and the next ones get "text1" and "text2".
TEST_F(Text, SuccessiveSpritesTakeTheNextFreeKey) {
    auto a = OrbText::make();
    auto b = OrbText::make();
    auto c = OrbText::make();
    EXPECT_EQ(a->graphic->key, "text");
    EXPECT_EQ(b->graphic->key, "text1");
    EXPECT_EQ(c->graphic->key, "text2");
    // Each sprite has its own bitmap.
    EXPECT_NE(a->graphic->bitmap, b->graphic->bitmap);
    EXPECT_NE(b->graphic->bitmap, c->graphic->bitmap);
    // A use count of 1 means only this sprite holds the graphic, which is the condition for
    // resizing it in place.
    EXPECT_EQ(a->graphic->get_useCount(), 1);
}

// Each new size, wider, narrower, taller or past every earlier one, is
// taken by the graphic the text has: same graphic, key, cache entry, bitmap
// and frames collection, with the sprite, the graphic and its frame at the
// new size and the pixels of a new text made with that value and format.
TEST_F(Text, ANewSizeKeepsTheGraphicAndShowsWhatANewTextWould) {
    // Each entry is a border setup that changes how the text is drawn, so the resize checks below
    // run once through each drawing path.
    struct Format {
        const char* name;
        OrbTextBorderStyle style;
        std::uint32_t borderColor;
    };
    // The translucent border is drawn through the scratch bitmap.
    const Format formats[] = {{"plain", OrbTextBorderStyle::NONE, 0},
                              {"outline", OrbTextBorderStyle::OUTLINE, 0xFFFF0000u},
                              {"translucent shadow", OrbTextBorderStyle::SHADOW, 0x80FF0000u}};
    // The values follow one another so that each one changes the size: wider, wider again,
    // narrower, taller with two lines, smaller, and finally wider than all the earlier ones. The
    // check at the first EXPECT_TRUE inside the loop guards this.
    const char* values[] = {"Wider", "Much wider than that",       "W", "Two\nlines",
                            "x",     "Wider than every one before"};
    for (const auto& format : formats) {
        SCOPED_TRACE(format.name);
        // Resetting both the cache and the key counter lets the first sprite of every pass take
        // the key "text", as the ASSERT_EQ below requires.
        cache().reset();
        cache()._lastUniqueKeyIndex = 0;
        // Builds a fresh reference sprite with the same value and border format. Its get_width
        // call forces the lazy rebuild, so its bitmap holds what a brand-new text would draw.
        const auto styled = [&](const std::string& value) {
            auto t = OrbText::make(0.0, 0.0, 0.0, value);
            t->setFormat(std::nullopt, 8, -1, std::nullopt, format.style,
                         static_cast<int>(format.borderColor));
            t->get_width();
            return t;
        };
        auto t = styled("ab");
        const auto graphic = t->graphic;
        const auto bitmap = graphic->bitmap;
        const auto frames = t->frames;
        ASSERT_EQ(graphic->key, "text");
        int lastWidth = graphic->width, lastHeight = graphic->height;
        for (const char* value : values) {
            SCOPED_TRACE(value);
            // set_text only marks the sprite for rebuilding, and the following get_width performs
            // the rebuild at the new size.
            t->set_text(value);
            t->get_width();
            const auto fresh = styled(value);
            const int w = fresh->graphic->width, h = fresh->graphic->height;
            // Guards the premise: if a value kept the previous size, this pass would not test
            // resizing at all.
            EXPECT_TRUE(w != lastWidth || h != lastHeight);
            lastWidth = w;
            lastHeight = h;
            ASSERT_EQ(t->graphic, graphic);
            EXPECT_EQ(graphic->bitmap, bitmap);
            EXPECT_EQ(t->frames, frames);
            EXPECT_EQ(graphic->key, "text");
            EXPECT_EQ(cache().get("text"), graphic);
            // The reference sprites hold graphics of their own, so the resized graphic is still
            // used by one sprite only.
            EXPECT_EQ(graphic->get_useCount(), 1);
            EXPECT_EQ(graphic->width, w);
            EXPECT_EQ(graphic->height, h);
            EXPECT_EQ(bitmap->get_width(), w);
            EXPECT_EQ(bitmap->get_height(), h);
            EXPECT_EQ(t->frameWidth, w);
            EXPECT_EQ(t->frameHeight, h);
            EXPECT_DOUBLE_EQ(t->get_width(), w);
            EXPECT_DOUBLE_EQ(t->get_height(), h);
            ASSERT_TRUE(t->frame && t->frame->frame && t->frame->uv);
            EXPECT_DOUBLE_EQ(t->frame->frame->width, w);
            EXPECT_DOUBLE_EQ(t->frame->frame->height, h);
            EXPECT_DOUBLE_EQ(t->frame->sourceSize->x, w);
            EXPECT_DOUBLE_EQ(t->frame->sourceSize->y, h);
            EXPECT_DOUBLE_EQ(t->frame->uv->width, 1);
            EXPECT_DOUBLE_EQ(t->frame->uv->height, 1);
            // The origin is recentred on the new size. For example, a 40 x 14 graphic gets an
            // origin of (20, 7).
            EXPECT_DOUBLE_EQ(t->origin->x, 0.5 * w);
            EXPECT_DOUBLE_EQ(t->origin->y, 0.5 * h);
            // Compares every pixel in the w x h area with the reference bitmap. Zero differences
            // means that a resize in place leaves no stale pixels behind.
            int differ = 0;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    if (bitmap->getPixel32(x, y) != fresh->graphic->bitmap->getPixel32(x, y)) ++differ;
            EXPECT_EQ(differ, 0);
            // Requires more than two opaque pixels, so the comparison cannot pass merely because
            // both bitmaps are empty.
            EXPECT_GT(opaquePixels(*bitmap), 2);
            // Destroying the reference sprite removes its graphic from the cache (see the destroy
            // test), so the references do not build up over the loop.
            fresh->destroy();
        }
        // The key stays taken.
        EXPECT_NE(OrbText::make()->graphic->key, "text");
    }
}

// A graphic another sprite also shows, or one frames were cut from by
// region, is not resized when the text's size changes: the text gets a new
// graphic of its own, and the old one keeps its size and pixels for the
// sprite that shows it.
TEST_F(Text, AGraphicInUseElsewhereIsNotResized) {
    // The graphic counts as in use elsewhere in two ways: a second sprite shows it, or an image
    // frame has been cut from it by region.
    for (const bool cutRegion : {false, true}) {
        SCOPED_TRACE(cutRegion ? "a region cut from it" : "shown by another sprite");
        cache().reset();
        auto t = OrbText::make(0.0, 0.0, 0.0, std::string("ab"));
        const auto old = t->graphic;
        const int w = old->width, h = old->height;
        // The old pixels are captured before the text changes, so the test can show later that the
        // other sprite still shows them unchanged.
        const auto pixels = old->bitmap->getVector(old->bitmap->get_rect());
        std::shared_ptr<orb::OrbSprite> other;
        std::shared_ptr<orb::graphics::frames::OrbImageFrame> region;
        if (cutRegion)
            region =
                orb::graphics::frames::OrbImageFrame::fromGraphic(old, orb::math::OrbRect::get(0, 0, 2, 2));
        else
            other = orb::OrbSprite::make(0.0, 0.0, old);
        t->set_text("a good deal wider");
        t->get_width();
        // A wider text cannot reuse a graphic that something else depends on, so the sprite must
        // now hold a different graphic.
        ASSERT_NE(t->graphic, old);
        EXPECT_GT(t->graphic->width, w);
        EXPECT_EQ(t->frameWidth, t->graphic->width);
        // With another sprite, the old graphic is still shown and must keep its size and pixels.
        // With only a region cut from it, nothing shows it any more, so it has left the cache and
        // lost its key.
        if (other) {
            // Still shown by the other sprite, as it was.
            EXPECT_EQ(other->graphic, old);
            EXPECT_EQ(old->width, w);
            EXPECT_EQ(old->height, h);
            EXPECT_EQ(old->bitmap->getVector(old->bitmap->get_rect()), pixels);
        } else {
            // Nothing shows it any more: it left the cache, as any graphic does.
            EXPECT_FALSE(old->key);
        }
        // The replacement graphic must actually contain the new text, not just have the right
        // size.
        EXPECT_GT(opaquePixels(*t->graphic->bitmap), 5);
    }
}

TEST_F(Text, AnUnchangedSizeRedrawsIntoTheSameGraphic) {
    // A fixed field width of 60 with a one-line text means "A" and "AAAA" produce the same graphic
    // size. That sends the rebuild down the same-size path.
    auto t = OrbText::make(0.0, 0.0, 60.0, std::string("A"));
    const auto g = t->graphic;
    const auto bitmap = g->bitmap;
    // The bitmap's version is captured so the test can prove the redraw changed it, which is the
    // signal the renderer uses to upload the bitmap again.
    const auto version = bitmap->version();
    const int before = opaquePixels(*bitmap);
    t->set_text("AAAA");
    t->get_width();
    EXPECT_EQ(t->graphic, g);
    EXPECT_EQ(t->graphic->bitmap, bitmap);
    EXPECT_EQ(g->key, "text");
    EXPECT_GT(bitmap->version(), version);  // the renderer uploads it again
    // Four letters instead of one should give more than three times as many opaque pixels. This
    // shows the old pixels were replaced by the new text, not left in place.
    EXPECT_GT(opaquePixels(*bitmap), 3 * before);
}

TEST_F(Text, TheSameTextCausesNoRebuildAndANewOneExactlyOne) {
    // RecordingText adds one entry per drawTextFieldTo call. With no border, each rebuild draws
    // the field once, so the constructor's rebuild leaves exactly one entry.
    auto t = RecordingText::make(0.0, 0.0, 0.0, std::string("Score"));
    ASSERT_EQ(t->copies.size(), 1u);  // the constructor's rebuild
    // Setting the text it already has does not mark the sprite, so none of the calls that normally
    // trigger a rebuild draw anything.
    t->set_text("Score");
    EXPECT_FALSE(t->_regen);
    t->get_width();
    t->drawFrame();
    EXPECT_EQ(t->copies.size(), 1u);

    t->set_text("Score 10");
    EXPECT_TRUE(t->_regen);
    EXPECT_EQ(t->copies.size(), 1u);  // setters never draw
    // Several setters in a row only mark the sprite; the following get_height performs a single
    // rebuild that takes all of them into account.
    t->set_size(12);
    t->set_color(0xFF00FF);
    t->set_alignment("right");
    EXPECT_EQ(t->copies.size(), 1u);
    t->get_height();
    EXPECT_EQ(t->copies.size(), 2u);
    EXPECT_FALSE(t->_regen);
    t->get_width();
    // With _regen cleared, these calls take the sprite's normal path and do not draw the field
    // again.
    t->updateHitbox();
    t->calcFrame(true);
    EXPECT_EQ(t->copies.size(), 2u);
}

TEST_F(Text, EveryRebuildEntryPointRebuilds) {
    struct Case {
        const char* name;
        void (*call)(OrbText&);
        bool tile;
        bool rebuilds;
    };
    // Each case names a call, the render mode chosen through useTile, and whether that call should
    // trigger the pending rebuild. calcFrame(false) rebuilds only in blit mode, and a plain read
    // of the width field never rebuilds.
    const Case cases[] = {
        {"get_width", [](OrbText& t) { t.get_width(); }, true, true},
        {"get_height", [](OrbText& t) { t.get_height(); }, true, true},
        {"updateHitbox", [](OrbText& t) { t.updateHitbox(); }, true, true},
        {"drawFrame", [](OrbText& t) { t.drawFrame(); }, true, true},
        {"calcFrame(true)", [](OrbText& t) { t.calcFrame(true); }, true, true},
        {"calcFrame tile", [](OrbText& t) { t.calcFrame(false); }, true, false},
        {"calcFrame blit", [](OrbText& t) { t.calcFrame(false); }, false, true},
        {"plain width read", [](OrbText& t) { (void)t.width; }, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        useTile(c.tile);
        auto t = RecordingText::make(0.0, 0.0, 0.0, std::string("a"));
        t->set_text("b");
        c.call(*t);
        // A rebuild adds a second copy after the constructor's; without one, the count stays at 1
        // and _regen stays set.
        EXPECT_EQ(t->copies.size(), c.rebuilds ? 2u : 1u);
        EXPECT_EQ(t->_regen, !c.rebuilds);
    }
}

TEST_F(Text, WidthAfterSetFormatIsThatOfTheNewFormat) {
    auto t = OrbText::make(0.0, 0.0, 0.0, std::string("Play"));
    const double small = t->get_width();
    t->setFormat(std::nullopt, 16);
    const double big = t->get_width();
    // Subtracting the 4 gutter pixels isolates the text's own width, which roughly doubles from
    // size 8 to size 16. The factor of 1.8 leaves room for rounding.
    EXPECT_GT(big, 1.8 * (small - 4));
    // The sprite's width is the field's width rounded up to a whole pixel. Its height is the
    // field's text height rounded up, plus 4.
    EXPECT_EQ(big, std::ceil(t->textField->get_width()));
    EXPECT_EQ(t->get_height(), std::ceil(t->textField->get_textHeight()) + 4);
    EXPECT_EQ(t->_defaultFormat->size, 16);
    EXPECT_EQ(t->textField->get_defaultTextFormat()->size, 16);
}

TEST_F(Text, SetFormatAppliesItsArgumentsAndResetsTheBorder) {
    auto t = OrbText::make(0.0, 0.0, 0.0, std::string("x"));
    t->set_borderStyle(OrbTextBorderStyle::OUTLINE);
    t->set_borderSize(3);
    t->set_borderQuality(0.5);
    // The arguments are font, size, colour (with an alpha byte), alignment, border style and
    // border colour. The earlier border size and quality are set only to show that setFormat puts
    // both back to 1.
    t->setFormat(std::string("Some Missing Font"), 10, static_cast<int>(0x80336699u), std::string("center"),
                 OrbTextBorderStyle::SHADOW, static_cast<int>(0xFF112233u));
    // An id that is no font asset is the font name itself.
    EXPECT_EQ(t->_font, "Some Missing Font");
    EXPECT_EQ(t->_defaultFormat->font, "Some Missing Font");
    EXPECT_EQ(t->_defaultFormat->size, 10);
    // The format keeps only the RGB part: 0x80336699 becomes 0x336699. The sprite's color field
    // keeps the whole value, and "center" is stored in the format as alignment 0.
    EXPECT_EQ(t->_defaultFormat->color, 0x336699);
    EXPECT_EQ(t->color, static_cast<int>(0x80336699u));
    EXPECT_EQ(t->_defaultFormat->align, 0);
    EXPECT_EQ(t->borderStyle, OrbTextBorderStyle::SHADOW);
    EXPECT_EQ(t->borderColor, static_cast<int>(0xFF112233u));
    EXPECT_DOUBLE_EQ(t->borderSize, 1);
    EXPECT_DOUBLE_EQ(t->borderQuality, 1);
    // The border colour's alpha byte is 0xFF, so _hasBorderAlpha stays false.
    EXPECT_FALSE(t->_hasBorderAlpha);
    EXPECT_TRUE(t->_regen);

    // The defaults: the default font, white, no border, a translucent border colour.
    t->setFormat();
    EXPECT_EQ(t->_font, orb::system::OrbAssets::FONT_DEFAULT);
    EXPECT_EQ(t->_defaultFormat->size, 8);
    EXPECT_EQ(t->_defaultFormat->color, 0xFFFFFF);
    EXPECT_EQ(t->_defaultFormat->align, 0);  // a null alignment keeps it
    EXPECT_EQ(t->borderStyle, OrbTextBorderStyle::NONE);
    EXPECT_EQ(t->borderColor, 0);
    EXPECT_TRUE(t->_hasBorderAlpha);
    EXPECT_TRUE(t->textField->get_embedFonts());

    // A system font, and a null one that keeps the font.
    t->setFormat(std::string("DejaVu Sans"), 8, -1, std::nullopt, std::nullopt, 0, false);
    EXPECT_FALSE(t->textField->get_embedFonts());
    EXPECT_EQ(t->_defaultFormat->font, "DejaVu Sans");
    EXPECT_EQ(t->_font, orb::system::OrbAssets::FONT_DEFAULT);  // only set_font records it
    // A null font leaves the format's font unchanged.
    t->setFormat(std::nullopt, 8, -1, std::nullopt, std::nullopt, 0, false);
    EXPECT_EQ(t->_defaultFormat->font, "DejaVu Sans");
}

TEST_F(Text, TheSameColourWithAnotherAlphaChangesNothing) {
    auto t = OrbText::make(0.0, 0.0, 0.0, std::string("x"));
    // set_color compares only the RGB part. A new alpha on the same RGB leaves the stored value,
    // its 0xFF alpha and _regen as they were. A different RGB is stored whole and marks the
    // sprite.
    t->set_color(static_cast<int>(0xFF123456u));
    EXPECT_EQ(t->color, static_cast<int>(0xFF123456u));
    // get_width clears the pending rebuild, so the _regen check after the second set_color
    // reflects that call alone.
    t->get_width();
    t->set_color(0x40123456);
    EXPECT_EQ(t->color, static_cast<int>(0xFF123456u));
    EXPECT_FALSE(t->_regen);
    t->set_color(0x40123457);
    EXPECT_EQ(t->color, 0x40123457);
    EXPECT_EQ(t->_defaultFormat->color, 0x123457);
    EXPECT_TRUE(t->_regen);
}

TEST_F(Text, TheColourTransformCarriesOnlyTheAlpha) {
    auto t = OrbText::make(0.0, 0.0, 0.0, std::string("x"));
    // The red text colour lives in the text format, not in the colour transform. Only set_alpha
    // touches the transform, so the green and blue multipliers stay at 1.
    t->set_color(0xFF0000);
    t->set_alpha(0.5);
    ASSERT_TRUE(t->colorTransform);
    EXPECT_TRUE(t->useColorTransform);
    EXPECT_DOUBLE_EQ(t->colorTransform->alphaMultiplier, 0.5);
    EXPECT_DOUBLE_EQ(t->colorTransform->greenMultiplier, 1);
    EXPECT_DOUBLE_EQ(t->colorTransform->blueMultiplier, 1);
    // An alpha of 1 switches the transform off but keeps the object, with its alpha multiplier
    // back at 1.
    t->set_alpha(1);
    EXPECT_FALSE(t->useColorTransform);
    EXPECT_DOUBLE_EQ(t->colorTransform->alphaMultiplier, 1);
}

TEST_F(Text, TheTextIsDrawnInItsColourOnePixelUpAndLeft) {
    auto t = OrbText::make(0.0, 0.0, 0.0, std::string("I"));
    // A colour of 0x00FF00 has an alpha byte of 0, and the test expects the drawn pixels to have
    // RGB exactly 0x00FF00.
    t->setFormat(std::nullopt, 8, 0x00FF00);
    t->get_width();
    const auto& b = *t->graphic->bitmap;
    // The field draws its text 2 pixels in from its edges; the sprite moves
    // every copy by (-1, -1), so nothing shows in row 0 or column 0.
    int left = b.get_width(), top = b.get_height();
    for (int y = 0; y < b.get_height(); ++y)
        for (int x = 0; x < b.get_width(); ++x) {
            const auto p = b.getPixel32(x, y);
            if (alphaOf(p) == 0) continue;
            EXPECT_EQ(p & 0xFFFFFFu, 0x00FF00u) << x << "," << y;
            left = std::min(left, x);
            top = std::min(top, y);
        }
    EXPECT_EQ(left, 1);
    // For the vertical position, the test only requires that row 0 is empty, because the glyph's
    // first ink row depends on the font.
    EXPECT_GE(top, 1);
    EXPECT_LT(top, b.get_height());
}

TEST_F(Text, ATextHeightOfZeroKeepsTheHeight) {
    // After the size-16 "Big" is replaced by an empty string, the field's text height is 0. The
    // sprite keeps the previous height instead of shrinking to the 4 pixels of gutters.
    auto t = OrbText::make(0.0, 0.0, 0.0, std::string("Big"), 16);
    const double h = t->get_height();
    t->set_text("");
    EXPECT_EQ(t->textField->get_text(), "");
    EXPECT_DOUBLE_EQ(t->get_height(), h);
    EXPECT_EQ(t->graphic->height, h);
    EXPECT_TRUE(allTransparent(*t->graphic->bitmap));
}

TEST_F(Text, FieldWidthChoosesBetweenAutoSizeAndWrapping) {
    // Without a field width, the field sizes itself to the text, so the six words stay on one
    // line.
    auto t = OrbText::make(0.0, 0.0, 0.0, std::string("one two three four five six"));
    EXPECT_EQ(t->textField->get_autoSize(), TextFieldAutoSize::LEFT);
    EXPECT_FALSE(t->textField->get_wordWrap());
    EXPECT_EQ(t->textField->get_numLines(), 1);
    const double oneLine = t->get_height();

    // A positive field width turns off auto-sizing and turns on wrapping. The graphic is 40.5
    // rounded up, which is 41 pixels.
    t->set_fieldWidth(40.5);
    EXPECT_TRUE(t->_regen);
    EXPECT_EQ(t->textField->get_autoSize(), TextFieldAutoSize::NONE);
    EXPECT_TRUE(t->textField->get_wordWrap());
    EXPECT_DOUBLE_EQ(t->get_fieldWidth(), 40.5);
    EXPECT_DOUBLE_EQ(t->get_width(), 41);
    EXPECT_EQ(t->graphic->width, 41);
    EXPECT_GT(t->textField->get_numLines(), 2);
    // oneLine includes 4 pixels of gutters, so 2 * oneLine - 4 is the height of two lines of text.
    // The wrapped field must be taller than that.
    EXPECT_GT(t->get_height(), 2 * oneLine - 4);

    // Zero, a negative width and NaN all mean no fixed width: the field goes back to auto-sizing
    // without wrapping, and the height returns to one line.
    for (double none : {0.0, -3.0, std::nan("")}) {
        t->set_fieldWidth(none);
        EXPECT_EQ(t->textField->get_autoSize(), TextFieldAutoSize::LEFT);
        EXPECT_FALSE(t->textField->get_wordWrap());
        EXPECT_DOUBLE_EQ(t->get_height(), oneLine);
    }
    t->set_autoSize(false);
    EXPECT_EQ(t->textField->get_autoSize(), TextFieldAutoSize::NONE);
    t->set_autoSize(true);
    EXPECT_EQ(t->textField->get_autoSize(), TextFieldAutoSize::LEFT);

    // get_width clears the pending rebuild, so the next two checks show that only an actual change
    // of wordWrap marks the sprite.
    t->get_width();
    t->set_wordWrap(false);  // unchanged
    EXPECT_FALSE(t->_regen);
    t->set_wordWrap(true);
    EXPECT_TRUE(t->_regen);
}

TEST_F(Text, AlignmentPlacesTheTextInAFixedWidthField) {
    struct Case {
        const char* align;
        int expectedFormat;
    };
    int lefts[3] = {};
    // Each alignment name maps to a format code: "left" to 3, "center" to 0 and "right" to 4. The
    // test then measures the leftmost opaque column in an 80-pixel field.
    const Case cases[] = {{"left", 3}, {"center", 0}, {"right", 4}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(cases[i].align);
        auto t = OrbText::make(0.0, 0.0, 80.0, std::string("ok"));
        t->set_alignment(cases[i].align);
        EXPECT_EQ(t->_defaultFormat->align, cases[i].expectedFormat);
        t->get_width();
        const auto& b = *t->graphic->bitmap;
        int left = b.get_width();
        for (int y = 0; y < b.get_height(); ++y)
            for (int x = 0; x < b.get_width(); ++x)
                if (alphaOf(b.getPixel32(x, y)) > 0) left = std::min(left, x);
        lefts[i] = left;
    }
    // Left-aligned text starts at column 1, which is the 2-pixel gutter minus the 1-pixel shift.
    // Centred text starts past column 25, and right-aligned text starts at least 25 columns
    // further right again.
    EXPECT_EQ(lefts[0], 1);
    EXPECT_GT(lefts[1], 25);
    EXPECT_GT(lefts[2], lefts[1] + 25);
}

TEST_F(Text, FieldsReadAndWrittenByNameGoThroughTheSetters) {
    // The type is registered under a dotted name with the sprite type as its parent. An instance
    // created by reflection must come out like make() with no text, with a single space in its
    // field.
    const auto* type = runtime::Type::byName("orb.text.OrbText");
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(type->super(), runtime::Type::byName("orb.OrbSprite"));
    auto made = std::dynamic_pointer_cast<OrbText>(type->createInstance());
    ASSERT_TRUE(made);
    EXPECT_EQ(made->textField->get_text(), " ");

    const auto t = OrbText::make(0.0, 0.0, 0.0, std::string("a"));
    const runtime::Dynamic d = runtime::Dynamic::instance(t);
    // Writing "text" by name goes through set_text, so the field changes and the sprite is marked
    // for rebuilding.
    runtime::Reflect::setField(d, "text", runtime::Dynamic("abc"));
    EXPECT_EQ(t->textField->get_text(), "abc");
    EXPECT_TRUE(t->_regen);
    EXPECT_EQ(runtime::Reflect::field(d, "text").toString(), "abc");

    // A value of 5 written through the setter leaves borderQuality at 1.
    runtime::Reflect::setField(d, "borderQuality", runtime::Dynamic(5.0));
    EXPECT_DOUBLE_EQ(t->borderQuality, 1);
    runtime::Reflect::setField(d, "fieldWidth", runtime::Dynamic(50.0));
    EXPECT_DOUBLE_EQ(t->get_fieldWidth(), 50);
    EXPECT_EQ(t->textField->get_autoSize(), TextFieldAutoSize::NONE);
    // The alpha byte 0x7F is not 0xFF, so the border-colour setter records that the border has an
    // alpha.
    runtime::Reflect::setField(d, "borderColor", runtime::Dynamic(0x7F000000));
    EXPECT_TRUE(t->_hasBorderAlpha);
    runtime::Reflect::setField(d, "borderSize", runtime::Dynamic(2.0));
    EXPECT_DOUBLE_EQ(t->borderSize, 2);

    // The enum value is given by its constructor name and index. Reading the field back returns an
    // enum Dynamic with the same name and index 3.
    runtime::Reflect::setField(
        d, "borderStyle", runtime::Dynamic::enumValue("orb.text.OrbTextBorderStyle", "OUTLINE_FAST", {}, 3));
    EXPECT_EQ(t->borderStyle, OrbTextBorderStyle::OUTLINE_FAST);
    const runtime::Dynamic style = runtime::Reflect::field(d, "borderStyle");
    ASSERT_EQ(style.kind(), runtime::Dynamic::Kind::Enum);
    EXPECT_EQ(style.asEnum().constructor, "OUTLINE_FAST");
    EXPECT_EQ(style.asEnum().index, 3);
}

TEST_F(Text, DestroyDropsTheFieldAndTheGraphic) {
    auto t = RecordingText::make(0.0, 0.0, 0.0, std::string("bye"));
    // The key is copied before destroy, because destroy clears the graphic pointer that holds it.
    const auto key = t->graphic->key;
    ASSERT_TRUE(key);
    t->destroy();
    EXPECT_FALSE(t->textField);
    EXPECT_FALSE(t->shadowOffset);
    EXPECT_FALSE(t->_defaultFormat);
    EXPECT_FALSE(t->_formatAdjusted);
    EXPECT_EQ(t->_font, "");
    EXPECT_FALSE(t->graphic);
    // The graphic's key is no longer in the cache.
    EXPECT_FALSE(cache().checkCache(*key));
    // From now on only the text is stored; nothing rebuilds or draws.
    t->set_text("again");
    EXPECT_EQ(t->text, "again");
    // _regen is forced on so that regenGraphic, calcFrame and draw would all rebuild if destroy
    // had not stopped them. The copy count staying at the constructor's single entry shows none of
    // them drew.
    t->_regen = true;
    t->regenGraphic();
    t->calcFrame(true);
    t->draw();
    EXPECT_EQ(t->copies.size(), 1u);
    // With the field gone, the field width reads as 0.
    EXPECT_DOUBLE_EQ(t->get_fieldWidth(), 0);
    // Format setters on a destroyed sprite are harmless.
    t->setFormat(std::string("x"), 12, 0x123456);
}

// A text input's overrides: the constructor's set_text and setFormat's
// set_size and set_color reach them.
class OverridingText : public OrbText {
    // Each override records the value it receives and then calls the base setter, so the test sees
    // which setters the constructor and setFormat actually call.
    ORB_CLASS(OverridingText, OrbText)
    std::string set_text(const std::string& value) override {
        texts.push_back(value);
        return OrbText::set_text(value);
    }
    int set_size(int value) override {
        sizes.push_back(value);
        return OrbText::set_size(value);
    }
    int set_color(int value) override {
        colors.push_back(value);
        return OrbText::set_color(value);
    }
    std::vector<std::string> texts;
    std::vector<int> sizes;
    std::vector<int> colors;
};

TEST_F(Text, OverridesTakePartInConstructionAndFormatting) {
    // The constructor passes its text through set_text exactly once and does not call set_size.
    // setFormat calls set_size and set_color once each with its arguments, and make() with no text
    // passes an empty string to set_text.
    auto t = OverridingText::make(0.0, 0.0, 0.0, std::string("name"));
    EXPECT_EQ(t->texts, (std::vector<std::string>{"name"}));
    EXPECT_TRUE(t->sizes.empty());
    t->setFormat(std::nullopt, 12, 0x00FF00);
    EXPECT_EQ(t->sizes, (std::vector<int>{12}));
    EXPECT_EQ(t->colors, (std::vector<int>{0x00FF00}));
    auto blank = OverridingText::make();
    EXPECT_EQ(blank->texts, (std::vector<std::string>{""}));
}

// A game font reached through its asset id, as the menus name theirs.
TEST_F(Text, AFontAssetIdGivesThatFontsName) {
    // The embedded font's bytes are written to a scratch folder, and a manifest maps an asset id
    // of type FONT to that file. Registering the manifest as the library "textfonts" makes ids of
    // the form "textfonts:<id>" reach the font.
    const auto bytes = runtime::Resources::get("HOSTKIT_font___ASSET__orb_fonts_nokiafc22_ttf");
    ASSERT_TRUE(bytes);
    const auto dir = orbtest::scratchDir("orb-text-font");
    std::filesystem::create_directories(dir / "fonts");
    std::ofstream(dir / "fonts" / "pixel.ttf", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes->data()), static_cast<std::streamsize>(bytes->size()));
    std::ofstream(dir / "m.json")
        << R"({"assets": [{"id": "assets/fonts/Pixel.ttf", "path": "fonts/pixel.ttf", "type": "FONT"}]})";
    hostkit::utils::Assets::registerLibrary(
        "textfonts", hostkit::utils::AssetLibrary::loadFromFile((dir / "m.json").string()));

    auto t = OrbText::make(0.0, 0.0, 0.0, std::string("x"));
    // Embedded fonts are switched off first, so the test can see set_font switch them back on when
    // it resolves an asset font.
    t->textField->set_embedFonts(false);
    // set_font returns the name read from the font file, and records it both in _font and in the
    // default format.
    EXPECT_EQ(t->set_font(std::string("textfonts:assets/fonts/Pixel.ttf")), "Nokia Cellphone FC Small");
    EXPECT_EQ(t->_font, "Nokia Cellphone FC Small");
    EXPECT_EQ(t->_defaultFormat->font, "Nokia Cellphone FC Small");
    EXPECT_TRUE(t->textField->get_embedFonts());
    // Not an asset of that kind: the id is the name.
    EXPECT_EQ(t->set_font(std::string("textfonts:assets/fonts/Missing.ttf")),
              "textfonts:assets/fonts/Missing.ttf");
    // A null font falls back to the engine's default font id.
    EXPECT_EQ(t->set_font(std::nullopt), orb::system::OrbAssets::FONT_DEFAULT);

    // The library and the scratch folder are removed so that later tests start without this font
    // asset.
    hostkit::utils::Assets::unloadLibrary("textfonts");
    std::filesystem::remove_all(dir);
}

TEST_F(Text, LoadedFramesAreNeverDrawnOver) {
    auto t = OrbText::make(0.0, 0.0, 0.0, std::string("ab"));
    const int w = t->graphic->width, h = t->graphic->height;
    // A shared graphic of exactly the text's size, loaded into the sprite.
    const auto shared = cache().add(bitmap(w, h, 0xFF336699u), false, "shared");
    const auto other = orb::OrbSprite::make(0.0, 0.0, shared);
    // Loading a graphic does not mark the text for rebuilding.
    t->loadGraphic(shared);
    EXPECT_FALSE(t->_regen);
    EXPECT_EQ(t->graphic, shared);
    // The next rebuild gives the text a graphic of its own at the same width. The shared bitmap
    // keeps its solid colour in every pixel, and the other sprite still shows it.
    t->set_text("ba");
    t->get_width();
    EXPECT_NE(t->graphic, shared);
    EXPECT_EQ(t->graphic->width, w);
    EXPECT_EQ(other->graphic, shared);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) ASSERT_EQ(shared->bitmap->getPixel32(x, y), 0xFF336699u) << x << "," << y;
    EXPECT_GT(opaquePixels(*t->graphic->bitmap), 5);
}

TEST_F(Text, ACacheResetLeavesTheTextDrawable) {
    auto t = OrbText::make(0.0, 0.0, 60.0, std::string("ab"));
    // Resetting the cache after the sprite exists must not leave the next rebuild with a disposed
    // bitmap. The rebuilt graphic must be live, drawn and registered in the cache under its key.
    cache().reset();
    t->set_text("cd");
    t->get_width();
    ASSERT_TRUE(t->graphic);
    ASSERT_TRUE(t->graphic->bitmap);
    EXPECT_FALSE(t->graphic->bitmap->isDisposed());
    EXPECT_EQ(cache().get(*t->graphic->key), t->graphic);
    EXPECT_GT(opaquePixels(*t->graphic->bitmap), 5);
}

}  // namespace
