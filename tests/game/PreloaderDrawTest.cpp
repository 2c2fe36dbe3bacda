// The loading screen drawn by the GL stage renderer and by the software
// renderer: the gradient's top colour at the top edge, on a wide stage the
// colour 56% of the way down the ramp at the bottom edge, on a tall stage the
// last colour there, and the white percentage in the middle. The frames are
// saved as preloader-gl-<w>x<h>.png and preloader-software-<w>x<h>.png.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "game/Preloader.h"
#include "native/gl/HiddenContext.h"
#include "native/image/Png.h"
#include "runtime/Clock.h"
#include "stagekit/display/SoftwareRenderer.h"
#include "stagekit/display/Stage.h"
#include "stagekit/render/GlStageRenderer.h"
#include "tests/support/Pixels.h"
#include "tests/support/gl/HiddenGl.h"

namespace {

using orbtest::channelDiff;

using game::Preloader;
using stagekit::display::Stage;

// The ramp from the top colour to the bottom colour at share t.
std::uint32_t ramp(double t) {
    auto mix = [t](int shift) {
        const double a = (Preloader::TOP_COLOR >> shift) & 0xFF;
        const double b = (Preloader::BOTTOM_COLOR >> shift) & 0xFF;
        return static_cast<std::uint32_t>(std::lround(a + (b - a) * t)) << shift;
    };
    return 0xFF000000u | mix(16) | mix(8) | mix(0);
}

struct Size {
    int w, h;
};

void PrintTo(const Size& s, std::ostream* os) { *os << s.w << " x " << s.h; }

class PreloaderDraw : public ::testing::TestWithParam<std::tuple<std::string, Size>> {
protected:
    void SetUp() override {
        clock.install();
        if (std::get<0>(GetParam()) == "gl") ORB_WITH_GL(context = gltest::hiddenContext());
    }

    // Renders the stage with the test's renderer into pixels.
    void render(Stage& stage) {
        const int w = stage.get_stageWidth(), h = stage.get_stageHeight();
        pixels.assign(static_cast<std::size_t>(w) * h, 0);
        width = w;
        if (std::get<0>(GetParam()) == "gl") {
            stagekit::render::GlStageRenderer gl;
            gl.render(stage, nullptr);
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) pixels[std::size_t(y) * w + x] = gl.pixel(x, y);
        } else {
            stagekit::display::SoftwareRenderer sw;
            sw.render(stage, nullptr);
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) pixels[std::size_t(y) * w + x] = sw.pixel(x, y);
        }
    }
    std::uint32_t at(int x, int y) const { return pixels[std::size_t(y) * width + x]; }
    void save(const std::string& file, int h) const {
        auto png = native::image::Png::encode(pixels.data(), width, h, width * 4, false);
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    }

    runtime::Clock::Manual clock{1000};
    std::unique_ptr<native::gl::HiddenContext> context;
    std::vector<std::uint32_t> pixels;
    int width = 0;
};

TEST_P(PreloaderDraw, GradientAndPercentage) {
    const auto [renderer, size] = GetParam();
    auto stage = Stage::create(nullptr, size.w, size.h);
    auto screen = Preloader::make();
    stage->addChild(screen);
    screen->update(0.42);
    render(*stage);
    save(std::string("preloader-") + renderer + "-" + std::to_string(size.w) + "x" + std::to_string(size.h) +
             ".png",
         size.h);

    const double m = std::max(size.w, size.h);
    // Down the left edge, clear of the text: the ramp, m pixels long.
    for (int y : {0, size.h / 4, size.h / 2 - 60, size.h - 1}) {
        EXPECT_LE(channelDiff(at(3, y), ramp((y + 0.5) / m)), 3) << "row " << y;
        EXPECT_LE(channelDiff(at(size.w - 4, y), ramp((y + 0.5) / m)), 3) << "row " << y << ", right";
    }
    if (size.w > size.h) {
        // The bottom edge about 56% of the way to the bottom colour.
        EXPECT_GT(channelDiff(at(3, size.h - 1), Preloader::BOTTOM_COLOR), 30);
    } else {
        EXPECT_LE(channelDiff(at(3, size.h - 1), Preloader::BOTTOM_COLOR), 3) << "the full ramp";
    }
    // The percentage: white glyph pixels in the band below the field's top,
    // around the middle, and none far to the sides.
    const int top = static_cast<int>(size.h * 0.5 - 35);
    int white = 0, whiteAtSides = 0;
    for (int y = top; y < top + 80 && y < size.h; ++y)
        for (int x = 0; x < size.w; ++x) {
            if (channelDiff(at(x, y), 0xFFFFFFFFu) > 20) continue;
            if (std::abs(x - size.w / 2) < 150)
                ++white;
            else
                ++whiteAtSides;
        }
    EXPECT_GT(white, 150);
    EXPECT_EQ(whiteAtSides, 0) << "centred";
}

INSTANTIATE_TEST_SUITE_P(Renderers, PreloaderDraw,
                         ::testing::Combine(::testing::Values(std::string("gl"), std::string("software")),
                                            ::testing::Values(Size{854, 480}, Size{480, 854})));

}  // namespace
