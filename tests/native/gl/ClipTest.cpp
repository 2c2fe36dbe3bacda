// Clip rectangles: scissor for transforms that only scale and translate,
// stencil for rotated ones, both nested.
#include <epoxy/gl.h>

#include <cmath>

#include "support/gl/GlFixture.h"

using namespace gltest;
using native::gl::Affine;
using native::gl::DrawState;
using native::gl::Rect;

class Clip : public GlRender {
protected:
    void fillAll(std::uint32_t rgb) { renderer->fillRect(DrawState{}, Rect{0, 0, kSize, kSize}, rgb, 1.0); }
};

TEST_P(Clip, ScissorUnderScaleAndTranslate) {
    begin();
    renderer->pushClip(Affine{2, 0, 0, 2, 8, 8}, Rect{0, 0, 5, 5});  // (8, 8)–(18, 18)
    fillAll(0xFF0000);
    renderer->pushClip(Affine{1, 0, 0, 1, 0, 0}, Rect{12, 0, 40, 40});  // intersected: (12, 8)–(18, 18)
    fillAll(0x00FF00);
    renderer->popClip();
    renderer->popClip();
    EXPECT_EQ(renderer->clipDepth(), 0);
    renderer->fillRect(DrawState{}, Rect{40, 40, 4, 4}, 0x0000FF, 1.0);
    EXPECT_COLOR(at(8, 8), argb(1, 1, 0, 0));
    EXPECT_COLOR(at(11, 17), argb(1, 1, 0, 0));
    EXPECT_COLOR(at(12, 8), argb(1, 0, 1, 0));
    EXPECT_COLOR(at(17, 17), argb(1, 0, 1, 0));
    EXPECT_COLOR(at(18, 10), 0);
    EXPECT_COLOR(at(10, 18), 0);
    EXPECT_COLOR(at(7, 7), 0);
    EXPECT_COLOR(at(41, 41), argb(1, 0, 0, 1));  // clipping ended
}

// A clip holding the whole target (a camera's view) cuts nothing; clips
// nested in it still cut, and popping them leaves it cutting nothing.
TEST_P(Clip, ClipOverTheWholeTargetAroundNestedClips) {
    begin();
    renderer->pushClip(Affine{}, Rect{-2, -2, kSize + 4, kSize + 4});
    renderer->pushClip(Affine{}, Rect{10, 10, 4, 4});
    fillAll(0xFF0000);
    renderer->popClip();
    renderer->fillRect(DrawState{}, Rect{0, 0, kSize, 8}, 0x00FF00, 1.0);
    renderer->pushClip(Affine{}, Rect{40, 40, 4, 4});
    fillAll(0x0000FF);
    renderer->popClip();
    renderer->fillRect(DrawState{}, Rect{0, kSize - 8, kSize, 8}, 0xFFFFFF, 1.0);
    renderer->popClip();
    EXPECT_COLOR(at(11, 11), argb(1, 1, 0, 0));
    EXPECT_COLOR(at(41, 41), argb(1, 0, 0, 1));
    EXPECT_COLOR(at(9, 9), 0);
    EXPECT_COLOR(at(30, 30), 0);
    EXPECT_COLOR(at(0, 0), argb(1, 0, 1, 0));
    EXPECT_COLOR(at(kSize - 1, 3), argb(1, 0, 1, 0));
    EXPECT_COLOR(at(0, kSize - 1), argb(1, 1, 1, 1));
    EXPECT_COLOR(at(kSize - 1, kSize - 1), argb(1, 1, 1, 1));
}

TEST_P(Clip, EmptyClipHidesEverything) {
    begin();
    renderer->pushClip(Affine{}, Rect{0, 0, 0, 0});
    fillAll(0xFFFFFF);
    renderer->popClip();
    EXPECT_COLOR(at(0, 0), 0);
    EXPECT_COLOR(at(32, 32), 0);
}

TEST_P(Clip, StencilUnderRotation) {
    begin();
    ASSERT_TRUE(renderer->hasStencil());
    // A 20 × 20 square turned 45° about (32, 32).
    const double c = std::cos(M_PI / 4), s = std::sin(M_PI / 4);
    Affine rot{c, s, -s, c, 32, 32};
    renderer->pushClip(rot, Rect{-10, -10, 20, 20});
    fillAll(0xFF0000);
    // Nested: an axis-aligned band through the centre, inside the diamond.
    renderer->pushClip(rot, Rect{-10, -2, 20, 4});
    fillAll(0x00FF00);
    renderer->popClip();
    renderer->fillRect(DrawState{}, Rect{0, 0, kSize, 30}, 0x0000FF, 1.0);
    renderer->popClip();
    EXPECT_COLOR(at(32, 32), argb(1, 0, 1, 0));
    EXPECT_COLOR(at(32, 20), argb(1, 0, 0, 1));  // top half, after the inner pop
    EXPECT_COLOR(at(32, 40), argb(1, 1, 0, 0));
    EXPECT_COLOR(at(27, 27), argb(1, 0, 0, 1));  // band, then covered by the top half
    EXPECT_COLOR(at(38, 38), argb(1, 0, 1, 0));  // band along the diagonal
    EXPECT_COLOR(at(23, 41), 0);                 // corner of the bounding box: outside the diamond
    EXPECT_COLOR(at(41, 23), 0);
    EXPECT_COLOR(at(32, 50), 0);
    // The stencil is back to zero: nothing clips any more.
    fillAll(0xFFFFFF);
    EXPECT_COLOR(at(23, 41), argb(1, 1, 1, 1));
}

// Whatever the stencil buffer held before the frame (here: left by other
// GL code), stencil clips start from a clean one, also outside a scissor
// clip in force when the frame's first stencil clip is pushed.
TEST_P(Clip, StencilClipsIgnoreStencilLeftBeforeTheFrame) {
    begin();
    ASSERT_TRUE(renderer->hasStencil());
    renderer->endFrame();
    glDisable(GL_SCISSOR_TEST);
    glStencilMask(0xFF);
    glClearStencil(0x55);
    glClear(GL_STENCIL_BUFFER_BIT);
    begin();
    const double c = std::cos(M_PI / 4), s = std::sin(M_PI / 4);
    // First diamond, inside a scissor over the left half.
    renderer->pushClip(Affine{}, Rect{0, 0, 32, 64});
    renderer->pushClip(Affine{c, s, -s, c, 16, 16}, Rect{-6, -6, 12, 12});
    fillAll(0xFF0000);
    renderer->popClip();
    renderer->popClip();
    // Second diamond, in the right half, outside that scissor.
    renderer->pushClip(Affine{c, s, -s, c, 48, 48}, Rect{-6, -6, 12, 12});
    fillAll(0x00FF00);
    renderer->popClip();
    EXPECT_COLOR(at(16, 16), argb(1, 1, 0, 0));
    EXPECT_COLOR(at(48, 48), argb(1, 0, 1, 0));
    EXPECT_COLOR(at(11, 11), 0);  // bounding-box corners stay clear
    EXPECT_COLOR(at(43, 53), 0);
}

INSTANTIATE_TEST_SUITE_P(Dialects, Clip, ::testing::Values(false, true), dialectName);
