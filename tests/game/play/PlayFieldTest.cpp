// The play field as a new play state builds it: the sky, the star layers and
// their wrap-around, the emitter, the invisible boxes that follow the player,
// the hearts and the hidden boss bar, in their draw order; the attract-radius
// and hit tests; and the run's score token.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "game/play/PlayState.h"
#include "game/play/enemy/Enemy.h"
#include "hostkit/net/HttpSettings.h"
#include "orb/OrbG.h"
#include "orb/effects/particles/OrbEmitterMode.h"
#include "orb/math/OrbPoint.h"
#include "stagekit/display/BitmapData.h"
#include "tests/game/play/PlayFixture.h"

namespace {

using orb::OrbSprite;

// Reads the sprite's own bitmap at bitmap coordinates, not screen ones; alpha is the top byte, so
// callers shift by 24 to test it.
std::uint32_t pixelOf(const std::shared_ptr<OrbSprite>& sprite, int x, int y) {
    return sprite->get_pixels()->getPixel32(x, y);
}

class PlayField : public PlayFixture {};

// Index 0 is the sky, checked in SkyStarsAndEmitter; the final size check makes sure no extra
// member sits after the boss bar.
TEST_F(PlayField, MembersInDrawOrder) {
    startGame();
    auto p = play();
    const auto& m = p->members;
    // sky, 4 stars, back clouds, emitter, pickups, halos, player, attract, pickup and
    // hit boxes, boss parts, enemies, front clouds, score, power meter, 3 hearts, bar fill and outline
    std::size_t i = 1;
    for (const auto& star : p->starBg) EXPECT_EQ(m[i++], star);
    EXPECT_EQ(m[i++], p->cloudBack);
    EXPECT_EQ(m[i++], p->enemyParticles);
    EXPECT_EQ(m[i++], p->pickup);
    EXPECT_EQ(m[i++], p->playerBullet);
    EXPECT_EQ(m[i++], p->velora);
    EXPECT_EQ(m[i++], p->attractBox);
    EXPECT_EQ(m[i++], p->pickupBox);
    EXPECT_EQ(m[i++], p->hitBox);
    EXPECT_EQ(m[i++], p->boss);
    EXPECT_EQ(m[i++], p->enemy);
    EXPECT_EQ(m[i++], p->cloudFront);
    EXPECT_EQ(m[i++], p->scoreText);
    EXPECT_EQ(m[i++], p->powerMeter);
    for (const auto& heart : p->hearts) EXPECT_EQ(m[i++], heart);
    EXPECT_EQ(m[i++], p->bossHealthBar[0]);
    EXPECT_EQ(m[i++], p->bossHealthBar[1]);
    EXPECT_EQ(m.size(), i);
}

TEST_F(PlayField, SkyStarsAndEmitter) {
    startGame();
    auto p = play();
    auto sky = std::dynamic_pointer_cast<OrbSprite>(p->members[0]);
    ASSERT_TRUE(sky);
    EXPECT_EQ(sky->width, 1920);
    EXPECT_EQ(sky->height, 1080);
    EXPECT_EQ(sky->allowCollisions, orb::OrbObject::NONE);
    // Two exact pixels pin the ends of the sky's gradient: a change to its colours or its
    // direction breaks them.
    EXPECT_EQ(pixelOf(sky, 5, 0), 0xFF7E09DCu);
    EXPECT_EQ(pixelOf(sky, 1900, 1079), 0xFF1C6ED5u);

    ASSERT_EQ(p->starBg.size(), 4u);
    // The first pair of star layers scrolls at 30 px/s, the second at half that; only the second
    // pair is flipped in both axes.
    const double speeds[] = {-30, -30, -15, -15};
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const auto& star = p->starBg[i];
        EXPECT_EQ(star->width, 1920);
        EXPECT_EQ(star->height, 1080);
        EXPECT_DOUBLE_EQ(star->y, 0);
        EXPECT_EQ(star->allowCollisions, orb::OrbObject::NONE);
        EXPECT_DOUBLE_EQ(star->velocity->x, speeds[i]);
        EXPECT_EQ(star->flipX, i >= 2);
        EXPECT_EQ(star->flipY, i >= 2);
    }

    auto e = p->enemyParticles;
    EXPECT_EQ(e->length, 200);
    EXPECT_EQ(e->launchMode, orb::effects::particles::OrbEmitterMode::CIRCLE);
    EXPECT_DOUBLE_EQ(e->lifespan->min, 0.25);
    EXPECT_DOUBLE_EQ(e->lifespan->max, 0.75);
    EXPECT_DOUBLE_EQ(e->speed->start->min, 100);
    EXPECT_DOUBLE_EQ(e->speed->start->max, 300);
    EXPECT_DOUBLE_EQ(e->speed->end->min, 100);
    EXPECT_DOUBLE_EQ(e->speed->end->max, 300);
    EXPECT_DOUBLE_EQ(e->scale->start->min->x, 1);
    EXPECT_DOUBLE_EQ(e->scale->start->max->y, 1.5);
    EXPECT_DOUBLE_EQ(e->scale->end->min->x, 0);
    EXPECT_DOUBLE_EQ(e->scale->end->max->y, 0);
    EXPECT_FALSE(e->exists);  // idle until an enemy dies
}

TEST_F(PlayField, BoxesHeartsAndBossBar) {
    startGame();
    auto p = play();
    EXPECT_EQ(p->attractBox->width, 480);
    EXPECT_EQ(p->attractBox->height, 480);
    // The attract box is 480 square, twice the 240-pixel radius tested below, and its pixels are
    // clear.
    EXPECT_EQ(pixelOf(p->attractBox, 240, 240), 0u);
    EXPECT_EQ(p->pickupBox->width, 447);
    EXPECT_EQ(p->pickupBox->height, 60);
    EXPECT_EQ(pixelOf(p->pickupBox, 10, 10), 0u);
    EXPECT_EQ(p->hitBox->width, 71);
    EXPECT_EQ(p->hitBox->height, 71);
    EXPECT_FALSE(p->hitBox->visible);

    ASSERT_EQ(p->hearts.size(), 3u);
    // The hearts are 138 px apart: each is 69 wide with a gap of 69.
    const double xs[] = {787.5, 925.5, 1063.5};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_DOUBLE_EQ(p->hearts[i]->x, xs[i]);
        EXPECT_DOUBLE_EQ(p->hearts[i]->y, 40);
        EXPECT_EQ(p->hearts[i]->width, 69);
        EXPECT_TRUE(p->hearts[i]->visible);
    }

    ASSERT_EQ(p->bossHealthBar.size(), 2u);
    for (const auto& part : p->bossHealthBar) {
        EXPECT_DOUBLE_EQ(part->x, 1280);
        EXPECT_DOUBLE_EQ(part->y, 40);
        EXPECT_EQ(part->width, 600);
        EXPECT_EQ(part->height, 69);
        EXPECT_FALSE(part->visible);
    }
    const auto& fill = p->bossHealthBar[0];
    EXPECT_DOUBLE_EQ(fill->origin->x, 0);
    EXPECT_DOUBLE_EQ(fill->origin->y, 0);
    EXPECT_EQ(pixelOf(fill, 300, 34), 0xFFFFFFFFu);
    // The outline: a white frame 6 px thick, centred on the edge, transparent inside.
    const auto& outline = p->bossHealthBar[1];
    // A frame 6 px thick centred on the edge reaches 3 px inward, so pixels 1 and 598 are white
    // while (10, 10) is already clear.
    EXPECT_EQ(pixelOf(outline, 1, 34), 0xFFFFFFFFu);
    EXPECT_EQ(pixelOf(outline, 300, 1), 0xFFFFFFFFu);
    EXPECT_EQ(pixelOf(outline, 598, 34), 0xFFFFFFFFu);
    EXPECT_EQ(pixelOf(outline, 300, 34) >> 24, 0u);
    EXPECT_EQ(pixelOf(outline, 10, 10) >> 24, 0u);

    // Invisible parts stay hidden while the state runs without a boss.
    for (int i = 0; i < 10; ++i) step();
    EXPECT_FALSE(p->bossHealthBar[0]->visible);
    EXPECT_FALSE(p->bossHealthBar[1]->visible);
}

TEST_F(PlayField, ScoreTextFollowsTheScoreEachFrame) {
    startGame();
    auto p = play();
    auto text = p->scoreText;
    ASSERT_TRUE(text);
    EXPECT_DOUBLE_EQ(text->x, 40);
    EXPECT_DOUBLE_EQ(text->y, 20);
    EXPECT_GT(text->get_height(), 60);  // a 90-pixel heading
    EXPECT_EQ(text->white->text, "0");
    p->score = 1234;
    // Setting score does not touch the text; the state's update copies it into both text layers.
    EXPECT_EQ(text->white->text, "0");  // shown by the next frame
    step();
    EXPECT_EQ(text->white->text, "1234");
    EXPECT_EQ(text->blue->text, "1234");
}

TEST_F(PlayField, StarsScrollAndTakeTurns) {
    startGame();
    auto p = play();
    const double x0 = p->starBg[1]->x;
    step(0.5);
    // A layer moving at 30 px/s for half a second moves 15 px.
    EXPECT_NEAR(p->starBg[1]->x, x0 - 15, 1e-9);
    // The second layer of the slow pair stays exactly one screen width behind the first, so
    // together they cover the screen.
    EXPECT_NEAR(p->starBg[3]->x, p->starBg[2]->x + 1920, 1e-9);

    struct Case {
        double x;
        double after;
    };
    // A sprite at exactly -width stays; one beyond it re-enters at +width.
    const Case cases[] = {{-1920, -1920}, {-1920.001, 1920}, {-2500, 1920}, {0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        const auto& star = p->starBg[0];
        // With no velocity only the wrap-around can change x during the step.
        star->velocity->set(0, 0);
        star->set_x(c.x);
        step();
        EXPECT_DOUBLE_EQ(star->x, c.after);
    }
}

TEST_F(PlayField, AttractRadiusTruncatesTheDistance) {
    startGame();
    auto p = play();
    auto box = p->attractBox;
    box->setPosition(100, 100);  // pivot at (340, 340)
    auto feather = OrbSprite::make();
    feather->makeGraphic(2, 2);  // pivot 1 px inside
    struct Case {
        double dx, dy;
        bool attracted;
    };
    // The radius is strict: a distance of exactly 240 is not attracted. (144, 192) is a 3-4-5
    // triangle scaled by 48, giving exactly 240, while (143.9, 191.9) gives about 239.9.
    const Case cases[] = {
        {240, 0, false},      {239.9, 0, true},  {0, -240, false},
        {0, 239.99, true},    {144, 192, false},  // 240
        {143.9, 191.9, true}, {0, 0, true},      {400, 400, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy);
        // Subtracting 1 puts the 2×2 sprite's pivot exactly at (340 + dx, 340 + dy).
        feather->setPosition(340 + c.dx - 1, 340 + c.dy - 1);
        EXPECT_EQ(p->checkPickupRadiusHit(box, feather), c.attracted);
    }
}

TEST_F(PlayField, HitTestUsesTheOpaquePixelsOfTheHiddenHitBox) {
    startGame();
    auto p = play();
    auto hit = p->hitBox;
    hit->setPosition(500, 500);
    // The bullet picture is round: its corners are clear, its centre solid.
    ASSERT_EQ(pixelOf(hit, 0, 0) >> 24, 0u);
    ASSERT_EQ(pixelOf(hit, 35, 35) >> 24, 0xFFu);
    auto block = game::enemy::Enemy::make();
    block->makeGraphic(4, 4, static_cast<int>(0xFFFF0000u));
    // The block covers (533..537, 533..537), which includes (535, 535), the hit box's solid pixel
    // (35, 35) placed at (500, 500).
    block->setPosition(533, 533);
    EXPECT_TRUE(p->checkPlayerHit(hit, block));
    // The block covers (499..503, 499..503), which overlaps only the hit box's top-left pixels
    // (0..3, 0..3); these lie in the clear corner, so there is no hit.
    block->setPosition(499, 499);  // over the clear corner only
    EXPECT_FALSE(p->checkPlayerHit(hit, block));
    block->setPosition(600, 600);
    EXPECT_FALSE(p->checkPlayerHit(hit, block));
}

TEST_F(PlayField, FailedTokenRequestLeavesNoToken) {
    startGame();
    // The fixture points the score host at a closed port, so the token request fails and settles
    // with no value.
    settleOnlineRequests();
    for (int i = 0; i < 3; ++i) frame();
    EXPECT_FALSE(play()->scoreToken.has_value());
}

TEST_F(PlayField, TokenFromTheServerIsKeptAndALateOneForAGoneRunIsDropped) {
    using hostkit::net::HttpSettings;
    orbtest::TestHttpsServer server;
    server.route("/velora/token", orbtest::Route(200, "run-token-7"));
    // The HTTP settings trust the test server's certificate and allow a 2-second timeout.
    HttpSettings s = HttpSettings::defaults();
    s.caFile = server.caFile();
    s.timeoutMs = 2000;
    HttpSettings::set(s);
    score::OnlineConfig::setScoreHost(server.host());

    startGame();
    // The token arrives asynchronously, so only settling the requests delivers it.
    EXPECT_FALSE(play()->scoreToken.has_value());  // not there yet
    settleOnlineRequests();
    EXPECT_EQ(play()->scoreToken, std::optional<std::string>("run-token-7"));
    stopGame();

    // The next run ends before its token comes: the reply finds no state.
    server.route("/velora/token", orbtest::Route(200, "late").delayed(0.3));
    startGame();
    std::weak_ptr<game::PlayState> gone = play();
    stopGame();
    // The weak pointer expiring shows that nothing else keeps the state alive while its delayed
    // reply is pending.
    EXPECT_TRUE(gone.expired());
    settleOnlineRequests();
    // The server received a request from each run, including the run whose state was already gone.
    EXPECT_EQ(server.requests(2).size(), 2u);
    // HTTP settings are process-wide, so the defaults are restored for later tests.
    HttpSettings::set(HttpSettings::defaults());
}

}  // namespace
