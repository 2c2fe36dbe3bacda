/*
 * Checks the system pictures and the virtual-input region text, all built from embedded resources.
 * Each picture made through its registered type name has its resource's own size, whatever size is
 * requested. The region text holds eleven "name = x y w h" lines whose rectangles all fit inside
 * the atlas picture. The resource name is read at each construction: a missing or non-picture
 * resource gives a zero-size bitmap, and missing text gives length 0. Tests that replace a static
 * resourceName restore it before finishing.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "orb/system/GraphicLogo.h"
#include "orb/system/GraphicVirtualInput.h"
#include "orb/system/VirtualInputData.h"
#include "runtime/Type.h"
#include "tests/orb/Screenshot.h"

using orb::system::GraphicLogo;
using orb::system::GraphicVirtualInput;
using orb::system::VirtualInputData;
using stagekit::display::BitmapData;

namespace {

// Both types are made through runtime::Type with no size, so the expected sizes come from the
// pictures themselves.
TEST(SystemAssets, PicturesAreMadeByNameWithTheirOwnSize) {
    struct Case {
        const char* name;
        int width, height;
    };
    for (const Case& c :
         {Case{"orb.system.GraphicLogo", 100, 100}, Case{"orb.system.GraphicVirtualInput", 399, 183}}) {
        const auto* type = runtime::Type::byName(c.name);
        ASSERT_TRUE(type) << c.name;
        auto bitmap = std::dynamic_pointer_cast<BitmapData>(type->createInstance());
        ASSERT_TRUE(bitmap) << c.name;
        EXPECT_EQ(bitmap->get_width(), c.width);
        EXPECT_EQ(bitmap->get_height(), c.height);
    }
    auto logo = GraphicLogo::make(7, 9);  // the size arguments are ignored
    EXPECT_EQ(logo->get_width(), 100);
    saveShot(*logo, "graphic-logo");
    // The alpha is the top byte of the ARGB pixel: 0 at the middle of the left edge, and 0xFF at
    // the centre.
    EXPECT_EQ(logo->getPixel32(0, 50) >> 24, 0u);  // transparent background
    const auto centre = logo->getPixel32(50, 50);
    EXPECT_EQ(centre >> 24, 0xFFu);
    // Compares the green byte (bits 8–15) with the red byte (bits 16–23).
    EXPECT_GT((centre >> 8) & 0xFF, (centre >> 16) & 0xFF);  // green in the middle
    // Saved as a screenshot only; none of the atlas pixels are checked here.
    saveShot(*GraphicVirtualInput::make(), "graphic-virtual-input");
}

TEST(SystemAssets, TheRegionListNamesElevenRegionsInsideTheAtlas) {
    auto data = std::dynamic_pointer_cast<VirtualInputData>(
        runtime::Type::byName("orb.system.VirtualInputData")->createInstance());
    ASSERT_TRUE(data);
    EXPECT_EQ(data->length(), 206u);
    // The size argument 99 is ignored, just as the pictures ignore theirs.
    EXPECT_EQ(VirtualInputData::make(99)->length(), 206u);
    const std::string text = data->toString();
    EXPECT_EQ(text.back(), '\n');
    EXPECT_EQ(text.substr(0, text.find('\n')), "base = 266 46 84 84");

    struct Region {
        std::string name;
        int x, y, w, h;
    };
    std::vector<Region> regions;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream in(line);
        Region r;
        std::string eq;
        // Fails on any line that does not parse as a name, "=", and four integers; getline yields
        // no empty line after the final newline.
        ASSERT_TRUE(in >> r.name >> eq >> r.x >> r.y >> r.w >> r.h) << line;
        EXPECT_EQ(eq, "=");
        regions.push_back(r);
    }
    ASSERT_EQ(regions.size(), 11u);
    const char* names[] = {"base", "thumb", "a", "b", "c", "down", "left", "right", "up", "x", "y"};
    auto atlas = GraphicVirtualInput::make();
    for (std::size_t i = 0; i < regions.size(); ++i) {
        const auto& r = regions[i];
        EXPECT_EQ(r.name, names[i]);
        EXPECT_GE(r.x, 0);
        EXPECT_GE(r.y, 0);
        EXPECT_LE(r.x + r.w, atlas->get_width()) << r.name;
        EXPECT_LE(r.y + r.h, atlas->get_height()) << r.name;
    }
    // Two fixed values pin the text beyond its first line: the thumb's width and the last region's
    // x.
    EXPECT_EQ(regions[1].w, 52);
    EXPECT_EQ(regions[10].x, 133);
}

TEST(SystemAssets, TheResourceNameIsReadAtConstruction) {
    const auto saved = GraphicLogo::resourceName;
    // Making a logo after replacing the static name gives the other picture's size, which shows
    // the name is read at construction and not cached.
    GraphicLogo::resourceName = GraphicVirtualInput::resourceName;
    EXPECT_EQ(GraphicLogo::make()->get_width(), 399);
    GraphicLogo::resourceName = "__ASSET__:no_such_picture";  // nothing to read: empty
    EXPECT_EQ(GraphicLogo::make()->get_width(), 0);
    GraphicLogo::resourceName = "__ASSET__:file_orb_system_VirtualInputData";  // not a picture
    EXPECT_EQ(GraphicLogo::make()->get_height(), 0);
    GraphicLogo::resourceName = saved;
    const auto savedData = VirtualInputData::resourceName;
    // A text resource that resolves to nothing gives an empty string of length 0.
    VirtualInputData::resourceName = "__ASSET__:nothing";
    EXPECT_EQ(VirtualInputData::make()->length(), 0u);
    VirtualInputData::resourceName = savedData;
}

}  // namespace
