// The bar's data under both render methods: the fill rectangle and point of
// every direction, division snapping, ranges and their errors, the bound
// callbacks, the cache keys of coloured, gradient and image bars, following a
// parent, and what destroy releases. Under the blit method the composed
// pixels of the bar's own surface are read back as well.
#include "orb/ui/OrbBar.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "orb/OrbCamera.h"
#include "orb/OrbG.h"
#include "orb/graphics/frames/OrbFrame.h"
#include "orb/graphics/frames/OrbFrameKind.h"
#include "orb/graphics/frames/OrbImageFrame.h"
#include "orb/graphics/tile/OrbDrawQuadsItem.h"
#include "orb/system/frontEnds/BitmapFrontEnd.h"
#include "runtime/Dynamic.h"
#include "runtime/Exception.h"
#include "stagekit/display/BitmapData.h"
#include "tests/orb/CameraTargets.h"
#include "tests/orb/graphics/GraphicsFixture.h"

using orb::OrbSprite;
using orb::graphics::frames::OrbFrameKind;
using orb::ui::OrbBar;
using orb::ui::OrbBarFillDirection;
using runtime::Dynamic;

namespace {

// The pixel values of the default empty and filled images, as their cache keys in the default-bar
// test show.
constexpr std::uint32_t kEmpty = 0xFF005100u;
constexpr std::uint32_t kFill = 0xFF00F400u;

// The red channel of an ARGB value.
std::uint32_t red(std::uint32_t argb) { return (argb >> 16) & 0xFF; }

struct Box {
    double x, y, w, h;
};

// bar() builds a bar at the origin with no parent, taking direction, size and range.
class Bar : public GraphicsFixture {
protected:
    static std::shared_ptr<OrbBar> bar(OrbBarFillDirection d = OrbBarFillDirection::LEFT_TO_RIGHT,
                                       int w = 100, int h = 10, double min = 0, double max = 100) {
        return OrbBar::make(0.0, 0.0, d, w, h, nullptr, "", min, max);
    }
    // Blit method: the pixel of the bar's own surface.
    static std::uint32_t pixel(OrbBar& b, int x, int y) { return b.get_pixels()->getPixel32(x, y); }

    // Both overloads compare exactly, one for each rectangle type the bar keeps.
    static void expectRect(const stagekit::geom::Rectangle& r, Box e) {
        EXPECT_EQ(r.x, e.x);
        EXPECT_EQ(r.y, e.y);
        EXPECT_EQ(r.width, e.w);
        EXPECT_EQ(r.height, e.h);
    }
    static void expectRect(const orb::math::OrbRect& r, Box e) {
        EXPECT_EQ(r.x, e.x);
        EXPECT_EQ(r.y, e.y);
        EXPECT_EQ(r.width, e.w);
        EXPECT_EQ(r.height, e.h);
    }
    // Blit method: the fill colour exactly inside the box at (px, py), the
    // empty colour everywhere else.
    static void expectComposed(OrbBar& b, double px, double py, double w, double h,
                               std::uint32_t fill = kFill, std::uint32_t empty = kEmpty) {
        // Counts every mismatching pixel and expects none. A zero-sized box expects the empty
        // colour everywhere.
        int wrong = 0;
        for (int y = 0; y < b.barHeight; ++y)
            for (int x = 0; x < b.barWidth; ++x) {
                const bool inside = x >= px && x < px + w && y >= py && y < py + h;
                if (pixel(b, x, y) != (inside ? fill : empty)) ++wrong;
            }
        EXPECT_EQ(wrong, 0);
    }
};

// Each BarBoth test runs twice: useTile(true) for the tile method and false for the blit method,
// named Tile and Blit.
class BarBoth : public Bar, public testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        Bar::SetUp();
        useTile(GetParam());
    }
    bool tile() const { return GetParam(); }
};

INSTANTIATE_TEST_SUITE_P(RenderMethod, BarBoth, testing::Values(true, false),
                         [](const testing::TestParamInfo<bool>& p) { return p.param ? "Tile" : "Blit"; });

// --- the default bar ----------------------------------------------------------

TEST_P(BarBoth, DefaultBarIsEmptyWithTheGreenImages) {
    // Under tile the images are cached under "empty: WxH:colour" and "filled: WxH:colour". graphic
    // is the empty one, and the front frames' parent is the filled one. Under blit nothing is
    // cached, there are no front frames, and the bar composes its own surface.
    auto b = OrbBar::make();
    EXPECT_EQ(b->get_value(), 0);
    EXPECT_EQ(b->get_percent(), 0);
    EXPECT_EQ(b->fillDirection, OrbBarFillDirection::LEFT_TO_RIGHT);
    EXPECT_TRUE(b->_fillHorizontal);
    EXPECT_EQ(b->barWidth, 100);
    EXPECT_EQ(b->barHeight, 10);
    EXPECT_EQ(b->min, 0);
    EXPECT_EQ(b->max, 100);
    EXPECT_EQ(b->range, 100);
    EXPECT_EQ(b->pct, 1);
    EXPECT_EQ(b->pxPerPercent, 1);
    EXPECT_EQ(b->numDivisions, 100);
    EXPECT_TRUE(b->fixedPosition);
    EXPECT_FALSE(b->killOnEmpty);
    EXPECT_TRUE(b->parent.isNull());
    EXPECT_EQ(b->parentVariable, "");
    EXPECT_EQ(b->get_width(), 100);
    EXPECT_EQ(b->get_height(), 10);
    if (tile()) {
        auto empty = cache().get("empty: 100x10:0xFF005100");
        auto filled = cache().get("filled: 100x10:0xFF00F400");
        ASSERT_TRUE(empty);
        ASSERT_TRUE(filled);
        EXPECT_EQ(b->graphic, empty);
        ASSERT_TRUE(b->get_frontFrames());
        EXPECT_EQ(b->get_frontFrames()->get_parent(), filled);
        EXPECT_EQ(empty->bitmap->getPixel32(50, 5), kEmpty);
        EXPECT_EQ(filled->bitmap->getPixel32(50, 5), kFill);
        EXPECT_EQ(b->_emptyBar, nullptr);
        EXPECT_FALSE(b->_zeroOffset);
        ASSERT_TRUE(b->_filledOrbRect);
    } else {
        EXPECT_EQ(cache().get("empty: 100x10:0xFF005100"), nullptr);
        EXPECT_EQ(b->get_frontFrames(), nullptr);
        EXPECT_EQ(b->_filledOrbRect, nullptr);
        expectComposed(*b, 0, 0, 0, 0);  // the empty image only
    }
}

// Range 30 - (-10) = 40 gives pct 0.4. A vertical fill uses the height, so pxPerPercent is 60 /
// 100 = 0.6. Value 0 is 10 above the minimum, 10 / 40 = 25 %.
TEST_P(BarBoth, ConstructorArgumentsAreKept) {
    auto record = Dynamic::record({{"hp", 7}});
    auto b =
        OrbBar::make(3.0, 4.0, OrbBarFillDirection::VERTICAL_INSIDE_OUT, 20, 60, record, "hp", -10.0, 30.0);
    EXPECT_EQ(b->x, 3);
    EXPECT_EQ(b->y, 4);
    EXPECT_EQ(b->barWidth, 20);
    EXPECT_EQ(b->barHeight, 60);
    EXPECT_FALSE(b->_fillHorizontal);
    EXPECT_EQ(b->parent, record);
    EXPECT_EQ(b->parentVariable, "hp");
    EXPECT_EQ(b->range, 40);
    EXPECT_EQ(b->pct, 0.4);
    EXPECT_EQ(b->pxPerPercent, 0.6);  // the height along a vertical fill
    EXPECT_EQ(b->get_value(), 0);     // 0 is inside [-10, 30]
    EXPECT_EQ(b->get_percent(), 25);
    // Without a parent the variable name is not taken.
    EXPECT_EQ(
        OrbBar::make(0.0, 0.0, OrbBarFillDirection::LEFT_TO_RIGHT, 100, 10, nullptr, "hp")->parentVariable,
        "");
}

// --- fill rectangles and points -------------------------------------------------

struct FillCase {
    OrbBarFillDirection direction;
    int w, h;
    double value;
    Box rect;
    double px, py;
};

// Each row gives the fill rectangle, the part of the filled image shown, and the point it is drawn
// at. Inside-out centres the fill: (100 - 45) / 2 = 27.5 becomes 27. Outside-in shows the left 100
// - 30 = 70 pixels drawn (100 - 70) / 2 = 15 pixels in. On a 50-pixel height 30 % is 15 pixels, so
// bottom-to-top starts at 35 and vertical inside-out at 17.
const FillCase kFills[] = {
    {OrbBarFillDirection::LEFT_TO_RIGHT, 100, 10, 50, {0, 0, 50, 10}, 0, 0},
    {OrbBarFillDirection::LEFT_TO_RIGHT, 100, 10, 30, {0, 0, 30, 10}, 0, 0},
    {OrbBarFillDirection::RIGHT_TO_LEFT, 100, 10, 30, {70, 0, 30, 10}, 70, 0},
    {OrbBarFillDirection::HORIZONTAL_INSIDE_OUT, 100, 10, 30, {35, 0, 30, 10}, 35, 0},
    {OrbBarFillDirection::HORIZONTAL_INSIDE_OUT, 100, 10, 45, {27, 0, 45, 10}, 27, 0},
    {OrbBarFillDirection::HORIZONTAL_OUTSIDE_IN, 100, 10, 30, {0, 0, 70, 10}, 15, 0},
    {OrbBarFillDirection::HORIZONTAL_OUTSIDE_IN, 100, 10, 45, {0, 0, 55, 10}, 22, 0},
    {OrbBarFillDirection::TOP_TO_BOTTOM, 20, 50, 30, {0, 0, 20, 15}, 0, 0},
    {OrbBarFillDirection::BOTTOM_TO_TOP, 20, 50, 30, {0, 35, 20, 15}, 0, 35},
    {OrbBarFillDirection::VERTICAL_INSIDE_OUT, 20, 50, 30, {0, 17, 20, 15}, 0, 17},
    {OrbBarFillDirection::VERTICAL_OUTSIDE_IN, 20, 50, 30, {0, 0, 20, 35}, 0, 7},
    {OrbBarFillDirection::LEFT_TO_RIGHT, 100, 10, 100, {0, 0, 100, 10}, 0, 0},
    {OrbBarFillDirection::BOTTOM_TO_TOP, 20, 50, 100, {0, 0, 20, 50}, 0, 0},
};

TEST_P(BarBoth, FillRectangleAndPointOfEveryDirection) {
    for (const auto& c : kFills) {
        SCOPED_TRACE(testing::Message() << orbBarFillDirectionName(c.direction) << " value " << c.value);
        auto b = bar(c.direction, c.w, c.h);
        // set_value returns its argument, and with the 0..100 range the percent equals the value.
        EXPECT_EQ(b->set_value(c.value), c.value);
        EXPECT_EQ(b->get_percent(), c.value);
        expectRect(*b->_filledBarRect, c.rect);
        EXPECT_EQ(b->_filledBarPoint->x, c.px);
        EXPECT_EQ(b->_filledBarPoint->y, c.py);
        if (tile()) {
            // The clip rectangle is the fill rectangle; the clipped frame
            // shows that part of the filled image at the rectangle's place.
            expectRect(*b->_filledOrbRect, c.rect);
            ASSERT_TRUE(b->_frontFrame);
            EXPECT_EQ(b->_frontFrame->type, OrbFrameKind::REGULAR);
            expectRect(*b->_frontFrame->frame, c.rect);
            EXPECT_EQ(b->_frontFrame->offset->x, c.rect.x);
            EXPECT_EQ(b->_frontFrame->offset->y, c.rect.y);
        } else {
            expectComposed(*b, c.px, c.py, c.rect.w, c.rect.h);
        }
    }
}

// At 100 % outside-in has a zero-length fill, shown under tile as an EMPTY frame kind. At 0 %
// there is no fill either.
TEST_P(BarBoth, OutsideInShowsNoFillAtEitherBound) {
    for (auto d : {OrbBarFillDirection::HORIZONTAL_OUTSIDE_IN, OrbBarFillDirection::VERTICAL_OUTSIDE_IN}) {
        SCOPED_TRACE(orbBarFillDirectionName(d));
        auto b = bar(d, 40, 40);
        b->set_value(100);
        if (tile()) {
            ASSERT_TRUE(b->_frontFrame);
            EXPECT_EQ(b->_frontFrame->type, OrbFrameKind::EMPTY);
        } else {
            expectComposed(*b, 0, 0, 0, 0);
        }
        b->set_value(0);
        EXPECT_EQ(b->get_percent(), 0);
        if (!tile()) expectComposed(*b, 0, 0, 0, 0);
    }
}

// set_fillDirection redraws nothing. The old right-to-left rectangle stays until set_value
// recomputes it from the corner of the new direction.
TEST_P(BarBoth, ChangingTheDirectionStartsTheFillFromTheCornerAgain) {
    auto b = bar(OrbBarFillDirection::RIGHT_TO_LEFT);
    b->set_value(30);
    EXPECT_EQ(b->set_fillDirection(OrbBarFillDirection::LEFT_TO_RIGHT), OrbBarFillDirection::LEFT_TO_RIGHT);
    // The new direction waits for the next value change.
    expectRect(*b->_filledBarRect, {70, 0, 30, 10});
    b->set_value(50);
    expectRect(*b->_filledBarRect, {0, 0, 50, 10});
    EXPECT_EQ(b->_filledBarPoint->x, 0);
    if (tile())
        expectRect(*b->_frontFrame->frame, {0, 0, 50, 10});
    else
        expectComposed(*b, 0, 0, 50, 10);

    // From a vertical direction to a horizontal one: pxPerPercent follows at
    // the next range change only.
    auto v = bar(OrbBarFillDirection::BOTTOM_TO_TOP, 20, 50);
    v->set_value(40);
    // pxPerPercent keeps the vertical 50 / 100 = 0.5. Even so, 50 % inside-out covers half of the
    // 20-pixel width, centred at x 5. setRange then recomputes pxPerPercent from the width: 20 /
    // 100 = 0.2.
    v->set_fillDirection(OrbBarFillDirection::HORIZONTAL_INSIDE_OUT);
    EXPECT_EQ(v->pxPerPercent, 0.5);
    v->set_value(50);
    expectRect(*v->_filledBarRect, {5, 0, 10, 50});
    EXPECT_EQ(v->_filledBarPoint->y, 0);
    v->setRange(0, 100);
    EXPECT_EQ(v->pxPerPercent, 0.2);
}

// --- divisions ------------------------------------------------------------------

struct DivisionCase {
    int divisions;
    double min, max, value;
    double width, percent;
};

TEST_P(BarBoth, FillLengthSnapsDownToWholeDivisions) {
    const DivisionCase cases[] = {
        {100, 0, 100, 50, 50, 50},   {10, 0, 100, 55, 50, 55},  {7, 0, 3, 2, 57, 66},
        {100, 0, 100, 0.5, 0, 0},    {100, 0, 100, 29, 29, 29}, {100, 0, 100, 57, 57, 57},
        {3, 0, 100, 99, 67, 99},     {4, -50, 50, 0, 50, 50},   {100, 0, 1, 0.25, 25, 25},
        {10, 0, 100, 100, 100, 100}, {1, 0, 100, 99.9, 0, 99},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.divisions << " divisions, " << c.value << " of " << c.min << ".." << c.max);
        auto b = bar(OrbBarFillDirection::LEFT_TO_RIGHT, 100, 10, c.min, c.max);
        // numDivisions is a plain field and takes effect at the next set_value.
        b->numDivisions = c.divisions;
        b->set_value(c.value);
        EXPECT_EQ(b->_filledBarRect->width, c.width);
        EXPECT_EQ(b->_filledBarRect->height, 10);
        EXPECT_EQ(b->get_percent(), c.percent);
        if (!tile()) expectComposed(*b, 0, 0, c.width, 10);
    }
}

// Under tile, value changes only re-clip the same front frame and clip rectangle and add no cache
// entries. The loop ends at 100, so the frame is the full width.
TEST_F(Bar, ValueChangesReuseTheFrontFrameAndMakeNoImages) {
    auto b = bar(OrbBarFillDirection::HORIZONTAL_INSIDE_OUT);
    b->set_value(10);
    const auto front = b->_frontFrame;
    const auto clip = b->_filledOrbRect;
    const auto entries = cache()._cache->size();
    for (int v = 11; v <= 100; ++v) b->set_value(v);
    EXPECT_EQ(b->_frontFrame, front);
    EXPECT_EQ(b->_filledOrbRect, clip);
    EXPECT_EQ(cache()._cache->size(), entries);
    expectRect(*front->frame, {0, 0, 100, 10});
}

// At 0.5 % the frame keeps its earlier full width. With 10 divisions, 5 % is at least one percent,
// so the clip is redone, but it snaps to no whole tenth and the frame becomes EMPTY.
TEST_F(Bar, BelowOnePercentNothingIsClippedOrDrawnOverTheEmptyImage) {
    auto b = bar();
    b->set_value(0.5);
    EXPECT_EQ(b->get_percent(), 0);
    EXPECT_EQ(b->_filledBarRect->width, 0);
    // The clip is not redone below one percent; the draw skips the fill.
    ASSERT_TRUE(b->_frontFrame);
    EXPECT_EQ(b->_frontFrame->frame->width, 100);
    b->numDivisions = 10;
    b->set_value(5);  // 5 %, but no whole tenth: an empty clip
    EXPECT_EQ(b->_frontFrame->type, OrbFrameKind::EMPTY);
}

// Tile method: the empty image and then the clipped fill are queued on the
// camera's draw stack, the centred fill moved to its centred place.
TEST_F(Bar, TileDrawQueuesTheEmptyImageAndThenTheFill) {
    using orb::graphics::tile::OrbDrawQuadsItem;
    // The default cameras are saved and restored at the end, so the bar draws only into this 200 x
    // 100 camera and the cameras of other tests are left as they were.
    const auto savedCameras = orb::OrbCamera::_defaultCameras;
    auto camera = orb::OrbCamera::make(0, 0, 200, 100, 1.0);
    orb::OrbCamera::_defaultCameras = std::make_shared<orb::OrbCameraList>(orb::OrbCameraList{camera});
    auto b = OrbBar::make(20.0, 30.0, OrbBarFillDirection::HORIZONTAL_OUTSIDE_IN);
    b->set_value(30);
    // Collects the quad items on the camera's draw stack, skipping items that hold no quads.
    auto quads = [&] {
        std::vector<OrbDrawQuadsItem*> out;
        for (auto* i = orb::testing::tileTarget(*camera)._headOfDrawStack; i; i = i->next)
            if (auto* q = dynamic_cast<OrbDrawQuadsItem*>(i); q && q->numQuads() > 0) out.push_back(q);
        return out;
    };
    camera->clearDrawStack();
    b->draw();
    auto items = quads();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0]->graphics, cache().get("empty: 100x10:0xFF005100"));
    // transforms[4] and [5] carry each quad's place: the empty image at the bar's (20, 30), the
    // fill at 20 + 15 = 35.
    EXPECT_EQ(items[0]->transforms[4], 20);
    EXPECT_EQ(items[0]->transforms[5], 30);
    EXPECT_EQ(items[1]->graphics, cache().get("filled: 100x10:0xFF00F400"));
    ASSERT_EQ(items[1]->numQuads(), 1);
    EXPECT_EQ(items[1]->rects, (std::vector<double>{0, 0, 70, 10}));  // the left 70 pixels...
    EXPECT_EQ(items[1]->transforms[4], 35);                           // ...shown 15 pixels in
    EXPECT_EQ(items[1]->transforms[5], 30);

    // Below one percent, and with no front frame, only the empty image.
    b->set_value(0.5);
    camera->clearDrawStack();
    b->draw();
    EXPECT_EQ(quads().size(), 1u);
    b->set_value(50);
    b->set_frontFrames(nullptr);
    camera->clearDrawStack();
    b->draw();
    EXPECT_EQ(quads().size(), 1u);

    b->destroy();
    camera->clearDrawStack();
    camera->destroy();
    orb::OrbCamera::_defaultCameras = savedCameras;
}

// --- ranges and values ----------------------------------------------------------

TEST_P(BarBoth, RangeErrorsLeaveTheBarUnchanged) {
    // Equal or inverted bounds, and NaN or infinite ones, all throw. min, max, range and the value
    // 40 stay as they were after each.
    auto b = bar();
    b->set_value(40);
    const struct {
        double min, max;
        const char* text;
    } cases[] = {
        {5, 5, "OrbBar: max cannot be less than or equal to min"},
        {6, 5, "OrbBar: max cannot be less than or equal to min"},
        {std::nan(""), 5, "OrbBar: min and max must be finite numbers"},
        {0, std::numeric_limits<double>::infinity(), "OrbBar: min and max must be finite numbers"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            b->setRange(c.min, c.max);
            ADD_FAILURE() << "no error for " << c.min << ".." << c.max;
        } catch (const runtime::Exception& e) {
            EXPECT_EQ(e.text(), c.text);
        }
        EXPECT_EQ(b->min, 0);
        EXPECT_EQ(b->max, 100);
        EXPECT_EQ(b->range, 100);
        EXPECT_EQ(b->get_value(), 40);
    }
    // The constructor raises the same error, after the images were made.
    try {
        OrbBar::make(0.0, 0.0, OrbBarFillDirection::LEFT_TO_RIGHT, 100, 10, nullptr, "", 10.0, 10.0);
        ADD_FAILURE() << "no error for an empty range";
    } catch (const runtime::Exception& e) {
        EXPECT_EQ(e.text(), std::string("OrbBar: max cannot be less than or equal to min"));
    }
    if (tile()) {
        EXPECT_TRUE(cache().get("empty: 100x10:0xFF005100"));
    }
}

// 80 is clamped to the new top 50 and fires filledCallback once. pct becomes 50 / 100 and
// pxPerPercent stays 100 / 100. Raising the range to 60..200 lifts the value to 60, 0 %.
TEST_P(BarBoth, SetRangeReclampsTheValue) {
    auto b = bar();
    int filled = 0;
    b->filledCallback = [&] { ++filled; };
    b->set_value(80);
    b->setRange(0, 50);
    EXPECT_EQ(b->get_value(), 50);
    EXPECT_EQ(filled, 1);
    EXPECT_EQ(b->pct, 0.5);
    EXPECT_EQ(b->pxPerPercent, 1);
    b->setRange(60, 200);
    EXPECT_EQ(b->get_value(), 60);
    EXPECT_EQ(b->get_percent(), 0);
    // NaN becomes the minimum, at a set as at a range change.
    EXPECT_TRUE(std::isnan(b->set_value(std::nan(""))));
    EXPECT_EQ(b->get_value(), 60);
    b->value = std::nan("");
    b->setRange(10, 20);
    EXPECT_EQ(b->get_value(), 10);
}

// Callbacks fire on every set at or past a bound, not only on a change, so setting 100 twice
// counts two fills. With killOnEmpty an empty set also kills the bar, clearing alive and exists.
TEST_P(BarBoth, CallbacksRunOnEverySetAtABound) {
    auto b = bar();
    int empty = 0, filled = 0;
    b->emptyCallback = [&] { ++empty; };
    b->filledCallback = [&] { ++filled; };
    EXPECT_EQ(b->set_value(150), 150);  // the argument, not the stored value
    EXPECT_EQ(b->get_value(), 100);
    EXPECT_EQ(b->get_percent(), 100);
    EXPECT_EQ(filled, 1);
    b->set_value(100);
    EXPECT_EQ(filled, 2);
    b->set_value(50);
    EXPECT_EQ(empty, 0);
    EXPECT_EQ(filled, 2);
    EXPECT_EQ(b->set_value(-5), -5);
    EXPECT_EQ(b->get_value(), 0);
    EXPECT_EQ(empty, 1);
    b->set_value(0);
    EXPECT_EQ(empty, 2);
    EXPECT_TRUE(b->alive);  // without killOnEmpty

    b->killOnEmpty = true;
    b->set_value(30);
    EXPECT_TRUE(b->alive);
    b->set_value(-1);
    EXPECT_FALSE(b->alive);
    EXPECT_FALSE(b->exists);
    EXPECT_EQ(empty, 3);
}

// The bar is destroyed from inside its own set_value. The call still returns its argument, the
// fill rectangle and graphic are gone, and a later draw does nothing.
TEST_P(BarBoth, ACallbackMayDestroyItsBar) {
    auto b = bar();
    b->emptyCallback = [raw = b.get()] { raw->destroy(); };
    b->set_value(20);
    EXPECT_EQ(b->set_value(0), 0);
    EXPECT_FALSE(b->_filledBarRect);
    EXPECT_EQ(b->graphic, nullptr);
    b->draw();  // nothing left to draw, and no fault
}

TEST_F(Bar, ToStringListsTheRangeAndValue) {
    // pct 50 / 100 = 0.5, and px/% is the 200-pixel width over 100.
    auto b = bar(OrbBarFillDirection::LEFT_TO_RIGHT, 200, 10, 0, 50);
    b->set_value(20);
    EXPECT_EQ(b->toString(), "(min: 0 | max: 50 | range: 50 | %: 0.5 | px/%: 2 | value: 20)");
}

// --- images and cache keys --------------------------------------------------------

TEST_F(Bar, BarsOfOneLookShareTheirCachedImages) {
    // Two bars of the same look share both cache entries, each counted twice. A bordered filled
    // bar adds ",border: colour" to both keys. Once the last user of the default look is
    // destroyed, its entries leave the cache.
    auto a = bar();
    auto b = bar();
    EXPECT_EQ(a->graphic, b->graphic);
    EXPECT_EQ(a->get_frontFrames(), b->get_frontFrames());
    EXPECT_EQ(a->graphic->get_useCount(), 2);
    EXPECT_EQ(a->get_frontFrames()->get_parent()->get_useCount(), 2);

    a->createFilledBar(static_cast<int>(0xFF112233u), static_cast<int>(0xFFAABBCCu), true,
                       static_cast<int>(0xFF445566u));
    auto empty = cache().get("empty: 100x10:0xFF112233,border: 0xFF445566");
    auto filled = cache().get("filled: 100x10:0xFFAABBCC,border: 0xFF445566");
    ASSERT_TRUE(empty);
    ASSERT_TRUE(filled);
    EXPECT_EQ(a->graphic, empty);
    EXPECT_EQ(a->get_frontFrames()->get_parent(), filled);
    // The one-pixel border around the colour.
    EXPECT_EQ(empty->bitmap->getPixel32(0, 0), 0xFF445566u);
    EXPECT_EQ(empty->bitmap->getPixel32(99, 9), 0xFF445566u);
    EXPECT_EQ(empty->bitmap->getPixel32(1, 1), 0xFF112233u);
    EXPECT_EQ(empty->bitmap->getPixel32(98, 8), 0xFF112233u);
    EXPECT_EQ(filled->bitmap->getPixel32(50, 0), 0xFF445566u);
    EXPECT_EQ(filled->bitmap->getPixel32(50, 5), 0xFFAABBCCu);
    // The default look is still held by the other bar.
    EXPECT_EQ(b->graphic->get_useCount(), 1);
    EXPECT_EQ(b->get_frontFrames()->get_parent()->get_useCount(), 1);

    b->destroy();
    EXPECT_EQ(cache().get("empty: 100x10:0xFF005100"), nullptr);
    EXPECT_EQ(cache().get("filled: 100x10:0xFF00F400"), nullptr);
}

// A gradient key lists each colour followed by a comma, then the chunk size and rotation. The same
// colours for the empty and the filled side give one image used twice.
TEST_F(Bar, GradientKeysAndSharedGradientImages) {
    const std::vector<int> bw = {static_cast<int>(0xFF000000u), static_cast<int>(0xFFFFFFFFu)};
    auto b = bar();
    b->createGradientBar(bw, bw);
    const std::string key = "Gradient:100x10,colors:[0xFF000000,0xFFFFFFFF,],chunkSize: 1,rotation: 180";
    auto g = cache().get(key);
    ASSERT_TRUE(g);
    EXPECT_EQ(b->graphic, g);
    EXPECT_EQ(b->get_frontFrames()->get_parent(), g);  // one image for both
    EXPECT_EQ(g->get_useCount(), 2);
    // Rotated by 180 degrees the gradient runs from right to left.
    EXPECT_GE(red(g->bitmap->getPixel32(0, 5)), 0xF0u);
    EXPECT_LE(red(g->bitmap->getPixel32(99, 5)), 0x10u);

    // Only the filled side changes, so the plain gradient drops to one user. At rotation 90 the
    // gradient runs from black at the top to white at the bottom, inside the one-pixel border.
    b->createGradientFilledBar(bw, 2, 90, true);
    auto bordered = cache().get(
        "Gradient:100x10,colors:[0xFF000000,0xFFFFFFFF,],chunkSize: 2,rotation: 90,border: 0xFFFFFFFF");
    ASSERT_TRUE(bordered);
    EXPECT_EQ(b->get_frontFrames()->get_parent(), bordered);
    EXPECT_EQ(g->get_useCount(), 1);
    // A white border, and the gradient from black at the top inside it.
    EXPECT_EQ(bordered->bitmap->getPixel32(0, 0), 0xFFFFFFFFu);
    EXPECT_LT(red(bordered->bitmap->getPixel32(50, 1)), 0x40u);
    EXPECT_GT(red(bordered->bitmap->getPixel32(50, 8)), 0xC0u);
    EXPECT_EQ(bordered->bitmap->getPixel32(50, 9), 0xFFFFFFFFu);

    b->createGradientEmptyBar({static_cast<int>(0x80FF0000u)}, 1, 0);
    EXPECT_TRUE(cache().get("Gradient:100x10,colors:[0x80FF0000,],chunkSize: 1,rotation: 0"));
}

// Chunk size 0 throws, and both images and the 50 % fill stay as they were.
TEST_P(BarBoth, ABadChunkSizeIsRefusedAndTheImageStays) {
    auto b = bar();
    b->set_value(50);
    EXPECT_THROW(b->createGradientBar({1, 2}, {3, 4}, 0), runtime::Exception);
    if (tile()) {
        EXPECT_EQ(b->graphic, cache().get("empty: 100x10:0xFF005100"));
        EXPECT_EQ(b->get_frontFrames()->get_parent(), cache().get("filled: 100x10:0xFF00F400"));
    } else {
        expectComposed(*b, 0, 0, 50, 10);
    }
}

// Replacing both images re-clips or recomposes at the current 40 %.
TEST_P(BarBoth, ReplacingAnImageKeepsTheValueShown) {
    auto b = bar();
    b->set_value(40);
    b->createColoredFilledBar(static_cast<int>(0xFFFF0000u));
    b->createColoredEmptyBar(static_cast<int>(0xFF0000FFu));
    if (tile()) {
        ASSERT_TRUE(b->_frontFrame);
        expectRect(*b->_frontFrame->frame, {0, 0, 40, 10});
        EXPECT_EQ(b->_frontFrame->get_parent(), cache().get("filled: 100x10:0xFFFF0000"));
        EXPECT_EQ(b->graphic, cache().get("empty: 100x10:0xFF0000FF"));
    } else {
        expectComposed(*b, 0, 0, 40, 10, 0xFFFF0000u, 0xFF0000FFu);
    }
}

// Under tile the bar keeps barWidth 100 but reports the image's width 60, and the 50 % clip is cut
// to the image's size. Under blit the bar takes a copy of the image, its size and pxPerPercent 60
// / 100, so 50 % is 30 px.
TEST_P(BarBoth, ImageBars) {
    auto emptyImage = bitmap(60, 8, 0xFF202020u);
    auto fillImage = bitmap(60, 8, 0xFFC0C000u);
    auto b = bar();
    b->set_value(50);
    b->createImageBar(emptyImage, fillImage);
    if (tile()) {
        EXPECT_EQ(b->graphic->bitmap, emptyImage);
        EXPECT_EQ(b->get_frontFrames()->get_parent()->bitmap, fillImage);
        EXPECT_EQ(b->barWidth, 100);  // the bar size stays
        EXPECT_EQ(b->get_width(), 60);
        expectRect(*b->_frontFrame->frame, {0, 0, 50, 8});  // clipped to the image
    } else {
        // The bar takes the empty image's size and its own surface follows.
        EXPECT_EQ(b->barWidth, 60);
        EXPECT_EQ(b->barHeight, 8);
        EXPECT_EQ(b->get_pixels()->get_width(), 60);
        EXPECT_NE(b->_emptyBar, emptyImage);  // a copy
        EXPECT_EQ(b->pxPerPercent, 0.6);
        expectComposed(*b, 0, 0, 30, 8, 0xFFC0C000u, 0xFF202020u);
    }

    // No source, or one that cannot be found: the background colours.
    auto c = bar();
    c->createImageBar(nullptr, "no/such/image.png");
    if (tile()) {
        EXPECT_EQ(c->graphic, cache().get("empty: 100x10:0xFF000000"));
        EXPECT_EQ(c->get_frontFrames()->get_parent(), cache().get("filled: 100x10:0xFF00FF00"));
    } else {
        c->set_value(25);
        expectComposed(*c, 0, 0, 25, 10, 0xFF00FF00u, 0xFF000000u);
    }
}

// Under tile the given frames are clipped directly and the graphic gains no extra user. Setting
// null clears them, and later value changes clip nothing. Under blit the frames' pixels are copied
// into the filled image instead.
TEST_P(BarBoth, FrontFramesByMethod) {
    auto b = bar();
    b->set_value(50);
    auto red = orb::graphics::OrbGraphic::createGraphic(bitmap(100, 10, 0xFFFF0000u), std::string("red"));
    auto frames = red->get_imageFrame();
    EXPECT_EQ(b->set_frontFrames(frames), frames);
    if (tile()) {
        EXPECT_EQ(b->get_frontFrames(), frames);
        expectRect(*b->_frontFrame->frame, {0, 0, 50, 10});
        EXPECT_EQ(red->get_useCount(), 1);
        b->set_frontFrames(nullptr);
        EXPECT_EQ(b->_frontFrame, nullptr);
        EXPECT_EQ(b->get_frontFrames(), nullptr);
        b->set_value(70);  // no front frame: nothing to clip
        EXPECT_EQ(b->_frontFrame, nullptr);
    } else {
        // The frame's pixels become the filled image.
        EXPECT_EQ(b->get_frontFrames(), nullptr);
        expectComposed(*b, 0, 0, 50, 10, 0xFFFF0000u);
    }
}

// set_pixels returns its argument in both methods, but only the blit method takes the pixels as
// the bar's graphic.
TEST_P(BarBoth, AssigningPixels) {
    auto b = bar();
    auto before = b->graphic;
    auto other = bitmap(100, 10, 0xFF123456u);
    EXPECT_EQ(b->set_pixels(other), other);
    if (tile()) {
        EXPECT_EQ(b->graphic, before);  // ignored
    } else {
        EXPECT_EQ(b->get_pixels(), other);
        EXPECT_NE(b->graphic, before);
    }
}

// --- parent ------------------------------------------------------------------------

TEST_P(BarBoth, ValueFollowsTheParentProperty) {
    // The value follows the parent property at update, not at construction. 150 clamps to 100,
    // which never equals the property, so every update applies it again and calls filledCallback.
    // A null or missing property reads as 0, overriding set_value(60). With fixedPosition cleared
    // the bar sits at the parent's x, y plus the offset: 10 + 5 and 20 - 6.
    auto record = Dynamic::record({{"hp", 40}, {"x", 10}, {"y", 20}});
    auto b = OrbBar::make(0.0, 0.0, OrbBarFillDirection::LEFT_TO_RIGHT, 100, 10, record, "hp");
    int filled = 0;
    b->filledCallback = [&] { ++filled; };
    EXPECT_EQ(b->get_value(), 0);
    b->update(0);
    EXPECT_EQ(b->get_value(), 40);
    EXPECT_EQ(b->_filledBarRect->width, 40);
    // Outside the range the clamped value never equals the property: it is
    // applied again, with its callback, on every update.
    record.asRecord().set("hp", 150);
    b->update(0);
    b->update(0);
    EXPECT_EQ(b->get_value(), 100);
    EXPECT_EQ(filled, 2);
    // A missing or null property counts as 0.
    record.asRecord().set("hp", nullptr);
    b->update(0);
    EXPECT_EQ(b->get_value(), 0);
    b->parentVariable = "missing";
    b->set_value(60);
    b->update(0);
    EXPECT_EQ(b->get_value(), 0);
    // The position stays until fixedPosition is cleared.
    EXPECT_EQ(b->x, 0);
    b->fixedPosition = false;
    b->positionOffset = orb::math::OrbPoint::get(5, -6);
    b->update(0);
    EXPECT_EQ(b->x, 15);
    EXPECT_EQ(b->y, 14);
}

// A sprite given through Dynamic::instance works as a parent: alpha 0.25 in the 0..1 range fills
// 25 px, and the bar takes the sprite's position.
TEST_F(Bar, AnEngineObjectAsParent) {
    auto sprite = OrbSprite::make(30.0, 40.0);
    auto b = OrbBar::make(0.0, 0.0, OrbBarFillDirection::LEFT_TO_RIGHT, 100, 10, Dynamic::instance(sprite),
                          "alpha", 0.0, 1.0);
    b->fixedPosition = false;  // without an offset the bar sits on the parent
    sprite->set_alpha(0.25);
    b->update(0);
    EXPECT_EQ(b->get_value(), 0.25);
    EXPECT_EQ(b->_filledBarRect->width, 25);
    EXPECT_EQ(b->x, 30);
    EXPECT_EQ(b->y, 40);
}

// --- destroy -------------------------------------------------------------------------

TEST_P(BarBoth, DestroyReleasesEverything) {
    // destroy clears the parent, callbacks, offset, frames, rectangles and graphic. Under blit it
    // also disposes the bar's own empty surface. update and draw afterwards find nothing to read
    // or draw.
    auto record = Dynamic::record({{"hp", 40}});
    auto b = OrbBar::make(0.0, 0.0, OrbBarFillDirection::LEFT_TO_RIGHT, 100, 10, record, "hp");
    b->emptyCallback = [] {};
    b->filledCallback = [] {};
    b->positionOffset = orb::math::OrbPoint::get(1, 1);
    auto emptyBar = b->_emptyBar;
    b->destroy();
    EXPECT_TRUE(b->parent.isNull());
    EXPECT_FALSE(b->emptyCallback);
    EXPECT_FALSE(b->filledCallback);
    EXPECT_EQ(b->positionOffset, nullptr);
    EXPECT_EQ(b->_frontFrame, nullptr);
    EXPECT_EQ(b->get_frontFrames(), nullptr);
    EXPECT_EQ(b->_filledOrbRect, nullptr);
    EXPECT_EQ(b->_emptyBar, nullptr);
    EXPECT_EQ(b->_filledBar, nullptr);
    EXPECT_FALSE(b->_filledBarRect);
    EXPECT_FALSE(b->_filledBarPoint);
    EXPECT_FALSE(b->_emptyBarRect);
    EXPECT_FALSE(b->_zeroOffset);
    EXPECT_EQ(b->graphic, nullptr);
    if (!tile()) {
        ASSERT_TRUE(emptyBar);
        EXPECT_TRUE(emptyBar->isDisposed());
    }
    b->update(0);  // no parent left to read
    b->draw();
}

}  // namespace
