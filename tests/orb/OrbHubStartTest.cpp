// A program that links the engine but has not started its hub (this program
// is built without the test environment's start): nothing of the hub runs at
// load, code that may run before the start does without the services, and a
// game made without a start gets them before anything of it needs them.
// The tests run in this order in one process too: the last makes a game.
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "orb/OrbG.h"
#include "orb/OrbGame.h"
#include "orb/OrbServices.h"
#include "orb/graphics/OrbGraphic.h"
#include "orb/input/mouse/OrbMouse.h"
#include "orb/system/frontEnds/InputFrontEnd.h"
#include "orb/system/frontEnds/SignalFrontEnd.h"
#include "orb/util/LabelValuePair.h"
#include "orb/util/OrbStringUtil.h"
#include "stagekit/display/BitmapData.h"
#include "stagekit/display/Stage.h"

namespace {

using orb::OrbG;
using orb::services;

// Every service the hub's start makes and every entry of the record it
// fills, each with whether it exists now.
std::vector<std::pair<const char*, bool>> startedParts() {
    return {{"scaleMode", OrbG::scaleMode != nullptr},
            {"worldBounds", OrbG::worldBounds != nullptr},
            {"save", OrbG::save != nullptr},
            {"random", OrbG::random != nullptr},
            {"inputs", OrbG::inputs != nullptr},
            {"log", OrbG::log != nullptr},
            {"debugger", OrbG::debugger != nullptr},
            {"bitmap", OrbG::bitmap != nullptr},
            {"cameras", OrbG::cameras != nullptr},
            {"signals", OrbG::signals != nullptr},
            {"services.debuggerPrecision", services.debuggerPrecision != nullptr},
            {"services.graphicCache", services.graphicCache != nullptr},
            {"services.cameraResized", services.cameraResized != nullptr},
            {"services.masterVolume", services.masterVolume != nullptr},
            {"services.isSprite", services.isSprite != nullptr}};
}

TEST(OrbHubStart, NothingStartsTheHubAtLoad) {
    for (const auto& [name, present] : startedParts()) EXPECT_FALSE(present) << name;
}

TEST(OrbHubStart, CodeThatMayRunFirstDoesWithoutTheServices) {
    ASSERT_EQ(OrbG::bitmap, nullptr);
    // Debug strings round to 3 decimals without the debugger.
    EXPECT_EQ(orb::util::OrbStringUtil::getDebugString({orb::util::LabelValuePair::weak("a", 1.25678)}),
              "(a: 1.257)");
    // Graphics are made as if caching were off: each call makes its own.
    const auto pixels = std::make_shared<stagekit::display::BitmapData>(4, 2, true, 0xFF00FF00u);
    const auto fromPixels = orb::graphics::OrbGraphic::fromBitmapData(pixels, false, std::string("k"));
    ASSERT_NE(fromPixels, nullptr);
    EXPECT_EQ(fromPixels->bitmap, pixels);
    EXPECT_NE(orb::graphics::OrbGraphic::fromBitmapData(pixels, false, std::string("k")), fromPixels);
    const auto copy = orb::graphics::OrbGraphic::fromGraphic(fromPixels, true);
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->unique);
    EXPECT_NE(copy->bitmap, pixels);
    const auto filled = orb::graphics::OrbGraphic::fromRectangle(3, 5, static_cast<int>(0xFF112233u));
    ASSERT_NE(filled, nullptr);
    EXPECT_EQ(filled->width, 3);
    EXPECT_EQ(filled->height, 5);
    EXPECT_EQ(filled->bitmap->getPixel32(1, 1), 0xFF112233u);
}

#ifndef NDEBUG
TEST(OrbHubStartDeathTest, TheHubsOperationsAskForItsStart) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(OrbG::reset(), "OrbG::reset: the hub has not started");
    EXPECT_DEATH(OrbG::overlap(), "OrbG::overlap: the hub has not started");
    EXPECT_DEATH(OrbG::set_mouse(nullptr), "OrbG::set_mouse: the hub has not started");
}
#endif

TEST(OrbHubStart, AGameMadeWithoutAStartGetsTheServicesBeforeItsFirstObject) {
    ASSERT_EQ(OrbG::signals, nullptr);
    auto stage = stagekit::display::Stage::create(nullptr, 640, 480);
    auto game = orb::OrbGame::make(640, 480);
    for (const auto& [name, present] : startedParts()) EXPECT_TRUE(present) << name;
    // The mouse the game's init makes hears the game's start only when the
    // signals existed before it.
    ASSERT_NE(OrbG::mouse, nullptr);
    EXPECT_TRUE(OrbG::signals->postGameStart->has(
        orb::util::OrbSignal0::Listener(OrbG::mouse.get(), &orb::input::mouse::OrbMouse::onGameStart)));
    ASSERT_EQ(OrbG::inputs->list.size(), 4u);
    EXPECT_EQ(OrbG::inputs->list[1], OrbG::mouse);

    // A second game finds the hub started and keeps its services.
    const auto signals = OrbG::signals;
    const auto bitmap = OrbG::bitmap;
    OrbG::game = nullptr;
    game = orb::OrbGame::make(640, 480);
    EXPECT_EQ(OrbG::signals, signals);
    EXPECT_EQ(OrbG::bitmap, bitmap);
}

}  // namespace
