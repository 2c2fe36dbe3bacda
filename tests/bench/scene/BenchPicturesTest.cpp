// The bunnymark compares like with like: two sprites of the sheet (frames 0
// and 5) at fixed places, drawn in the benchmark window by the plain-GL
// reference loop, by a stage canvas filled as the platform path fills it, and
// by the engine (OrbSprites through the game's frame loop), show the sheet's
// own pixels where the sprites stand, black around them, and the same
// picture all three ways (the engine adds its mouse cursor). The frames are saved as bench-<path>.png.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "orb/OrbCamera.h"
#include "orb/OrbG.h"
#include "orb/OrbSprite.h"
#include "orb/animation/OrbAnimationController.h"
#include "orb/system/frontEnds/BitmapFrontEnd.h"
#include "scene/BunnySheet.h"
#include "scene/EngineFrame.h"
#include "stagekit/display/BitmapData.h"
#include "stagekit/display/Graphics.h"
#include "stagekit/display/Sprite.h"
#include "stagekit/display/Stage.h"
#include "support/BenchWindow.h"
#include "support/ReferenceLoop.h"
#include "support/gl/EngineLikeShader.h"

namespace {

using benchsupport::BenchWindow;
using namespace benchscene;

struct Placed {
    int x, y, frame;
};
const Placed kSprites[] = {{100, 100, 0}, {301, 203, 5}};

std::uint32_t sheetPixel(int frame, int px, int py) {
    static const auto sheet = bunnySheetPixels();
    const int sx = (frame % 4) * kFrameSide + px, sy = (frame / 4) * kFrameSide + py;
    return sheet[std::size_t(sy) * kSheetSide + sx];
}

std::shared_ptr<stagekit::display::BitmapData> sheetBitmap() {
    auto pixels = bunnySheetPixels();
    auto b = std::make_shared<stagekit::display::BitmapData>(kSheetSide, kSheetSide, true, 0);
    std::copy(pixels.begin(), pixels.end(), b->mutableData());
    b->markChanged();
    return b;
}

// Every pixel of each sprite shows the sheet (over black: the sheet is
// opaque inside its discs, clear outside), and the ring around it is black.
void expectSprites(const std::vector<std::uint32_t>& frame, const std::string& path) {
    auto at = [&](int x, int y) { return frame[std::size_t(y) * BenchWindow::kWidth + x]; };
    for (const Placed& s : kSprites) {
        int disc = 0;
        for (int py = 0; py < kFrameSide; ++py)
            for (int px = 0; px < kFrameSide; ++px) {
                const std::uint32_t want = sheetPixel(s.frame, px, py) | 0xFF000000u;
                disc += want != 0xFF000000u;
                ASSERT_EQ(at(s.x + px, s.y + py), want)
                    << path << " frame " << s.frame << " at " << px << "," << py;
            }
        EXPECT_GT(disc, 100) << path;
        for (int k = -2; k < kFrameSide + 2; ++k) {
            EXPECT_EQ(at(s.x + k, s.y - 2), 0xFF000000u) << path;
            EXPECT_EQ(at(s.x - 2, s.y + k), 0xFF000000u) << path;
            EXPECT_EQ(at(s.x + kFrameSide + 1, s.y + k), 0xFF000000u) << path;
        }
    }
    EXPECT_EQ(at(900, 600), 0xFF000000u) << path;
}

std::vector<std::uint32_t> finishAndRead(const std::string& name) {
    auto& w = BenchWindow::get();
    w.finish();
    auto pixels = w.readFrame();
    w.saveFrame("bench-" + name + ".png");
    w.swap();
    return pixels;
}

// The engine's scene: the sprites as OrbSprites of one cached graphic.
class SpritesState : public TimedState {
    ORB_CLASS(SpritesState, TimedState)
    void create() override {
        TimedState::create();
        orb::OrbG::camera->bgColor = static_cast<int>(0xFF000000u);
        auto graphic = orb::OrbG::bitmap->add(sheetBitmap(), false, std::string("test-sheet"));
        for (const Placed& s : kSprites) {
            auto sprite = orb::OrbSprite::make(s.x, s.y);
            sprite->loadGraphic(graphic, true, kFrameSide, kFrameSide);
            sprite->animation->set_frameIndex(s.frame);
            add(sprite);
        }
    }
};

TEST(BenchPictures, ReferenceLoopStageAndEngineShowTheSameSprites) {
    auto& w = BenchWindow::get();

    // The plain-GL reference loop.
    const auto pixels = bunnySheetPixels();
    benchsupport::ReferenceLoop loop(pixels.data(), kSheetSide, kSheetSide);
    std::vector<benchsupport::ReferenceLoop::Quad> quads;
    constexpr float uv = float(kFrameSide) / kSheetSide;
    for (const Placed& s : kSprites) {
        const float u = float(s.frame % 4) * uv, v = float(s.frame / 4) * uv;
        quads.push_back({float(s.x), float(s.y), u, v, u + uv, v + uv, float(kFrameSide), float(kFrameSide)});
    }
    loop.draw(BenchWindow::kWidth, BenchWindow::kHeight, quads);
    const auto reference = finishAndRead("reference");
    expectSprites(reference, "reference");

    // A stage canvas filled as the platform path fills it.
    auto canvas = std::make_shared<stagekit::display::Sprite>();
    w.stage().addChild(canvas);
    auto shader = EngineLikeShader::create();
    shader->bitmap->input = sheetBitmap();
    shader->hasTransform->value = std::vector<bool>{true};
    shader->hasColorTransform->value = std::vector<bool>{false};
    std::vector<double> rects, transforms, alphas;
    for (const Placed& s : kSprites) {
        rects.insert(rects.end(), {double(s.frame % 4 * kFrameSide), double(s.frame / 4 * kFrameSide),
                                   double(kFrameSide), double(kFrameSide)});
        transforms.insert(transforms.end(), {1, 0, 0, 1, double(s.x), double(s.y)});
        alphas.insert(alphas.end(), {1, 1, 1, 1});
    }
    shader->alpha->value = alphas;
    auto& g = *canvas->get_graphics();
    g.beginShaderFill(shader);
    g.drawQuads(rects, nullptr, &transforms);
    w.renderStage();
    const auto stage = finishAndRead("platform");
    expectSprites(stage, "platform");
    w.stage().removeChild(canvas);

    // The engine: OrbSprites in a state, through the frame loop.
    auto& engine = EngineRunner::get(BenchWindow::kWidth, BenchWindow::kHeight);
    engine.show(SpritesState::make());
    const FrameSample sample = engine.frame();
    EXPECT_EQ(sample.batches, 1);  // both sprites in one batch of the camera
    EXPECT_GT(sample.draw, 0);
    EXPECT_GT(sample.total, sample.engine());
    engine.enterFrame();
    w.renderStage();
    const auto engineFrame = finishAndRead("engine");
    expectSprites(engineFrame, "engine");

    EXPECT_EQ(stage, reference);
    // The engine also shows its mouse cursor where the pointer stands (the
    // window's top-left corner): the rest of the picture is the same.
    int differing = 0, cursor = 0;
    for (int y = 0; y < BenchWindow::kHeight; ++y)
        for (int x = 0; x < BenchWindow::kWidth; ++x) {
            const std::size_t i = std::size_t(y) * BenchWindow::kWidth + x;
            if (engineFrame[i] == reference[i]) continue;
            ++(x < 32 && y < 32 ? cursor : differing);
        }
    EXPECT_EQ(differing, 0);
    EXPECT_GT(cursor, 0);
}

}  // namespace
