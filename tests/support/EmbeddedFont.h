#pragma once
// Registers one of the program's embedded fonts in the display layer's font
// registry from its resource bytes, for tests that draw text without the
// game's start-up.
#include <gtest/gtest.h>

#include "hostkit/text/Font.h"
#include "runtime/Resources.h"
#include "stagekit/text/Font.h"

// `resource` names the embedded bytes, e.g.
// "HOSTKIT_font___ASSET__orb_fonts_nokiafc22_ttf".
inline ::testing::AssertionResult registerEmbeddedFont(const char* resource) {
    auto bytes = runtime::Resources::get(resource);
    if (!bytes) return ::testing::AssertionFailure() << "no resource " << resource;
    auto hk = hostkit::text::Font::fromBytes(*bytes);
    if (!hk) return ::testing::AssertionFailure() << "not a font: " << resource;
    auto font = stagekit::text::Font::create();
    font->fromHostkitFont(*hk);
    stagekit::text::Font::registerFont(font);
    return ::testing::AssertionSuccess();
}
