// The services record the hub fills: every entry is filled before any
// game object exists, and each reaches the service the hub made (a reader
// low in orb/ does without an entry left null, so an entry the hub forgot
// would go unnoticed anywhere else).
#include "orb/OrbServices.h"

#include <gtest/gtest.h>

#include <memory>

#include "orb/OrbG.h"
#include "orb/OrbObject.h"
#include "orb/OrbSprite.h"
#include "orb/system/frontEnds/BitmapFrontEnd.h"
#include "orb/system/frontEnds/DebuggerFrontEnd.h"
#include "orb/system/frontEnds/SoundFrontEnd.h"

namespace {

using orb::OrbG;
using orb::services;

// A sprite class of the test's own, which the registry does not know.
class LocalSprite : public orb::OrbSprite {
    ORB_CLASS(LocalSprite, orb::OrbSprite)
};

TEST(OrbServices, TheHubFillsEveryEntryBeforeAnyGameObject) {
    ASSERT_EQ(OrbG::game, nullptr);
    EXPECT_NE(services.debuggerPrecision, nullptr);
    EXPECT_NE(services.graphicCache, nullptr);
    EXPECT_NE(services.cameraResized, nullptr);
    EXPECT_NE(services.masterVolume, nullptr);
    EXPECT_NE(services.isSprite, nullptr);
}

TEST(OrbServices, EachEntryReachesItsService) {
    ASSERT_NE(OrbG::debugger, nullptr);
    const int saved = OrbG::debugger->precision;
    OrbG::debugger->precision = 5;
    EXPECT_EQ(services.debuggerPrecision(), 5);
    OrbG::debugger->precision = saved;

    EXPECT_EQ(services.graphicCache(), static_cast<orb::graphics::OrbGraphicCache*>(OrbG::bitmap.get()));

    // No sound front end before a game: full volume.
    ASSERT_EQ(OrbG::sound, nullptr);
    EXPECT_EQ(services.masterVolume(), 1.0);

    const std::shared_ptr<orb::OrbObject> plain = orb::OrbObject::make();
    const std::shared_ptr<orb::OrbObject> sprite = orb::OrbSprite::make();
    const std::shared_ptr<orb::OrbObject> derived = LocalSprite::make();
    EXPECT_FALSE(services.isSprite(*plain));
    EXPECT_TRUE(services.isSprite(*sprite));
    EXPECT_TRUE(services.isSprite(*derived)) << "a class derived from the sprite is a sprite";
}

}  // namespace
