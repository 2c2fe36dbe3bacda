// Colour offsets written straight into a sprite's colour transform, with no
// tint or alpha set through the sprite (the game's clouds and halos do
// this), show under both render methods: the tile method on the GL renderer
// and the blit method, whose sprites draw the pixels they painted of
// themselves, on the software renderer. The offsets may be written before
// the first draw, changed between draws (a revived sprite takes new ones) or
// taken away again. The frames are saved as sprite-offsets-tile.png and
// sprite-offsets-blit.png.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "orb/OrbCamera.h"
#include "orb/OrbSprite.h"
#include "orb/util/OrbColorTransformUtil.h"
#include "stagekit/display/BitmapData.h"
#include "tests/orb/GameFrame.h"
#include "tests/support/Pixels.h"
#include "tests/support/gl/HiddenGl.h"

namespace {

using orb::util::OrbColorTransformUtil;

constexpr int kW = 64, kH = 32;

// Grey on the left half, transparent on the right: offsets colour the grey
// and leave the transparent half transparent.
std::shared_ptr<stagekit::display::BitmapData> greyHalf() {
    auto b = std::make_shared<stagekit::display::BitmapData>(16, 16, true, 0);
    b->fillRect({0, 0, 8, 16}, 0xFF808080u);
    return b;
}

struct Step {
    int red, green, blue;
};

struct Case {
    const char* name;
    // Offsets written before the first frame, then before each later one.
    std::vector<Step> steps;
    // What the grey half shows in the end (opaque RGB).
    std::uint32_t expected;
};

// Draws the sprite at (8, 8) on black through the steps and reads the last
// picture back.
GameFrame& drawSteps(GameFrame& f, const Case& c) {
    f.frame();
    orb::OrbG::camera->bgColor = static_cast<int>(0xFF000000u);
    auto s = orb::OrbSprite::make(8.0, 8.0, greyHalf());
    s->moves = false;
    orb::OrbG::get_state()->add(s);
    for (const Step& step : c.steps) {
        OrbColorTransformUtil::setOffsets(s->colorTransform, step.red, step.green, step.blue, 0);
        f.frame();
    }
    f.render();
    return f;
}

TEST(SpriteColorOffsets, ShowUnderBothRenderMethods) {
    const Case cases[] = {
        // 0x80 = 128: 128 - 40, 128 + 30, 128 + 70.
        {"before the first draw", {{-40, 30, 70}}, 0xFF589EC6u},
        {"changed after a draw", {{-40, 30, 70}, {100, -128, 0}}, 0xFFE40080u},
        {"taken away after a draw", {{-40, 30, 70}, {0, 0, 0}}, 0xFF808080u},
    };
    for (const char* method : {"opengl", "cairo"}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(method) + ", " + c.name);
            std::unique_ptr<GameFrame> f;
            ORB_WITH_GL(f = std::make_unique<GameFrame>(method, kW, kH));
            drawSteps(*f, c);
            if (&c == &cases[0])
                f->save(std::string("sprite-offsets-").append(f->tile ? "tile" : "blit").append(".png"));
            // Inside the grey half, at its corners and centre.
            for (auto [x, y] : {std::pair{8, 8}, std::pair{15, 23}, std::pair{11, 15}})
                EXPECT_LE(orbtest::channelDiff(f->at(x, y), c.expected), 1)
                    << x << "," << y << " " << std::hex << f->at(x, y);
            // The transparent half and the space around stay black.
            for (auto [x, y] : {std::pair{16, 8}, std::pair{23, 23}, std::pair{40, 16}, std::pair{4, 4}})
                EXPECT_EQ(f->at(x, y) & 0xFFFFFFu, 0u) << x << "," << y << " " << std::hex << f->at(x, y);
        }
    }
}

}  // namespace
