#pragma once
// A game on an off-screen stage under one render method ("opengl": tile
// method, read back from the GL renderer; "cairo": blit method, read back
// from the software renderer), advanced frame by frame on a fake clock. The
// engine's splash is skipped unless asked for. Under the tile method it makes
// its hidden GL context with gltest::hiddenContext, so a test makes it inside
// ORB_WITH_GL, or with ORB_GAME_FRAME (below), to be unavailable where the
// machine has no GL.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "native/gl/HiddenContext.h"
#include "native/image/Png.h"
#include "orb/OrbG.h"
#include "orb/OrbGame.h"
#include "orb/OrbState.h"
#include "stagekit/display/SoftwareRenderer.h"
#include "stagekit/display/Stage.h"
#include "stagekit/render/GlStageRenderer.h"
#include "tests/support/gl/HiddenGl.h"

struct GameFrame {
    GameFrame(const char* contextType, int w, int h, bool skipSplash = true) : width(w), height(h) {
        tile = std::string(contextType) == "opengl";
        if (tile) context = gltest::hiddenContext();
        stage = stagekit::display::Stage::create(nullptr, w, h);
        stage->setContextType(contextType);
        game = orb::OrbGame::make(
            w, h, [] { return orb::OrbState::make(); }, 60, 60, skipSplash);
        game->getTimer = [this] { return now; };
        stage->addChild(game);
    }
    ~GameFrame() {
        orb::OrbG::game = nullptr;
        game.reset();
        stage.reset();
        gl.reset();
    }
    // One frame on the clock (17 ms: one fixed step, now and then two).
    void frame() {
        now += 17;
        stage->frame();
    }
    // Renders the stage and keeps its pixels (unpremultiplied 0xAARRGGBB).
    // Only the rows [fromRow, toRow) are read back when given (the rest stay
    // 0): reading the GL picture costs a call per pixel.
    void render(int fromRow = 0, int toRow = -1) {
        pixels.assign(static_cast<std::size_t>(width) * height, 0);
        const int y0 = std::max(0, fromRow), y1 = toRow < 0 ? height : std::min(height, toRow);
        if (tile) {
            if (!gl) gl = std::make_shared<stagekit::render::GlStageRenderer>();
            gl->render(*stage, nullptr);
            for (int y = y0; y < y1; ++y)
                for (int x = 0; x < width; ++x) pixels[std::size_t(y) * width + x] = gl->pixel(x, y);
        } else {
            stagekit::display::SoftwareRenderer sw;
            sw.render(*stage, nullptr);
            for (int y = y0; y < y1; ++y)
                for (int x = 0; x < width; ++x) pixels[std::size_t(y) * width + x] = sw.pixel(x, y);
        }
    }
    std::uint32_t at(int x, int y) const { return pixels[std::size_t(y) * width + x]; }
    // Saves the rendered pixels as a PNG in the working folder.
    void save(const std::string& file) const {
        auto png = native::image::Png::encode(pixels.data(), width, height, width * 4, false);
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    }

    int width, height;
    bool tile = false;
    std::unique_ptr<native::gl::HiddenContext> context;
    std::shared_ptr<stagekit::display::Stage> stage;
    std::shared_ptr<orb::OrbGame> game;
    std::shared_ptr<stagekit::render::GlStageRenderer> gl;
    std::vector<std::uint32_t> pixels;
    int now = 1000;
};

// A GameFrame `name` made with the arguments, in a test body or a fixture's
// SetUp; where it needs a GL context the machine cannot make, the test ends
// there as unavailable.
#define ORB_GAME_FRAME(name, ...)                                       \
    std::unique_ptr<GameFrame> name##Made;                              \
    ORB_WITH_GL(name##Made = std::make_unique<GameFrame>(__VA_ARGS__)); \
    GameFrame& name = *name##Made
