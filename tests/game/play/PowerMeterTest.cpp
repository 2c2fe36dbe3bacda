// The power meter: its gauges' places and images, the fills that follow the
// count one gauge after another, the power level, and its quantities.
#include "game/play/PowerMeter.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "PlayerFixture.h"
#include "orb/math/OrbPoint.h"

namespace {

using game::PowerMeter;

// Runs under the player fixture so the meter's gauge images come from the game's loaded assets.
class PowerMeterTest : public PlayerFixture {
protected:
    // The game's gauges of 10, 30 and 70 feathers, so a gauge fills at a running count of 10, 40
    // and 110.
    std::shared_ptr<PowerMeter> gameMeter() { return PowerMeter::make(std::vector<int>{10, 30, 70}); }
};

TEST_F(PowerMeterTest, GaugesOfFillUnderOutlineAlongTheBottomLeft) {
    auto m = gameMeter();
    EXPECT_EQ(m->value, 0);
    EXPECT_EQ(m->qty, (std::vector<int>{10, 30, 70}));
    // Two members per gauge, a fill followed by its outline, so three gauges make six.
    ASSERT_EQ(m->length, 6);
    ASSERT_EQ(m->meter.size(), 3u);
    // Gauges are 104 apart from x = 40: an 84-wide image and a 20-pixel gap.
    const double xs[] = {40, 144, 248};
    for (int i = 0; i < 3; ++i) {
        auto fill = m->members[static_cast<std::size_t>(2 * i)];
        auto outline = m->members[static_cast<std::size_t>(2 * i + 1)];
        SCOPED_TRACE(i);
        EXPECT_EQ(fill, m->meter[static_cast<std::size_t>(i)]) << "the fill comes first, under its outline";
        EXPECT_EQ(fill->frameWidth, 84);
        EXPECT_EQ(fill->frameHeight, 84);
        // A 1 × 1 box centred in the image; the image stays at (x, 956).
        EXPECT_DOUBLE_EQ(fill->width, 1);
        EXPECT_DOUBLE_EQ(fill->height, 1);
        // The 1 × 1 box is centred in the 84 × 84 image, at (84 − 1) / 2 = 41.5 from its left
        // edge.
        EXPECT_DOUBLE_EQ(fill->x, xs[i] + 41.5);
        EXPECT_DOUBLE_EQ(fill->y, 956 + 41.5);
        EXPECT_DOUBLE_EQ(fill->x - fill->offset->x, xs[i]);
        EXPECT_DOUBLE_EQ(fill->y - fill->offset->y, 956);
        // The origin at the image's middle makes the fill grow outward from the centre as its
        // scale rises.
        EXPECT_DOUBLE_EQ(fill->origin->x, 42);
        EXPECT_DOUBLE_EQ(fill->origin->y, 42);
        // A new meter shows every fill at scale 0, that is, empty.
        EXPECT_DOUBLE_EQ(fill->scale->x, 0);
        EXPECT_DOUBLE_EQ(fill->scale->y, 0);
        EXPECT_DOUBLE_EQ(outline->x, xs[i]);
        EXPECT_DOUBLE_EQ(outline->y, 956);
        EXPECT_DOUBLE_EQ(outline->width, 84);
        EXPECT_DOUBLE_EQ(outline->scale->x, 1);
        EXPECT_NE(outline->graphic, fill->graphic) << "outline and fill are different images";
    }
    EXPECT_EQ(m->getFilled(), 0);
}

TEST_F(PowerMeterTest, FillsFollowTheCountOneGaugeAfterAnother) {
    struct Case {
        int value;
        double first, second, third;
        int filled;
    };
    // A gauge's scale is the count past the earlier gauges over its own quantity, held to 0..1.
    // For 75: the first two are full (40 used), so the third is (75 − 40) / 70 = 0.5. A negative
    // count is kept as given but leaves every gauge empty.
    const Case cases[] = {
        {0, 0, 0, 0, 0},           {1, 0.1, 0, 0, 0},        {9, 0.9, 0, 0, 0}, {10, 1, 0, 0, 1},
        {25, 1, 0.5, 0, 1},        {39, 1, 29.0 / 30, 0, 1}, {40, 1, 1, 0, 2},  {75, 1, 1, 0.5, 2},
        {109, 1, 1, 69.0 / 70, 2}, {110, 1, 1, 1, 3},        {500, 1, 1, 1, 3}, {-5, 0, 0, 0, 0},
    };
    auto m = gameMeter();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(m->set_value(c.value), c.value);
        EXPECT_EQ(m->value, c.value);
        const double expected[] = {c.first, c.second, c.third};
        for (int i = 0; i < 3; ++i) {
            EXPECT_DOUBLE_EQ(m->meter[static_cast<std::size_t>(i)]->scale->x, expected[i]) << "gauge " << i;
            EXPECT_DOUBLE_EQ(m->meter[static_cast<std::size_t>(i)]->scale->y, expected[i]) << "gauge " << i;
        }
        EXPECT_EQ(m->getFilled(), c.filled);
    }
}

TEST_F(PowerMeterTest, LoweringTheCountEmptiesTheGaugesAgain) {
    auto m = gameMeter();
    m->set_value(120);
    ASSERT_EQ(m->getFilled(), 3);
    m->set_value(45);
    EXPECT_EQ(m->getFilled(), 2);
    // After 45, the third gauge keeps 45 − 40 = 5 of its 70.
    EXPECT_DOUBLE_EQ(m->meter[2]->scale->x, 5.0 / 70);
    m->set_value(12);
    EXPECT_EQ(m->getFilled(), 1);
    // After 12, the second gauge holds 12 − 10 = 2 of its 30, and the third drops back to 0.
    EXPECT_DOUBLE_EQ(m->meter[1]->scale->x, 2.0 / 30);
    EXPECT_DOUBLE_EQ(m->meter[2]->scale->x, 0);
    m->set_value(0);
    EXPECT_EQ(m->getFilled(), 0);
    for (const auto& fill : m->meter) EXPECT_DOUBLE_EQ(fill->scale->x, 0);
}

TEST_F(PowerMeterTest, QuantitiesByIndexAndZeroOutside) {
    auto m = gameMeter();
    EXPECT_EQ(m->getQty(0), 10);
    EXPECT_EQ(m->getQty(1), 30);
    EXPECT_EQ(m->getQty(2), 70);
    // Any index outside the list, negative or huge, gives 0 rather than failing.
    EXPECT_EQ(m->getQty(3), 0);
    EXPECT_EQ(m->getQty(-1), 0);
    EXPECT_EQ(m->getQty(1 << 30), 0);
}

TEST_F(PowerMeterTest, OtherQuantityListsAndTheEmptyMeter) {
    auto one = PowerMeter::make(std::vector<int>{4});
    ASSERT_EQ(one->length, 2);
    one->set_value(3);
    EXPECT_DOUBLE_EQ(one->meter[0]->scale->x, 0.75);
    EXPECT_EQ(one->getFilled(), 0);
    one->set_value(4);
    EXPECT_EQ(one->getFilled(), 1);

    auto four = PowerMeter::make(std::vector<int>{1, 1, 1, 1});
    // The fourth gauge's box: 40 + 3 × 104 to its image, plus 41.5 to the centre.
    EXPECT_DOUBLE_EQ(four->meter[3]->x, 3 * 104 + 40 + 41.5);
    four->set_value(3);
    EXPECT_EQ(four->getFilled(), 3);

    auto none = PowerMeter::make();
    EXPECT_EQ(none->length, 0);
    // With no gauges the count is still stored and returned.
    EXPECT_EQ(none->set_value(7), 7);
    EXPECT_EQ(none->getFilled(), 0) << "no gauges: nothing to fill";
    EXPECT_EQ(none->getQty(0), 0);
}

TEST_F(PowerMeterTest, AQuantityThatIsNotPositiveIsRefused) {
    // A zero anywhere in the list is refused, not only at its start.
    for (const auto& bad : {std::vector<int>{10, 0, 70}, std::vector<int>{-3}}) {
        EXPECT_THROW(PowerMeter::make(bad), std::invalid_argument);
    }
}

}  // namespace
