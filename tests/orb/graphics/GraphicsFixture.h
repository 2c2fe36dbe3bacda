/*
 * Gives every graphics test the same starting state. SetUp records both global render flags,
 * switches to the tile method and empties the shared bitmap cache. TearDown empties the cache
 * again and then restores the recorded flags. Helpers build filled bitmaps, uncached graphics over
 * them, and a reference to the cache for assertions.
 */
#pragma once
// A clean graphic cache and a chosen render method for each test.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "orb/OrbG.h"
#include "orb/graphics/OrbGraphic.h"
#include "orb/system/frontEnds/BitmapFrontEnd.h"
#include "stagekit/display/BitmapData.h"

class GraphicsFixture : public testing::Test {
protected:
    void SetUp() override {
        savedTile = orb::OrbG::renderTile;
        savedBlit = orb::OrbG::renderBlit;
        useTile(true);
        // Emptied after the flags are saved, so no graphic cached by an earlier test can answer
        // this test's lookups.
        orb::OrbG::bitmap->reset();
    }
    void TearDown() override {
        orb::OrbG::bitmap->reset();
        orb::OrbG::renderTile = savedTile;
        orb::OrbG::renderBlit = savedBlit;
    }
    static void useTile(bool tile) {
        orb::OrbG::renderTile = tile;
        orb::OrbG::renderBlit = !tile;
    }
    static std::shared_ptr<stagekit::display::BitmapData> bitmap(int w, int h,
                                                                 std::uint32_t fill = 0xFF000000u) {
        return std::make_shared<stagekit::display::BitmapData>(w, h, true, fill);
    }
    // An uncached graphic of w × h.
    static std::shared_ptr<orb::graphics::OrbGraphic> graphic(int w, int h) {
        return orb::graphics::OrbGraphic::createGraphic(bitmap(w, h), std::nullopt, false, false);
    }
    orb::system::frontEnds::BitmapFrontEnd& cache() { return *orb::OrbG::bitmap; }

    bool savedTile = false;
    bool savedBlit = false;
};
