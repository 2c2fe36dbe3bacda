/*
 * Exercises BitmapData through its public calls: construction and setSize, single-pixel reads and
 * writes, rectangle fills, copies with clipping, merging and alpha masks, and draws of other
 * bitmaps and of Shapes under matrices, colour transforms, clips and blend modes. Pixels come back
 * through getPixel32 as ARGB words. Colour channels may drift by one because of premultiplied
 * storage, which expectArgb allows for, while alpha must match exactly. Several tests also watch
 * version(), which must rise on each pixel change but not on reads or lock/unlock. data() is
 * watched too, because its address shows whether setSize reused storage.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "stagekit/display/BitmapData.h"
#include "stagekit/display/Shape.h"

using namespace stagekit::display;
using stagekit::geom::ColorTransform;
using stagekit::geom::Matrix;
using stagekit::geom::Point;
using stagekit::geom::Rectangle;

namespace {

// Picks out the 8-bit channel that starts at bit shift: 24 is alpha, 16 red, 8 green and 0 blue.
// For example, channel(0x80FF8000, 8) is 0x80.
int channel(std::uint32_t c, int shift) { return (c >> shift) & 0xFF; }

// Colour channels with a tolerance (premultiplied storage), alpha exactly.
void expectArgb(std::uint32_t got, std::uint32_t want, int tol = 1) {
    // The std::hex manipulator makes a failure print both words in hex, so the differing channel
    // is easy to spot.
    EXPECT_EQ(channel(got, 24), channel(want, 24)) << std::hex << got << " vs " << want;
    for (int s : {16, 8, 0})
        EXPECT_NEAR(channel(got, s), channel(want, s), tol) << std::hex << got << " vs " << want;
}

// An opaque bitmap forces alpha to 0xFF on construction, on setPixel32 and on fillRect, so
// 0x00123456 reads back as 0xFF123456. A 0 × 0 bitmap reads 0 anywhere, and a negative width
// becomes 0.
TEST(BitmapData, ConstructionFillsAndOpaqueBitmapsKeepFullAlpha) {
    BitmapData t(4, 3, true, 0x7F000000);
    EXPECT_EQ(t.get_width(), 4);
    EXPECT_EQ(t.get_height(), 3);
    EXPECT_EQ(t.getPixel32(3, 2), 0x7F000000u);
    BitmapData o(2, 2, false, 0x00123456);
    EXPECT_EQ(o.getPixel32(1, 1), 0xFF123456u);
    o.setPixel32(0, 0, 0x10ABCDEF);
    EXPECT_EQ(o.getPixel32(0, 0), 0xFFABCDEFu);
    o.fillRect(o.get_rect(), 0x00000000);
    EXPECT_EQ(o.getPixel32(1, 0), 0xFF000000u);
    BitmapData empty(0, 0);
    EXPECT_EQ(empty.getPixel32(0, 0), 0u);
    EXPECT_EQ(BitmapData(-5, 2).get_width(), 0);
}

// One parameter case for PixelRoundTrip: the word written and the word expected back. These differ
// only where alpha 0 keeps no colour.
struct RoundTrip {
    std::uint32_t argb;
    std::uint32_t expected;
};

// gtest finds this overload by argument lookup and uses it to print a failing case in hex instead
// of as raw bytes.
void PrintTo(const RoundTrip& c, std::ostream* os) {
    *os << std::hex << std::uppercase << "0x" << c.argb << " reads back as 0x" << c.expected << std::dec
        << std::nouppercase;
}

class PixelRoundTrip : public testing::TestWithParam<RoundTrip> {};

// Writes into a 1 × 1 transparent bitmap and reads the pixel back. Premultiplying and then
// dividing again may shift a colour channel, which the default tolerance of one step allows. For
// example, 0x80FF8000 keeps its red near 0xFF.
TEST_P(PixelRoundTrip, SetThenGetAtTheEdges) {
    BitmapData b(1, 1, true, 0);
    b.setPixel32(0, 0, GetParam().argb);
    expectArgb(b.getPixel32(0, 0), GetParam().expected);
}

// The cases cover full, zero, half and minimal alpha. At alpha 0x01 each channel is still expected
// back as 0xFF within one step.
INSTANTIATE_TEST_SUITE_P(Edges, PixelRoundTrip,
                         testing::Values(RoundTrip{0xFF123456, 0xFF123456},  // opaque: exact
                                         RoundTrip{0x00FFFFFF, 0x00000000},  // alpha 0 keeps no colour
                                         RoundTrip{0x80FF8000, 0x80FF8000},
                                         RoundTrip{0x01FFFFFF, 0x01FFFFFF}),
                         [](const testing::TestParamInfo<RoundTrip>& info) {
                             // The name generator turns each input word into a test name such as
                             // argbFF123456. Hex digits keep the name alphanumeric, as gtest
                             // requires.
                             char buf[16];
                             std::snprintf(buf, sizeof buf, "argb%08X", info.param.argb);
                             return std::string(buf);
                         });

// Opaque colours, including the extremes and near-extremes, must come back bit for bit, because
// alpha 0xFF leaves nothing to round. Reads outside the bitmap give 0, and writes outside it
// change nothing.
TEST(BitmapData, OpaquePixelsSurviveExactlyAndReadsOutsideGiveZero) {
    BitmapData b(3, 3, true, 0);
    for (std::uint32_t c : {0xFF000000u, 0xFFFFFFFFu, 0xFF010203u, 0xFFFEFDFCu}) {
        b.setPixel32(1, 1, c);
        EXPECT_EQ(b.getPixel32(1, 1), c);
    }
    EXPECT_EQ(b.getPixel32(-1, 0), 0u);
    EXPECT_EQ(b.getPixel32(3, 0), 0u);
    b.setPixel32(5, 5, 0xFFFFFFFF);  // ignored
    // getPixel drops the alpha byte, so the last colour written, 0xFFFEFDFC, reads as 0xFEFDFC.
    // This also shows that the write at (5, 5) touched nothing.
    EXPECT_EQ(b.getPixel(1, 1), 0xFEFDFCu);
}

// Without merging, copyPixels overwrites destination pixels, alpha included. With merging it
// composites source over destination.
TEST(BitmapData, CopyPixelsReplacesOrMergesHalfTransparentPixels) {
    BitmapData src(2, 1, true, 0x80FF0000);  // half-transparent red
    BitmapData replace(4, 1, true, 0xFF0000FF);
    replace.copyPixels(src, src.get_rect(), Point(1, 0));
    expectArgb(replace.getPixel32(0, 0), 0xFF0000FF);
    expectArgb(replace.getPixel32(1, 0), 0x80FF0000);  // alpha taken over
    expectArgb(replace.getPixel32(3, 0), 0xFF0000FF);

    BitmapData merge(4, 1, true, 0xFF0000FF);
    // The sixth argument turns merging on. The null alpha bitmap and null alpha point leave
    // masking off.
    merge.copyPixels(src, src.get_rect(), Point(1, 0), nullptr, nullptr, true);
    // Source-over: red 0.5 over opaque blue.
    expectArgb(merge.getPixel32(1, 0), 0xFF80007F, 1);
    expectArgb(merge.getPixel32(3, 0), 0xFF0000FF);

    // Over a transparent target, merging keeps the source as it is.
    BitmapData clear(2, 1, true, 0);
    clear.copyPixels(src, src.get_rect(), Point(0, 0), nullptr, nullptr, true);
    expectArgb(clear.getPixel32(0, 0), 0x80FF0000);
}

// Destination points are truncated, not rounded, so (1.7, 0.9) means (1, 0). Copying the bitmap
// onto itself shifted right must read the source row before writing over it. That gives 0, 0, 1, 2
// rather than pixel 0 smeared along the row.
TEST(BitmapData, CopyPixelsClipsTruncatesAndHandlesOverlap) {
    BitmapData b(4, 4, true, 0);
    for (int x = 0; x < 4; ++x) b.setPixel32(x, 0, 0xFF000000u | x);
    b.copyPixels(b, Rectangle(0, 0, 4, 1), Point(1.7, 0.9));  // truncated to (1, 0)
    EXPECT_EQ(b.getPixel32(0, 0), 0xFF000000u);
    EXPECT_EQ(b.getPixel32(1, 0), 0xFF000000u);
    EXPECT_EQ(b.getPixel32(2, 0), 0xFF000001u);
    EXPECT_EQ(b.getPixel32(3, 0), 0xFF000002u);
    // Off the left edge: the visible part lands at 0.
    BitmapData d(2, 1, true, 0);
    // Source x 0 and 1 fall left of d and are dropped. Source x 2 and 3, which hold values 1 and 2
    // after the shift above, fill d.
    d.copyPixels(b, Rectangle(0, 0, 4, 1), Point(-2, 0));
    EXPECT_EQ(d.getPixel32(0, 0), 0xFF000001u);
    EXPECT_EQ(d.getPixel32(1, 0), 0xFF000002u);
}

// The alpha bitmap's alpha multiplies the source alpha pixel by pixel. Opaque red under a 0x80
// mask pixel becomes 0x80FF0000, and under a 0xFF mask pixel it stays opaque.
TEST(BitmapData, CopyPixelsWithAnAlphaBitmap) {
    BitmapData src(2, 1, true, 0xFFFF0000);
    BitmapData mask(2, 1, true, 0);
    mask.setPixel32(0, 0, 0x80000000);
    mask.setPixel32(1, 0, 0xFF000000);
    BitmapData d(2, 1, true, 0);
    Point zero(0, 0);
    // Both points are (0, 0), so mask pixel x lines up with source pixel x.
    d.copyPixels(src, src.get_rect(), zero, &mask, &zero, false);
    expectArgb(d.getPixel32(0, 0), 0x80FF0000);
    expectArgb(d.getPixel32(1, 0), 0xFFFF0000);
}

// With nearest sampling, a quarter turn must hit pixel centres exactly. The values 0xFF000001 to
// 0xFF000006 therefore move without any blending.
TEST(BitmapData, DrawWithAQuarterTurnAndNearestSamplingMovesPixelsExactly) {
    BitmapData src(3, 2, true, 0);
    std::uint32_t v = 0xFF000001;
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) src.setPixel32(x, y, v++);
    BitmapData dst(2, 3, true, 0);
    Matrix m;
    m.rotate(M_PI / 2);  // (x, y) -> (-y, x)
    // The rotation maps the pixel square [x, x+1] × [y, y+1] to [-y-1, -y] × [x, x+1], and the
    // shift moves it to [1-y, 2-y] × [x, x+1], which is the single pixel (1 - y, x). dst is 2 × 3
    // so that it holds exactly the turned 3 × 2 source.
    m.translate(2, 0);
    // After the matrix come no colour transform, no blend mode and no clip, then smoothing off.
    dst.draw(src, m, std::nullopt, std::nullopt, std::nullopt, false);
    // Source (x, y) lands at (1 - y, x).
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(dst.getPixel32(1 - y, x), src.getPixel32(x, y)) << x << "," << y;
}

// The matrix moves src to (1, 1) and the colour transform keeps only red. The clip (0, 0, 2, 2) is
// in destination space, so of the drawn 2 × 2 area only pixel (1, 1) gets through: white at half
// alpha, reduced to red, over black gives 0xFF800000.
TEST(BitmapData, DrawBlendsOverAndHonoursClipAndColorTransform) {
    BitmapData src(2, 2, true, 0x80FFFFFF);
    BitmapData dst(4, 4, true, 0xFF000000);
    dst.draw(src, Matrix(1, 0, 0, 1, 1, 1), ColorTransform(1, 0, 0, 1), std::nullopt, Rectangle(0, 0, 2, 2));
    expectArgb(dst.getPixel32(1, 1), 0xFF800000, 1);  // red only, half over black
    expectArgb(dst.getPixel32(2, 2), 0xFF000000);     // clipped away
    expectArgb(dst.getPixel32(0, 0), 0xFF000000);
}

// A black and white pair is scaled by 2. Nearest sampling gives hard halves, while bilinear
// sampling puts a mix at pixel 1. The bounds 20 to 235 only require a clear grey, not an exact
// value.
TEST(BitmapData, DrawScalesWithNearestOrBilinearSampling) {
    BitmapData src(2, 1, true, 0);
    src.setPixel32(0, 0, 0xFF000000);
    src.setPixel32(1, 0, 0xFFFFFFFF);
    BitmapData nearest(4, 1, true, 0);
    nearest.draw(src, Matrix(2, 0, 0, 1, 0, 0), std::nullopt, std::nullopt, std::nullopt, false);
    EXPECT_EQ(nearest.getPixel32(1, 0), 0xFF000000u);
    EXPECT_EQ(nearest.getPixel32(2, 0), 0xFFFFFFFFu);
    BitmapData smooth(4, 1, true, 0);
    smooth.draw(src, Matrix(2, 0, 0, 1, 0, 0), std::nullopt, std::nullopt, std::nullopt, true);
    int mid = channel(smooth.getPixel32(1, 0), 16);
    EXPECT_GT(mid, 20);
    EXPECT_LT(mid, 235);
}

// A shape whose bitmap fill (smooth false) goes through quads or textured
// triangles: drawing it with smoothing asks for bilinear sampling of both.
TEST(BitmapData, DrawWithSmoothingSmoothsBitmapQuadsAndTriangles) {
    auto src = std::make_shared<BitmapData>(2, 1, true, 0);
    src->setPixel32(0, 0, 0xFF000000);
    src->setPixel32(1, 0, 0xFFFFFFFF);
    // Builds a fresh Shape on each call and fills all 8 pixels from the 2-pixel source. It uses
    // either two triangles whose uvs span the whole bitmap, or one quad of the full rectangle
    // scaled by 4 in x.
    auto drawOnce = [&](bool triangles, bool smoothing) {
        Shape shape;
        auto& g = *shape.get_graphics();
        // The fill's own smooth flag is false, so any smoothing in the result has to come from
        // draw's smoothing argument.
        g.beginBitmapFill(src, std::nullopt, false, false);
        if (triangles) {
            std::vector<double> vertices{0, 0, 8, 0, 0, 1, 8, 0, 8, 1, 0, 1};
            std::vector<double> uv{0, 0, 1, 0, 0, 1, 1, 0, 1, 1, 0, 1};
            g.drawTriangles(vertices, nullptr, &uv);
        } else {
            std::vector<double> transforms{4, 0, 0, 1, 0, 0};
            g.drawQuads({0, 0, 2, 1}, nullptr, &transforms);
        }
        BitmapData out(8, 1, true, 0);
        out.draw(shape, std::nullopt, std::nullopt, std::nullopt, std::nullopt, smoothing);
        // The centre of pixel 3 is at 3.5, which maps to source x 0.875. That lies between the
        // centres of source pixels 0 and 1 (0.5 and 1.5): nearest sampling picks black, bilinear
        // sampling mixes in white.
        return out.getPixel32(3, 0);
    };
    for (bool triangles : {false, true}) {
        SCOPED_TRACE(triangles ? "triangles" : "quads");
        EXPECT_EQ(drawOnce(triangles, false), 0xFF000000u);
        int mid = channel(drawOnce(triangles, true), 16);
        EXPECT_GT(mid, 20);
        EXPECT_LT(mid, 235);
    }
}

TEST(BitmapData, ColorTransformWorksOnUnpremultipliedColour) {
    BitmapData b(2, 1, true, 0);
    b.setPixel32(0, 0, 0xFF804020);
    b.setPixel32(1, 0, 0x00000000);
    b.colorTransform(b.get_rect(), ColorTransform(0.5, 2, 1, 0.5, 0, 0, 10, 0));
    // Unpremultiplied, red 0x80 × 0.5 = 0x40, green 0x40 × 2 = 0x80, blue 0x20 + 10 = 0x2A, and
    // alpha 255 × 0.5 ≈ 0x80.
    expectArgb(b.getPixel32(0, 0), 0x80408020 + 0x0A, 1);
    // A transparent pixel made visible by an offset.
    BitmapData c(1, 1, true, 0);
    // Alpha 0 plus an alpha offset of 255 makes the pixel opaque. Its colour was lost at alpha 0,
    // so it comes out black.
    c.colorTransform(c.get_rect(), ColorTransform(1, 1, 1, 1, 0, 0, 0, 255));
    EXPECT_EQ(c.getPixel32(0, 0), 0xFF000000u);
    // Opaque bitmaps stay opaque whatever the alpha multiplier says.
    BitmapData o(1, 1, false, 0xFF808080);
    o.colorTransform(o.get_rect(), ColorTransform(1, 1, 1, 0));
    EXPECT_EQ(o.getPixel32(0, 0), 0xFF808080u);
}

// getPixels writes 4 bytes per pixel, alpha first and then red, green and blue, with rows top to
// bottom. Pixel (1, 0) starts at byte 4 and pixel (0, 1) at byte 8.
TEST(BitmapData, GetPixelsIsAlphaFirstRowByRowAndSetPixelsReadsIt) {
    BitmapData b(2, 2, true, 0);
    b.setPixel32(1, 0, 0xFF112233);
    b.setPixel32(0, 1, 0x80FF0000);
    auto bytes = b.getPixels(Rectangle(0, 0, 2, 2));
    // 2 × 2 pixels × 4 bytes = 16.
    ASSERT_EQ(bytes.size(), 16u);
    EXPECT_EQ(bytes[4], 0xFF);
    EXPECT_EQ(bytes[5], 0x11);
    EXPECT_EQ(bytes[7], 0x33);
    EXPECT_EQ(bytes[8], 0x80);
    BitmapData c(2, 2, true, 0);
    // setPixels reads the same layout, so feeding the bytes to a fresh bitmap restores the
    // colours.
    c.setPixels(c.get_rect(), bytes);
    EXPECT_EQ(c.getPixel32(1, 0), 0xFF112233u);
    // Clipped reads.
    EXPECT_EQ(b.getPixels(Rectangle(1, 1, 5, 5)).size(), 4u);
}

TEST(BitmapData, EveryChangeMovesTheVersion) {
    BitmapData b(4, 4, true, 0);
    BitmapData src(1, 1, true, 0xFFFFFFFF);
    auto v = b.version();
    // Reports whether version changed since the last check, then records the new value, so each
    // expectation judges one call alone.
    auto moved = [&] {
        bool m = b.version() != v;
        v = b.version();
        return m;
    };
    b.setPixel32(0, 0, 1);
    EXPECT_TRUE(moved());
    b.fillRect(Rectangle(0, 0, 2, 2), 0xFF00FF00);
    EXPECT_TRUE(moved());
    b.copyPixels(src, src.get_rect(), Point(1, 1));
    EXPECT_TRUE(moved());
    b.draw(src);
    EXPECT_TRUE(moved());
    b.colorTransform(b.get_rect(), ColorTransform(0.5));
    EXPECT_TRUE(moved());
    // Four bytes fill the single pixel of a 1 × 1 rectangle.
    b.setPixels(Rectangle(0, 0, 1, 1), {1, 2, 3, 4});
    EXPECT_TRUE(moved());
    // A read, and a lock/unlock pair with no writes between them, must leave version unchanged.
    b.getPixel32(0, 0);
    b.lock();
    b.unlock();
    EXPECT_FALSE(moved());
}

// dispose makes the bitmap 0 × 0. A second dispose, and any later fill, copy or draw onto it, do
// nothing. Copying from it into c leaves c's pixels as they were.
TEST(BitmapData, CloneIsIndependentAndDisposeIsSafe) {
    BitmapData b(2, 2, false, 0xFF00FF00);
    // clone returns a separate bitmap that has its own pixels and the same transparency flag.
    auto c = b.clone();
    c->setPixel32(0, 0, 0xFFFF0000);
    EXPECT_EQ(b.getPixel32(0, 0), 0xFF00FF00u);
    EXPECT_FALSE(c->get_transparent());
    b.dispose();
    b.dispose();
    EXPECT_EQ(b.get_width(), 0);
    EXPECT_EQ(b.getPixel32(0, 0), 0u);
    b.fillRect(Rectangle(0, 0, 5, 5), 0xFFFFFFFF);
    b.copyPixels(*c, c->get_rect(), Point(0, 0));
    b.draw(*c);
    c->copyPixels(b, Rectangle(0, 0, 2, 2), Point(0, 0));
    EXPECT_EQ(c->getPixel32(0, 0), 0xFFFF0000u);
}

// A black column at x 2 splits the white bitmap, so floodFill from (0, 0) reaches only x 0 and 1.
TEST(BitmapData, FloodFillScrollAndColorBounds) {
    BitmapData b(4, 4, true, 0xFFFFFFFF);
    b.fillRect(Rectangle(2, 0, 1, 4), 0xFF000000);  // a wall
    b.floodFill(0, 0, 0xFFFF0000);
    EXPECT_EQ(b.getPixel32(1, 3), 0xFFFF0000u);
    EXPECT_EQ(b.getPixel32(3, 0), 0xFFFFFFFFu);
    // The red area found through the mask is 2 wide and 4 tall, starting at the origin.
    auto r = b.getColorBoundsRect(0xFFFFFFFF, 0xFFFF0000);
    EXPECT_EQ(r, Rectangle(0, 0, 2, 4));
    // scroll(1, 0) shifts the content right by one, so the wall moves from x 2 to x 3.
    b.scroll(1, 0);
    EXPECT_EQ(b.getPixel32(3, 0), 0xFF000000u);
}

// A bitmap given one size after another reads as a new bitmap of each size
// filled with the colour, draws at that size (a line down its last column
// lands there), and keeps its storage until a size needs more pixels than it
// ever held.
TEST(BitmapData, SetSizeKeepsTheStorageUntilASizeNeedsMore) {
    BitmapData b(8, 4, true, 0xFF00FF00);
    struct Step {
        int width, height;
        std::uint32_t fill;
        bool sameStorage;
    };
    // The pixel counts run 32, 6, 32, 32, 36, 36, 1 and 0. Storage grows only at 9 × 4 = 36, since
    // no earlier size reached that many pixels.
    const Step steps[] = {
        {3, 2, 0, true},             // smaller
        {8, 4, 0xFF123456u, true},   // back to the first size
        {2, 16, 0x80FFFFFFu, true},  // as many pixels, another shape
        {9, 4, 0, false},            // more than ever before
        {6, 6, 0xFF000000u, true},   // as many as the last
        {1, 1, 0, true},
        {-3, 5, 0, true},  // a negative size counts as 0
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(std::to_string(s.width) + " x " + std::to_string(s.height));
        // The storage address and version are taken before each resize, to check reuse and that
        // every resize moves the version.
        const std::uint32_t* storage = b.data();
        const auto version = b.version();
        b.setSize(s.width, s.height, s.fill);
        const int w = std::max(0, s.width), h = std::max(0, s.height);
        EXPECT_EQ(b.get_width(), w);
        EXPECT_EQ(b.get_height(), h);
        EXPECT_GT(b.version(), version);
        // With no pixels, the data pointer is not checked.
        if (w * h > 0) {
            EXPECT_EQ(b.data() == storage, s.sameStorage);
        }
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) expectArgb(b.getPixel32(x, y), s.fill);
        // A read just past the new right edge must give 0, so no stale pixel from a wider earlier
        // size shows through.
        EXPECT_EQ(b.getPixel32(w, 0), 0u);
        if (w * h == 0) continue;
        // Drawing a one-pixel red column at x w - 1 shows that draw uses the current width and
        // height rather than an earlier larger size. The neighbour at w - 2 must keep the fill.
        auto line = std::make_shared<Shape>();
        line->get_graphics()->beginFill(0xFF0000);
        line->get_graphics()->drawRect(w - 1, 0, 1, h);
        b.draw(*line);
        for (int y = 0; y < h; ++y) EXPECT_EQ(b.getPixel32(w - 1, y), 0xFFFF0000u) << y;
        if (w > 1) expectArgb(b.getPixel32(w - 2, h - 1), s.fill);
    }
    // setSize on a disposed bitmap does nothing: it stays disposed and 0 × 0.
    b.dispose();
    b.setSize(4, 4, 0xFFFFFFFFu);
    EXPECT_TRUE(b.isDisposed());
    EXPECT_EQ(b.get_width(), 0);
    EXPECT_EQ(b.getPixel32(0, 0), 0u);
}

}  // namespace

// Draws one after another into one bitmap (as a text sprite draws its field
// for each copy of its border): each draw's clip, matrix and blend end with
// it, and each sees the pixels as they stand, changes made in between
// without drawing included.
TEST(BitmapData, DrawsIntoOneBitmapInTurnEachStartAfresh) {
    // Each square is a 10 × 10 opaque fill covering the whole output bitmap.
    auto square = [](std::uint32_t rgb) {
        auto s = std::make_shared<Shape>();
        s->get_graphics()->beginFill(rgb);
        s->get_graphics()->drawRect(0, 0, 10, 10);
        return s;
    };
    const auto red = square(0xFF0000), green = square(0x00FF00), blue = square(0x0000FF);
    BitmapData out(10, 10, true, 0);
    struct Step {
        const char* what;
        std::function<void()> draw;
        std::uint32_t left, right;  // at (2, 5) and (7, 5)
    };
    // Each step's expected pixels depend on what earlier steps left. Blue moved by 5 covers only
    // the right half, leaving red on the left. ERASE with opaque red clears both halves to 0. The
    // last green proves that the previous step's white fill and clip did not carry over.
    const Step steps[] = {
        {"red, clipped to the left half",
         [&] { out.draw(*red, std::nullopt, std::nullopt, {}, stagekit::geom::Rectangle(0, 0, 5, 10)); },
         0xFFFF0000u, 0},
        {"blue, moved right by 5", [&] { out.draw(*blue, stagekit::geom::Matrix(1, 0, 0, 1, 5, 0)); },
         0xFFFF0000u, 0xFF0000FFu},
        {"green, whole", [&] { out.draw(*green); }, 0xFF00FF00u, 0xFF00FF00u},
        {"red, erasing", [&] { out.draw(*red, std::nullopt, std::nullopt, BlendMode::ERASE); }, 0, 0},
        {"cleared to white without drawing, then blue on the left",
         [&] {
             out.fillRect(out.get_rect(), 0xFFFFFFFFu);
             out.draw(*blue, std::nullopt, std::nullopt, {}, stagekit::geom::Rectangle(0, 0, 5, 10));
         },
         0xFF0000FFu, 0xFFFFFFFFu},
        {"green, whole again", [&] { out.draw(*green); }, 0xFF00FF00u, 0xFF00FF00u},
    };
    // Steps run in order against the same bitmap, and both sample points are checked after each
    // one.
    for (const Step& s : steps) {
        s.draw();
        EXPECT_EQ(out.getPixel32(2, 5), s.left) << s.what;
        EXPECT_EQ(out.getPixel32(7, 5), s.right) << s.what;
    }
}
