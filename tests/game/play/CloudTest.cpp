// A cloud: its image and bluish tint from the shared generator, its place
// outside collisions, a new tint on revive, and its jump to the far right once
// it has passed the left edge.
#include "game/play/Cloud.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "PlayerFixture.h"
#include "orb/OrbG.h"
#include "orb/math/OrbPoint.h"
#include "orb/math/OrbRandom.h"
#include "stagekit/geom/ColorTransform.h"

namespace {

using game::Cloud;

// The nine images' sizes, in the order of the cloud list.
const std::pair<int, int> sizes[] = {{515, 335}, {361, 309}, {473, 357}, {391, 297}, {451, 357},
                                     {345, 321}, {381, 249}, {449, 271}, {429, 309}};

// Finds a cloud's image by its frame size, since each size in the table is unique; returns −1 when
// no size matches.
int imageOf(const Cloud& c) {
    for (int i = 0; i < 9; ++i)
        if (sizes[i].first == c.frameWidth && sizes[i].second == c.frameHeight) return i;
    return -1;
}

class CloudTest : public PlayerFixture {};

TEST_F(CloudTest, TheNineImagesInOrder) {
    ASSERT_EQ(Cloud::CLOUD_SPR.size(), 9u);
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(std::string(Cloud::CLOUD_SPR[static_cast<std::size_t>(i)]),
                  "assets/images/cloud_" + std::to_string(i + 1) + ".png");
}

TEST_F(CloudTest, ImageThenRedGreenBlueFromTheSharedGenerator) {
    for (int seed : {1, 42, 90210, 2000000000}) {
        SCOPED_TRACE(seed);
        // Replacing the shared generator with one of a known seed lets a twin with the same seed
        // replay the draws a cloud makes.
        orb::OrbG::random = orb::math::OrbRandom::make(seed);
        auto twin = orb::math::OrbRandom::make(seed);
        auto c = Cloud::make();
        // The twin's draws follow the construction's order: the image from 0 to 8, then the red,
        // green and blue offsets, with each bound included.
        const int index = twin->int_(0, 8);
        const int red = twin->int_(-39, 0);
        const int green = twin->int_(19, 57);
        const int blue = twin->int_(56, 92);
        EXPECT_EQ(imageOf(*c), index);
        EXPECT_DOUBLE_EQ(c->width, sizes[index].first);
        EXPECT_DOUBLE_EQ(c->height, sizes[index].second);
        EXPECT_DOUBLE_EQ(c->x, 0);
        EXPECT_DOUBLE_EQ(c->y, 0);
        EXPECT_EQ(c->allowCollisions, orb::OrbObject::NONE) << "not solid";
        EXPECT_DOUBLE_EQ(c->colorTransform->redOffset, red);
        EXPECT_DOUBLE_EQ(c->colorTransform->greenOffset, green);
        EXPECT_DOUBLE_EQ(c->colorTransform->blueOffset, blue);
        EXPECT_DOUBLE_EQ(c->colorTransform->alphaOffset, 0);
    }
}

TEST_F(CloudTest, EveryImageAndEveryTintBoundCanOccur) {
    orb::OrbG::random = orb::math::OrbRandom::make(7);
    std::set<int> images;
    std::set<int> reds, greens, blues;
    // With seed 7, 400 clouds are enough to reach every image and every value of each tint range.
    for (int i = 0; i < 400; ++i) {
        auto c = Cloud::make();
        images.insert(imageOf(*c));
        reds.insert(static_cast<int>(c->colorTransform->redOffset));
        greens.insert(static_cast<int>(c->colorTransform->greenOffset));
        blues.insert(static_cast<int>(c->colorTransform->blueOffset));
    }
    EXPECT_EQ(images, (std::set<int>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(*reds.begin(), -39);
    EXPECT_EQ(*reds.rbegin(), 0);
    EXPECT_EQ(*greens.begin(), 19);
    EXPECT_EQ(*greens.rbegin(), 57);
    EXPECT_EQ(*blues.begin(), 56);
    EXPECT_EQ(*blues.rbegin(), 92);
    // Both bounds are included: −39..0 is 40 values, 19..57 is 39 and 56..92 is 37, so every value
    // came up.
    EXPECT_EQ(reds.size(), 40u);
    EXPECT_EQ(greens.size(), 39u);
    EXPECT_EQ(blues.size(), 37u);
}

TEST_F(CloudTest, ReviveGivesANewTintButKeepsTheImage) {
    orb::OrbG::random = orb::math::OrbRandom::make(3);
    auto c = Cloud::make();
    const int image = imageOf(*c);
    auto twin = orb::math::OrbRandom::make(3);
    // int_() with no bounds advances the twin by one draw, skipping the draws the construction
    // used.
    for (int i = 0; i < 4; ++i) twin->int_();  // the construction's four draws
    c->kill();
    ASSERT_FALSE(c->exists);
    c->revive();
    EXPECT_TRUE(c->alive);
    EXPECT_TRUE(c->exists);
    // Revive draws only the three tint offsets and no new image, so the twin's next three draws
    // match them.
    EXPECT_EQ(imageOf(*c), image);
    EXPECT_DOUBLE_EQ(c->colorTransform->redOffset, twin->int_(-39, 0));
    EXPECT_DOUBLE_EQ(c->colorTransform->greenOffset, twin->int_(19, 57));
    EXPECT_DOUBLE_EQ(c->colorTransform->blueOffset, twin->int_(56, 92));
}

TEST_F(CloudTest, WrapsToTwiceTheScreenWidthOncePastTheLeftEdge) {
    auto c = Cloud::make();
    const double w = c->width;
    // Drifting left at 40 px/s, each 0.25 s step moves 10 px: the first step lands x on −w with
    // the right edge at 0, and the second reaches −w − 10, past the edge.
    c->setPosition(-w + 10, 321);
    c->velocity->set(-40, 0);
    c->update(0.25);  // right edge exactly at 0: not yet
    EXPECT_DOUBLE_EQ(c->x, -w);
    c->update(0.25);
    // The wrap happens after the move in the same update; it sets x to 3840 and leaves y as it
    // was.
    EXPECT_DOUBLE_EQ(c->x, 3840);
    EXPECT_DOUBLE_EQ(c->y, 321);
    EXPECT_TRUE(c->exists) << "a cloud never dies on its own";
    // From there it drifts back into view.
    c->update(1);
    // 3840 − 40 × 1 = 3800.
    EXPECT_DOUBLE_EQ(c->x, 3800);
}

TEST_F(CloudTest, ACloudMovingRightNeverWraps) {
    auto c = Cloud::make();
    c->setPosition(-c->width + 1, 0);
    c->velocity->set(500, 0);
    // 20 steps × 0.5 s × 500 px/s = 5000 px; the right edge starts at 1 and only grows, so it
    // never passes the left edge.
    for (int i = 0; i < 20; ++i) c->update(0.5);
    EXPECT_DOUBLE_EQ(c->x, -c->width + 1 + 5000);
}

}  // namespace
