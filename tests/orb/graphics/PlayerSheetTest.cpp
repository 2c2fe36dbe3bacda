// The game's player sheet (519 × 12,824, 28 frames of 519 × 458 stacked
// vertically) loads as one graphic and is cut into its frames.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "hostkit/utils/Assets.h"
#include "orb/graphics/OrbGraphic.h"
#include "orb/graphics/frames/OrbFrame.h"
#include "orb/graphics/frames/OrbTileFrames.h"
#include "stagekit/utils/Assets.h"
#include "tests/orb/Screenshot.h"
#include "tests/orb/graphics/GraphicsFixture.h"
#include "tests/support/ScratchDir.h"

using orb::graphics::OrbGraphic;
using orb::graphics::frames::OrbTileFrames;
using orb::math::OrbPoint;

namespace {

// Serves as both the asset id and the path below ORB_SOURCE_DIR, so the sheet is looked up by the
// same string it is loaded from.
const char* kSheet = "assets/images/velora.png";

class PlayerSheet : public GraphicsFixture {
protected:
    std::filesystem::path dir = orbtest::scratchDir("orb-player-sheet");
    void SetUp() override {
        GraphicsFixture::SetUp();
        std::filesystem::create_directories(dir);
        // The manifest points at the sheet in the source tree by absolute path, so nothing is
        // copied into the scratch directory.
        std::ofstream(dir / "default.json") << R"({"assets": [{"id": ")" << kSheet << R"(", "path": ")"
                                            << ORB_SOURCE_DIR << "/" << kSheet << R"(", "type": "IMAGE"}]})";
        hostkit::utils::Assets::libraryPaths["default"] = (dir / "default.json").string();
        hostkit::utils::Assets::loadLibrary("default");
    }
    void TearDown() override {
        GraphicsFixture::TearDown();
        stagekit::utils::Assets::cache.clear();
        hostkit::utils::Assets::unloadLibrary("default");
        hostkit::utils::Assets::libraryPaths.clear();
        std::filesystem::remove_all(dir);
    }
};

TEST_F(PlayerSheet, LoadsOnceAndCutsTwentyEightFrames) {
    auto g = OrbGraphic::fromAssetKey(kSheet);
    ASSERT_TRUE(g);
    EXPECT_EQ(g->width, 519);
    EXPECT_EQ(g->height, 12824);
    EXPECT_EQ(OrbGraphic::fromAssetKey(kSheet), g);  // cached: loaded once

    // Tiles of 519 × 458 cut the 519 × 12,824 sheet into 1 column and 12824 / 458 = 28 rows;
    // asking for the same size again returns the cached collection.
    auto tiles = OrbTileFrames::fromGraphic(g, OrbPoint::get(519, 458));
    ASSERT_EQ(tiles->frames.size(), 28u);
    EXPECT_EQ(tiles->numCols, 1);
    EXPECT_EQ(tiles->numRows, 28);
    EXPECT_EQ(OrbTileFrames::fromGraphic(g, OrbPoint::get(519, 458)), tiles);
    const auto& last = tiles->frames[27];
    EXPECT_DOUBLE_EQ(last->frame->y, 27 * 458);
    EXPECT_DOUBLE_EQ(last->frame->height, 458);
    // uv holds edges as fractions of the sheet: top 27 × 458 / 12824 ≈ 0.964, bottom 28 × 458 /
    // 12824 = 1, and right 519 / 519 = 1.
    EXPECT_DOUBLE_EQ(last->uv->y, 27 * 458 / 12824.0);
    EXPECT_DOUBLE_EQ(last->uv->height, 28 * 458 / 12824.0);
    EXPECT_DOUBLE_EQ(last->uv->width, 1.0);

    // A painted frame shows the sheet's pixels of its own rectangle.
    for (int i : {0, 13, 27}) {
        auto painted = tiles->frames[static_cast<std::size_t>(i)]->paint();
        ASSERT_EQ(painted->get_width(), 519);
        ASSERT_EQ(painted->get_height(), 458);
        if (i == 13) saveShot(*painted, "player-frame-13");
        int opaque = 0;
        // Every seventh pixel is sampled, giving 66 rows by 75 columns per frame.
        for (int y = 0; y < 458; y += 7) {
            for (int x = 0; x < 519; x += 7) {
                const auto p = painted->getPixel32(x, y);
                // Frame i starts at sheet row i × 458; frame 13, for example, starts at row 5954.
                ASSERT_EQ(p, g->bitmap->getPixel32(x, y + i * 458)) << i << ": " << x << "," << y;
                // Counts fully opaque samples, so a frame cut from a blank region fails the check
                // below.
                opaque += (p >> 24) == 0xFF;
            }
        }
        EXPECT_GT(opaque, 100) << i;  // the frame is not empty
    }
}

}  // namespace
