#include "orb/util/OrbBitmapDataUtil.h"

#include <gtest/gtest.h>

#include "runtime/Exception.h"
#include "stagekit/display/BitmapData.h"
#include "tests/orb/Screenshot.h"

using orb::util::OrbBitmapDataUtil;
using stagekit::display::BitmapData;
using stagekit::geom::Rectangle;

namespace {

constexpr std::uint32_t RED = 0xFFFF0000u, BLUE = 0xFF0000FFu;

// 20 × 10: red on the left half, blue on the right.
BitmapData brush() {
    BitmapData b(20, 10, true, BLUE);
    b.fillRect(Rectangle(0, 0, 10, 10), RED);
    return b;
}

TEST(OrbBitmapDataUtil, GridSizes) {
    struct Case {
        int rotations;
        bool autoBuffer;
        int width, height;
    };
    const Case cases[] = {
        {16, false, 80, 80}, {16, true, 120, 120}, {10, false, 80, 60}, {1, false, 20, 20},
        {2, false, 40, 20},  {3, false, 60, 20},   {5, false, 60, 40},
    };
    const auto b = brush();
    for (const auto& c : cases) {
        auto sheet = OrbBitmapDataUtil::generateRotations(b, c.rotations, false, c.autoBuffer);
        EXPECT_EQ(sheet->get_width(), c.width) << c.rotations;
        EXPECT_EQ(sheet->get_height(), c.height) << c.rotations;
    }
}

TEST(OrbBitmapDataUtil, CellsTurnRowByRow) {
    auto sheet = OrbBitmapDataUtil::generateRotations(brush(), 16);
    saveShot(*sheet, "rotations-16");
    // Cell 0 (0 degrees), centre (10, 10): red left, blue right, empty above.
    EXPECT_EQ(sheet->getPixel32(2, 10), RED);
    EXPECT_EQ(sheet->getPixel32(17, 10), BLUE);
    EXPECT_EQ(sheet->getPixel32(10, 1), 0u);
    // Cell 4 (90 degrees), row 1 column 0, centre (10, 30): red on top.
    EXPECT_EQ(sheet->getPixel32(10, 22), RED);
    EXPECT_EQ(sheet->getPixel32(10, 38), BLUE);
    EXPECT_EQ(sheet->getPixel32(2, 30), 0u);
    // Cell 8 (180 degrees), row 2 column 0, centre (10, 50): red on the right.
    EXPECT_EQ(sheet->getPixel32(17, 50), RED);
    EXPECT_EQ(sheet->getPixel32(2, 50), BLUE);
    // Cell 12 (270 degrees), row 3 column 0, centre (10, 70): red at the bottom.
    EXPECT_EQ(sheet->getPixel32(10, 78), RED);
    EXPECT_EQ(sheet->getPixel32(10, 62), BLUE);
    // Cell 2 (45 degrees): the corner of the cell stays empty.
    EXPECT_EQ(sheet->getPixel32(41, 1), 0u);
}

TEST(OrbBitmapDataUtil, ExtraCellsGoPastAFullTurn) {
    // 10 rotations: 3 rows of 4; cell 10 holds the copy at 360 degrees.
    auto sheet = OrbBitmapDataUtil::generateRotations(brush(), 10);
    EXPECT_EQ(sheet->getPixel32(40 + 2, 40 + 10), RED);
    EXPECT_EQ(sheet->getPixel32(40 + 17, 40 + 10), BLUE);
}

TEST(OrbBitmapDataUtil, NoRotationsIsRefused) {
    EXPECT_THROW(OrbBitmapDataUtil::generateRotations(brush(), 0), runtime::Exception);
    EXPECT_THROW(OrbBitmapDataUtil::generateRotations(brush(), -3), runtime::Exception);
}

}  // namespace
