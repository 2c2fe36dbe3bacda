// Solid fills, bitmaps, orientation, blending, filtering, triangles and the
// reuse of vertex storage, read back from an off-screen framebuffer.
#include "support/gl/GlFixture.h"

#include "native/gl/StreamBuffer.h"

using namespace gltest;
using native::gl::Affine;
using native::gl::Blend;
using native::gl::ColorTransform;
using native::gl::DrawState;
using native::gl::Filter;
using native::gl::Rect;

// Empty subclass, so these tests run on the GlRender fixture under their own suite name.
class Renderer : public GlRender {};

TEST_P(Renderer, ClearsToTheGivenOpaqueColour) {
    begin(0xFF336699);
    EXPECT_COLOR(at(0, 0), 0xFF336699);
    EXPECT_COLOR(at(63, 63), 0xFF336699);
}

TEST_P(Renderer, SolidFillUnderAlphaAndColorTransform) {
    begin();
    DrawState st;
    st.world = {1, 0, 0, 1, 10, 10};
    // Green in 0xFF8000 is 0x80 = 128, hence the 128 / 255.0 in the expected colour.
    renderer->fillRect(st, Rect{0, 0, 10, 10}, 0xFF8000, 1.0);
    st.world.tx = 30;
    st.alpha = 0.5;
    // Green multiplier 0 removes the 0x80 green and blue offset 255 saturates blue; alpha 0.5 then
    // halves the premultiplied result to (0.5, 0.5, 0, 0.5).
    st.color.greenMultiplier = 0;
    st.color.blueOffset = 255;
    renderer->fillRect(st, Rect{0, 0, 10, 10}, 0xFF8000, 1.0);
    EXPECT_COLOR(at(15, 15), argb(1, 1, 128 / 255.0, 0));
    EXPECT_COLOR(at(35, 15), argb(0.5, 0.5, 0, 0.5));
    EXPECT_COLOR(at(25, 15), 0);
    // A 10-wide rectangle at tx 10 covers pixels 10 to 19, so 9 and 20 keep the clear colour.
    EXPECT_COLOR(at(9, 9), 0);
    EXPECT_COLOR(at(19, 19), argb(1, 1, 128 / 255.0, 0));
    EXPECT_COLOR(at(20, 20), 0);
}

// A matrix that mirrors the quad draws it all the same (no culling), with
// its left and right swapped.
TEST_P(Renderer, FlippedMatricesAreDrawn) {
    Pixels bmp(2, 1);
    bmp.set(0, 0, argb(1, 1, 0, 0));
    bmp.set(1, 0, argb(1, 0, 0, 1));
    begin();
    DrawState st;
    // x' = -8x + 40 puts the left texel on 32 to 40 and the right one on 24 to 32, so red reads at
    // 36 and blue at 28.
    st.world = {-8, 0, 0, 8, 40, 0};  // mirrored in x
    renderer->drawBitmap(st, bmp.source(), Filter::Nearest);
    // y' = -8y + 40 maps the row onto 32 to 40; x is not mirrored, so red stays left, at 44.
    st.world = {8, 0, 0, -8, 40, 40};  // mirrored in y
    renderer->drawBitmap(st, bmp.source(), Filter::Nearest);
    EXPECT_COLOR(at(28, 4), argb(1, 0, 0, 1));
    EXPECT_COLOR(at(36, 4), argb(1, 1, 0, 0));
    EXPECT_COLOR(at(44, 36), argb(1, 1, 0, 0));
    EXPECT_COLOR(at(52, 36), argb(1, 0, 0, 1));
    // The same through drawQuads' own per-quad matrices.
    const double rects[] = {0, 0, 2, 1};
    const double flip[] = {-8, 0, 0, 8, 40, 50};
    EngineBatch batch;
    // Four alpha values, one per corner of the single quad.
    batch.alpha.assign(4, 1);
    renderer->drawQuads(DrawState{}, batch.fill(bmp.source()), rects, {}, flip);
    EXPECT_COLOR(at(28, 54), argb(1, 0, 0, 1));
    EXPECT_COLOR(at(36, 54), argb(1, 1, 0, 0));
}

TEST_P(Renderer, BitmapUnderDisplayColorTransform) {
    Pixels bmp(1, 1, argb(0.5, 0.5, 0.25, 0));
    begin();
    DrawState st;
    st.world = {8, 0, 0, 8, 0, 0};
    st.color.redMultiplier = 0.5;
    st.color.alphaOffset = 255;
    renderer->drawBitmap(st, bmp.source(), Filter::Nearest);
    // unpremultiplied (1, 0.5, 0, 0.5) → (0.5, 0.5, 0, 1)
    EXPECT_COLOR(at(4, 4), argb(1, 0.5, 0.5, 0));
}

TEST_P(Renderer, BlendModesOnPremultipliedColour) {
    struct Case {
        Blend blend;
        std::uint32_t expected;
    };
    // Destination (0.5 grey, opaque); source red at alpha 0.5, premultiplied.
    const Case cases[] = {
        {Blend::Normal, argb(1, 0.75, 0.25, 0.25)},
        {Blend::Add, argb(1, 1, 0.5, 0.5)},
        {Blend::Subtract, argb(1, 0, 0.5, 0.5)},  // alpha composes as source-over
        {Blend::Erase, argb(0.5, 0.25, 0.25, 0.25)},
    };
    for (const Case& c : cases) {
        begin(0xFF808080);
        DrawState st;
        st.blend = c.blend;
        // Red at alpha 0.5 is premultiplied (0.5, 0, 0) with alpha 0.5; Normal gives 0.5 + 0.5·0.5
        // = 0.75 red and 0.5·0.5 = 0.25 for green and blue.
        renderer->fillRect(st, Rect{0, 0, 8, 8}, 0xFF0000, 0.5);
        // Tolerance 3 covers 0x80 being 128/255 rather than exactly 0.5.
        EXPECT_TRUE(ColorNear(at(4, 4), c.expected, 3)) << static_cast<int>(c.blend);
    }
}

TEST_P(Renderer, NearestAndLinearFiltering) {
    Pixels bmp(2, 1);
    bmp.set(0, 0, argb(1, 0, 0, 0));
    bmp.set(1, 0, argb(1, 1, 1, 1));
    begin();
    DrawState st;
    // Each texel becomes 16 × 16 pixels, so x 15 and x 16 lie on either side of the texel edge.
    st.world = {16, 0, 0, 16, 0, 0};
    renderer->drawBitmap(st, bmp.source(), Filter::Nearest);
    st.world.ty = 32;
    renderer->drawBitmap(st, bmp.source(), Filter::Linear);
    EXPECT_COLOR(at(15, 8), argb(1, 0, 0, 0));
    EXPECT_COLOR(at(16, 8), argb(1, 1, 1, 1));
    // Pixel centre 16.5 maps to texel coordinate 1.031, about 53% of the way from the black texel
    // centre to the white one, so blue lands near 0x87, inside 0x60 to 0xA0.
    std::uint32_t mid = at(16, 40);
    EXPECT_GT(mid & 0xFF, 0x60u);
    EXPECT_LT(mid & 0xFF, 0xA0u);
}

// Textured triangles of both windings, with consecutive vertices and with
// an index list; a triangle naming a missing vertex is dropped.
TEST_P(Renderer, TrianglesOfBothWindings) {
    Pixels bmp(1, 1, argb(1, 0, 1, 0));
    begin();
    native::gl::ShaderFill fill;
    fill.samplers = {{"bitmap", bmp.source(), Filter::Nearest, native::gl::Wrap::Clamp}};
    // Six x, y pairs; with no index list each three consecutive vertices form a triangle, and the
    // second triple turns the other way.
    const double verts[] = {0, 0, 20, 0, 0, 20, /* other winding */ 40, 0, 40, 20, 60, 0};
    const double uv[] = {0, 0, 1, 0, 0, 1, 0, 0, 0, 1, 1, 0};
    renderer->drawTriangles(DrawState{}, fill, verts, {}, uv);
    EXPECT_COLOR(at(4, 4), argb(1, 0, 1, 0));
    EXPECT_COLOR(at(44, 4), argb(1, 0, 1, 0));
    // Pixel (19, 19) lies beyond the first triangle's hypotenuse x + y = 20.
    EXPECT_COLOR(at(19, 19), 0);
    EXPECT_EQ(renderer->stats().triangles, 2);

    const double quad[] = {0, 30, 20, 30, 0, 50, 20, 50};
    const double quv[] = {0, 0, 1, 0, 0, 1, 1, 1};
    // 0-1-2 and 2-1-3 cover the quad; the last triple names vertex 7 of only four, so only two
    // triangles are added.
    const int idx[] = {0, 1, 2, 2, 1, 3, 0, 1, 7};
    renderer->drawTriangles(DrawState{}, fill, quad, idx, quv);
    EXPECT_COLOR(at(18, 48), argb(1, 0, 1, 0));
    EXPECT_EQ(renderer->stats().triangles, 4);
    // Each drawTriangles call counts as one draw call.
    EXPECT_EQ(renderer->stats().drawCalls, 2);
}

// Texture coordinates past 1 repeat the bitmap under REPEAT and stretch its
// edge under CLAMP.
TEST_P(Renderer, RepeatAndClampWrapModes) {
    Pixels bmp(2, 1);
    bmp.set(0, 0, argb(1, 1, 0, 0));
    bmp.set(1, 0, argb(1, 0, 0, 1));
    const double verts[] = {0, 0, 32, 0, 0, 8, 32, 8};
    // u runs from 0 to 2 over 32 pixels, so each texel spans 8 pixels: Repeat reads red, blue,
    // red, blue, while Clamp reads red, blue, blue, blue.
    const double uv[] = {0, 0, 2, 0, 0, 1, 2, 1};
    const int idx[] = {0, 1, 2, 2, 1, 3};
    for (auto wrap : {native::gl::Wrap::Repeat, native::gl::Wrap::Clamp}) {
        begin();
        native::gl::ShaderFill fill;
        fill.samplers = {{"bitmap", bmp.source(), Filter::Nearest, wrap}};
        renderer->drawTriangles(DrawState{}, fill, verts, idx, uv);
        bool repeat = wrap == native::gl::Wrap::Repeat;
        EXPECT_COLOR(at(4, 4), argb(1, 1, 0, 0));
        EXPECT_COLOR(at(12, 4), argb(1, 0, 0, 1));
        EXPECT_COLOR(at(20, 4), repeat ? argb(1, 1, 0, 0) : argb(1, 0, 0, 1));
        EXPECT_COLOR(at(28, 4), argb(1, 0, 0, 1));
    }
}

// A steady scene reuses the same vertex storage: it grows while the first
// frames find their size and never after.
TEST_P(Renderer, VertexStorageIsReusedAcrossFrames) {
    Pixels bmp(4, 4, argb(1, 1, 1, 1));
    // Quads of 4 × 4 offset by i mod 60 and i mod 50, so every one stays inside the target.
    const int n = 20000;
    std::vector<double> rects, transforms;
    for (int i = 0; i < n; ++i) {
        rects.insert(rects.end(), {0, 0, 4, 4});
        transforms.insert(transforms.end(), {1, 0, 0, 1, double(i % 60), double(i % 50)});
    }
    EngineBatch batch;
    // One alpha per corner of every quad.
    batch.alpha.assign(4 * n, 1);
    std::uint64_t after = 0;
    for (int frame = 0; frame < 4; ++frame) {
        begin();
        renderer->drawQuads(DrawState{}, batch.fill(bmp.source()), rects, {}, transforms);
        renderer->drawQuads(DrawState{}, batch.fill(bmp.source()), rects, {}, transforms);
        renderer->endFrame();
        EXPECT_EQ(renderer->stats().drawCalls, 2);
        EXPECT_EQ(renderer->stats().quads, 2 * n);
        // Frames 0 and 1 may grow the storage; the count after frame 1 must still hold in frames 2
        // and 3.
        if (frame == 1) after = renderer->vertexStream().growths();
        if (frame > 1) {
            EXPECT_EQ(renderer->vertexStream().growths(), after);
        }
    }
    EXPECT_COLOR(at(2, 2), argb(1, 1, 1, 1));
}

INSTANTIATE_TEST_SUITE_P(Dialects, Renderer, ::testing::Values(false, true), dialectName);
