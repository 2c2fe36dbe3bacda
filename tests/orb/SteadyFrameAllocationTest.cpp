// A busy little scene under the tile method draws its steady frames without
// taking memory from the heap: from the start of the game's draw to the end
// of its batching (the cameras' draw stacks turned into canvas commands),
// nothing is allocated once the scene has run for a while. The scene holds
// sprites of several graphics (plain, turned, faded, tinted), an animation,
// particles, a text with an outline and a second camera; a text whose new
// value keeps its size is redrawn into the graphic it has.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "orb/OrbCamera.h"
#include "orb/OrbG.h"
#include "orb/OrbSprite.h"
#include "orb/OrbState.h"
#include "orb/animation/OrbAnimationController.h"
#include "orb/effects/particles/OrbEmitter.h"
#include "orb/graphics/tile/OrbDrawBaseItem.h"
#include "orb/math/OrbPoint.h"
#include "orb/math/OrbRandom.h"
#include "orb/system/frontEnds/BitmapFrontEnd.h"
#include "orb/system/frontEnds/CameraFrontEnd.h"
#include "orb/system/frontEnds/SignalFrontEnd.h"
#include "orb/text/OrbText.h"
#include "orb/text/OrbTextBorderStyle.h"
#include "stagekit/display/BitmapData.h"
#include "stagekit/text/Font.h"
#include "stagekit/text/TextField.h"
#include "support/CountingAllocator.h"
#include "tests/orb/GameFrame.h"
#include "tests/support/EmbeddedFont.h"
#include "tests/support/gl/HiddenGl.h"

using orb::OrbG;
using orb::OrbSprite;

namespace {

constexpr int kW = 320, kH = 240;

// Allocations of this thread between the game's pre-draw and post-draw
// signals, summed over the frames.
std::uint64_t drawStart = 0, drawAllocations = 0;
void onPreDraw() { drawStart = benchsupport::allocationsHere(); }
void onPostDraw() { drawAllocations += benchsupport::allocationsHere() - drawStart; }

orb::graphics::OrbGraphicAsset solid(int w, int h, std::uint32_t color, const std::string& key) {
    auto bitmap = std::make_shared<stagekit::display::BitmapData>(w, h, true, color);
    return OrbG::bitmap->add(bitmap, false, key);
}

// The busy scene on a GL game; its text sprite has an outline. Made inside
// ORB_WITH_GL: the game makes a GL context.
struct BusyScene {
    BusyScene() {
        f = std::make_unique<GameFrame>("opengl", kW, kH);
        stagekit::text::Font::unregisterAll();
        if (const auto font = registerEmbeddedFont("HOSTKIT_font___ASSET__orb_fonts_nokiafc22_ttf"); !font) {
            ADD_FAILURE() << "the default font is not built in: " << font.message();
            return;
        }
        f->frame();
        OrbG::random = orb::math::OrbRandom::make(7);
        auto& state = *OrbG::get_state();

        const auto red = solid(16, 16, 0xFFFF0000u, "steady:red");
        const auto green = solid(12, 20, 0xFF00FF00u, "steady:green");
        for (int i = 0; i < 20; ++i) {
            auto s = OrbSprite::make(10 + i * 14, 20, i % 2 ? red : green);
            if (i % 3 == 0) s->angle = 15.0 * i;
            if (i % 4 == 0) s->set_alpha(0.5);
            if (i % 5 == 0) s->set_color(0x8080FF);
            if (i % 3 == 1) s->angularVelocity = 90;
            state.add(s);
        }
        // Four 8 × 8 frames in a strip, cycling.
        auto strip = solid(32, 8, 0xFFFFFF00u, "steady:strip");
        auto walker = OrbSprite::make(100, 120);
        walker->loadGraphic(strip, true, 8, 8);
        walker->animation->add("walk", std::make_shared<std::vector<int>>(std::vector<int>{0, 1, 2, 3}), 30);
        walker->animation->play("walk");
        state.add(walker);
        auto emitter = orb::effects::particles::OrbEmitter::make(160, 160);
        emitter->loadParticles(solid(4, 4, 0xFFFFFFFFu, "steady:spark"), 40, 0);
        emitter->speed->set(20, 60);
        // Particles live alike, so as many are alive in each steady frame.
        emitter->lifespan->set(0.5, 0.5);
        emitter->start(false, 0.02, 0);
        state.add(emitter);
        label = orb::text::OrbText::make(10, 200, 0.0, "STEADY", 16);
        label->setFormat(std::nullopt, 16, static_cast<int>(0xFFFFFFFFu), std::nullopt,
                         orb::text::OrbTextBorderStyle::OUTLINE, static_cast<int>(0xFF000000u));
        state.add(label);
        auto second = orb::OrbCamera::make(kW / 2, 0, kW / 2, kH / 2, 1);
        OrbG::cameras->add(second, true);
    }
    ~BusyScene() {
        OrbG::signals->preDraw->remove(&onPreDraw);
        OrbG::signals->postDraw->remove(&onPostDraw);
        stagekit::text::Font::unregisterAll();
    }
    // Counts the draw's allocations from here on.
    void watchDraws() {
        OrbG::signals->preDraw->add(&onPreDraw);
        OrbG::signals->postDraw->add(&onPostDraw);
        drawAllocations = 0;
    }

    std::unique_ptr<GameFrame> f;
    std::shared_ptr<orb::text::OrbText> label;
};

TEST(SteadyFrame, DrawingAndBatchingABusySceneAllocatesNothing) {
    std::unique_ptr<BusyScene> made;
    ORB_WITH_GL(made = std::make_unique<BusyScene>());
    BusyScene& scene = *made;
    ASSERT_TRUE(scene.f && OrbG::renderTile);
    for (int i = 0; i < 60; ++i) scene.f->frame();
    scene.watchDraws();
    for (int i = 0; i < 30; ++i) scene.f->frame();
    // Both cameras drew their batches: the test watched real drawing.
    EXPECT_GE(orb::graphics::tile::OrbDrawBaseItem::drawCalls, 8);
    EXPECT_EQ(drawAllocations, 0u);
}

// A score that changes every few frames, through values of the same width,
// as a game's HUD has it: setting the text and drawing it again (the layout,
// every copy of the outline, the glyphs) take nothing from the heap once
// each value has been shown.
TEST(SteadyFrame, AChangingTextIsSetAndRedrawnWithoutAllocating) {
    std::unique_ptr<BusyScene> made;
    ORB_WITH_GL(made = std::make_unique<BusyScene>());
    BusyScene& scene = *made;
    ASSERT_TRUE(scene.f && OrbG::renderTile);
    const std::string values[] = {"SCORE 370", "SCORE 703", "SCORE 037", "SCORE 730", "SCORE 307"};
    std::uint64_t setAllocations = 0;
    int changes = 0;
    auto run = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            if (i % 3 == 0) {
                const auto before = benchsupport::allocationsHere();
                scene.label->set_text(values[changes++ % std::size(values)]);
                setAllocations += benchsupport::allocationsHere() - before;
            }
            scene.f->frame();
        }
    };
    run(60);
    setAllocations = 0;
    scene.watchDraws();
    const auto revisionBefore = scene.label->textField->get_revision();
    run(30);
    EXPECT_GE(orb::graphics::tile::OrbDrawBaseItem::drawCalls, 8);
    // The text really changed and was laid out again.
    EXPECT_GT(scene.label->textField->get_revision(), revisionBefore);
    EXPECT_EQ(scene.label->text, values[(changes - 1) % std::size(values)]);
    EXPECT_EQ(setAllocations, 0u);
    EXPECT_EQ(drawAllocations, 0u);
}

// A score whose width changes every few frames: it grows, shrinks, grows
// again and at last grows past every width it has had. The text keeps its
// graphic, and its bitmap's storage, through each of these sizes: only the
// frame after the widest value yet may take from the heap (the bitmap grows).
TEST(SteadyFrame, ATextChangingWidthIsRedrawnWithoutAllocating) {
    std::unique_ptr<BusyScene> made;
    ORB_WITH_GL(made = std::make_unique<BusyScene>());
    BusyScene& scene = *made;
    ASSERT_TRUE(scene.f && OrbG::renderTile);
    const std::string values[] = {"SCORE 9",         "SCORE 1234567", "SCORE 42",
                                  "SCORE 123456789", "SCORE 7",       "SCORE 31415"};
    const std::string widest = "SCORE 12345678901234";
    std::size_t next = 0;
    // Draw allocations of each frame, and the label's width it showed.
    std::vector<std::uint64_t> perFrame;
    std::vector<int> widths;
    auto run = [&](int frames, const std::string* last) {
        for (int i = 0; i < frames; ++i) {
            if (i % 3 == 0) scene.label->set_text(last && i == frames - 3 ? *last : values[next++ % 6]);
            const auto before = drawAllocations;
            scene.f->frame();
            perFrame.push_back(drawAllocations - before);
            widths.push_back(scene.label->frameWidth);
        }
    };
    run(60, nullptr);
    scene.watchDraws();
    perFrame.clear();
    widths.clear();
    const auto graphic = scene.label->graphic;
    const auto key = graphic->key;
    run(30, &widest);
    EXPECT_GE(orb::graphics::tile::OrbDrawBaseItem::drawCalls, 8);
    // The width really went up and down, and the last value is the widest.
    const int widestShown = *std::max_element(widths.begin(), widths.end() - 3);
    EXPECT_LT(*std::min_element(widths.begin(), widths.end()), widestShown);
    EXPECT_GT(widths.back(), widestShown);
    EXPECT_EQ(scene.label->graphic, graphic);
    EXPECT_EQ(scene.label->graphic->key, key);
    for (std::size_t i = 0; i + 3 < perFrame.size(); ++i)
        EXPECT_EQ(perFrame[i], 0u) << "frame " << i << ", width " << widths[i];
}

}  // namespace
