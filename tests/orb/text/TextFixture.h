#pragma once
// A clean graphic cache (its unique-key counter back at 0), the tile method,
// and the engine's default font registered, as the game registers it.
#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "orb/text/OrbText.h"
#include "stagekit/display/BitmapData.h"
#include "stagekit/text/Font.h"
#include "tests/orb/graphics/GraphicsFixture.h"
#include "tests/support/EmbeddedFont.h"

class TextFixture : public GraphicsFixture {
protected:
    void SetUp() override {
        GraphicsFixture::SetUp();
        cache()._lastUniqueKeyIndex = 0;
        stagekit::text::Font::unregisterAll();
        ASSERT_TRUE(registerEmbeddedFont("HOSTKIT_font___ASSET__orb_fonts_nokiafc22_ttf"));
    }
    void TearDown() override {
        GraphicsFixture::TearDown();
        stagekit::text::Font::unregisterAll();
    }
};

// A text sprite that records where each copy of its text field is drawn
// (the translation before the one-pixel shift), and still draws it.
class RecordingText : public orb::text::OrbText {
    ORB_CLASS(RecordingText, orb::text::OrbText)
    void drawTextFieldTo(stagekit::display::BitmapData& target) override {
        copies.emplace_back(_matrix.tx, _matrix.ty);
        OrbText::drawTextFieldTo(target);
    }
    std::vector<std::pair<double, double>> copies;
};

// The alpha byte of a pixel.
inline int alphaOf(std::uint32_t argb) { return static_cast<int>(argb >> 24); }
