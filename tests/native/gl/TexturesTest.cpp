// Texture upload on first use and on change, and tiling of bitmaps larger
// than the largest texture.
#include "support/gl/GlFixture.h"

#include "native/gl/TextureCache.h"

using namespace gltest;
using native::gl::DrawState;
using native::gl::Filter;

class Textures : public GlRender {};

TEST_P(Textures, BitmapChangedAfterFirstUploadIsUploadedAgain) {
    Pixels bmp(2, 2, argb(1, 1, 0, 0));
    DrawState st;
    st.world = {4, 0, 0, 4, 0, 0};
    begin();
    renderer->drawBitmap(st, bmp.source(), Filter::Nearest);
    EXPECT_COLOR(at(2, 2), argb(1, 1, 0, 0));
    auto uploads = renderer->textures().uploads();

    // Pixels change without a new version: the texture is not touched.
    bmp.data.assign(bmp.data.size(), argb(1, 0, 1, 0));
    begin();
    renderer->drawBitmap(st, bmp.source(), Filter::Nearest);
    EXPECT_COLOR(at(2, 2), argb(1, 1, 0, 0));
    EXPECT_EQ(renderer->textures().uploads(), uploads);

    // The change counter moved: uploaded again, once.
    ++bmp.version;
    begin();
    renderer->drawBitmap(st, bmp.source(), Filter::Nearest);
    renderer->drawBitmap(st, bmp.source(), Filter::Nearest);
    EXPECT_COLOR(at(2, 2), argb(1, 0, 1, 0));
    EXPECT_EQ(renderer->textures().uploads(), uploads + 1);

    // A new size with the change reallocates the texture.
    bmp.width = 1;
    bmp.height = 1;
    bmp.data = {argb(1, 0, 0, 1)};
    ++bmp.version;
    begin();
    renderer->drawBitmap(st, bmp.source(), Filter::Nearest);
    EXPECT_COLOR(at(2, 2), argb(1, 0, 0, 1));
    EXPECT_COLOR(at(6, 6), 0);

    EXPECT_EQ(renderer->textures().size(), 1u);
    renderer->releaseBitmap(bmp.id);
    EXPECT_EQ(renderer->textures().size(), 0u);
}

TEST_P(Textures, InvalidBitmapDrawsNothing) {
    Pixels bmp(2, 2, argb(1, 1, 1, 1));
    auto src = bmp.source();
    src.pixels = nullptr;  // disposed
    begin();
    renderer->drawBitmap(DrawState{}, src, Filter::Nearest);
    EXPECT_EQ(renderer->stats().drawCalls, 0);
    EXPECT_COLOR(at(0, 0), 0);
}

namespace {
// A colour that differs for every pixel of a 40 × 40 bitmap.
std::uint32_t patternAt(int x, int y) { return argb(1, x / 40.0, y / 40.0, ((x * 7 + y * 3) % 16) / 15.0); }
}  // namespace

// With 16-pixel textures a 40 × 40 bitmap is cut into 3 × 3 tiles; quads
// that span tiles come out pixel for pixel, and per-vertex values are
// carried into every piece.
class TiledTextures : public GlRender {
protected:
    void SetUp() override {
        options.maxTextureSize = 16;
        GlRender::SetUp();
    }
};

TEST_P(TiledTextures, QuadsAcrossTilesMatchTheBitmap) {
    ASSERT_EQ(renderer->maxTextureSize(), 16);
    Pixels bmp(40, 40);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) bmp.set(x, y, patternAt(x, y));
    begin();
    EngineBatch batch;
    batch.alpha = {1, 1, 1, 1, 0.5, 0.5, 0.5, 0.5};
    // Quad 0: the whole bitmap at (2, 2). Quad 1: the part (10, 12, 20, 9) at (44, 50).
    const double rects[] = {0, 0, 40, 40, 10, 12, 20, 9};
    const double transforms[] = {1, 0, 0, 1, 2, 2, 1, 0, 0, 1, 44, 50};
    renderer->drawQuads(DrawState{}, batch.fill(bmp.source()), rects, {}, transforms);
    EXPECT_EQ(renderer->textures().size(), 1u);
    EXPECT_EQ(renderer->stats().drawCalls, 9);  // one per touched tile
    std::vector<std::uint32_t> px = fb->read();
    int bad = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            if (!ColorNear(px[(y + 2) * kSize + x + 2], patternAt(x, y), 1)) ++bad;
    EXPECT_EQ(bad, 0);
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 20; ++x) {
            std::uint32_t c = patternAt(x + 10, y + 12);
            double r = ((c >> 16) & 0xFF) / 255.0, g = ((c >> 8) & 0xFF) / 255.0, b = (c & 0xFF) / 255.0;
            if (!ColorNear(px[(y + 50) * kSize + x + 44], argb(0.5, r * 0.5, g * 0.5, b * 0.5), 2)) ++bad;
        }
    EXPECT_EQ(bad, 0);
}

// A scaled, linearly filtered tiled bitmap shows no seams at tile borders.
TEST_P(TiledTextures, LinearFilteringHasNoSeams) {
    Pixels bmp(40, 2);
    for (int x = 0; x < 40; ++x) {
        bmp.set(x, 0, argb(1, x / 39.0, 0, 0));
        bmp.set(x, 1, argb(1, x / 39.0, 0, 0));
    }
    begin();
    DrawState st;
    st.world = {1.5, 0, 0, 4, 0, 0};
    renderer->drawBitmap(st, bmp.source(), Filter::Linear);
    std::vector<std::uint32_t> px = fb->read();
    int worst = 0;
    for (int x = 2; x < 57; ++x) {
        int a = (px[4 * kSize + x] >> 16) & 0xFF, b = (px[4 * kSize + x + 1] >> 16) & 0xFF;
        worst = std::max(worst, std::abs(b - a));
    }
    EXPECT_LE(worst, 6);  // a step of a smooth ramp, never a jump
}

INSTANTIATE_TEST_SUITE_P(Dialects, Textures, ::testing::Values(false, true), dialectName);
INSTANTIATE_TEST_SUITE_P(Dialects, TiledTextures, ::testing::Values(false, true), dialectName);
