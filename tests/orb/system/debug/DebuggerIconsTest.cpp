// The 23 debugger icons: each made directly and by its registered name from
// its embedded PNG, with the picture's own size whatever size is asked for,
// distinct bitmaps with equal pixels per construction, the two identical
// crosshairs, a few pixels of the pictures, and an empty bitmap when the
// resource is missing.
#include "orb/system/debug/DebuggerIcons.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "runtime/Type.h"
#include "tests/orb/Screenshot.h"

namespace {

namespace debug = orb::system::debug;
namespace tools = orb::system::debug::interaction::tools;
namespace stats = orb::system::debug::stats;
using stagekit::display::BitmapData;

// One row per icon: the name it is registered under, its square size, a factory that passes on a
// requested size, and the address of the class's static resourceName, so the tests can read it.
struct Icon {
    const char* name;  // registered dotted name
    int size;          // width and height
    std::function<std::shared_ptr<BitmapData>(int, int)> make;
    std::string* resourceName;
};

// Builds a row for class T; the factory casts T::make's result to BitmapData, so every row has the
// same function type.
template <class T>
Icon icon(const char* name, int size) {
    return {name, size, [](int w, int h) { return std::static_pointer_cast<BitmapData>(T::make(w, h)); },
            &T::resourceName};
}

// The 23 rows, a count the first test checks. Registered names that contain parts such as
// _OrbDebugger are listed as registered, and the resource name is derived from them unchanged
// apart from the dots.
const Icon kIcons[] = {
    icon<debug::GraphicArrowLeft>("orb.system.debug.GraphicArrowLeft", 11),
    icon<debug::GraphicArrowRight>("orb.system.debug.GraphicArrowRight", 11),
    icon<debug::GraphicBitmapLog>("orb.system.debug.GraphicBitmapLog", 11),
    icon<debug::GraphicCloseButton>("orb.system.debug.GraphicCloseButton", 8),
    icon<debug::GraphicConsole>("orb.system.debug.GraphicConsole", 11),
    icon<debug::GraphicInteractive>("orb.system.debug.GraphicInteractive", 11),
    icon<debug::GraphicLog>("orb.system.debug.GraphicLog", 11),
    icon<debug::GraphicStats>("orb.system.debug.GraphicStats", 11),
    icon<debug::GraphicWatch>("orb.system.debug.GraphicWatch", 11),
    icon<debug::GraphicDrawDebug>("orb.system.debug._OrbDebugger.GraphicDrawDebug", 11),
    icon<debug::GraphicOrb>("orb.system.debug._OrbDebugger.GraphicOrb", 12),
    icon<debug::GraphicWindowHandle>("orb.system.debug._Window.GraphicWindowHandle", 10),
    icon<tools::GraphicCursorCross>("orb.system.debug.interaction.tools.GraphicCursorCross", 11),
    icon<tools::GraphicEraserTool>("orb.system.debug.interaction.tools._Eraser.GraphicEraserTool", 11),
    icon<tools::GraphicMoverTool>("orb.system.debug.interaction.tools._Mover.GraphicMoverTool", 11),
    icon<tools::GraphicTransformCursorDefault>(
        "orb.system.debug.interaction.tools._Transform.GraphicTransformCursorDefault", 11),
    icon<tools::GraphicTransformCursorRotate>(
        "orb.system.debug.interaction.tools._Transform.GraphicTransformCursorRotate", 10),
    icon<tools::GraphicTransformCursorScaleX>(
        "orb.system.debug.interaction.tools._Transform.GraphicTransformCursorScaleX", 10),
    icon<tools::GraphicTransformCursorScaleXY>(
        "orb.system.debug.interaction.tools._Transform.GraphicTransformCursorScaleXY", 10),
    icon<tools::GraphicTransformCursorScaleY>(
        "orb.system.debug.interaction.tools._Transform.GraphicTransformCursorScaleY", 10),
    icon<tools::GraphicTransformTool>("orb.system.debug.interaction.tools._Transform.GraphicTransformTool",
                                      11),
    icon<stats::GraphicMaximizeButton>("orb.system.debug.stats._Stats.GraphicMaximizeButton", 10),
    icon<stats::GraphicMinimizeButton>("orb.system.debug.stats._Stats.GraphicMinimizeButton", 10),
};

// True only when the sizes match and every 32-bit pixel is equal, alpha included; two empty
// bitmaps compare equal.
bool samePixels(const BitmapData& a, const BitmapData& b) {
    if (a.get_width() != b.get_width() || a.get_height() != b.get_height()) return false;
    for (int y = 0; y < a.get_height(); ++y)
        for (int x = 0; x < a.get_width(); ++x)
            if (a.getPixel32(x, y) != b.getPixel32(x, y)) return false;
    return true;
}

// Counts the pixels whose alpha byte is above zero, partly transparent ones included.
int opaquePixels(const BitmapData& b) {
    int n = 0;
    for (int y = 0; y < b.get_height(); ++y)
        for (int x = 0; x < b.get_width(); ++x) n += (b.getPixel32(x, y) >> 24) > 0;
    return n;
}

// The expected resource name is "__ASSET__:bitmap_" plus the registered name with every "." turned
// into "_". For example, orb.system.debug.GraphicLog gives
// __ASSET__:bitmap_orb_system_debug_GraphicLog.
TEST(DebuggerIcons, EachLoadsWithItsOwnSizeDirectlyAndByName) {
    ASSERT_EQ(std::size(kIcons), 23u);
    for (const auto& i : kIcons) {
        SCOPED_TRACE(i.name);
        // The resource name follows from the registered name.
        std::string expected = std::string("__ASSET__:bitmap_") + i.name;
        for (auto& c : expected)
            if (c == '.') c = '_';
        EXPECT_EQ(*i.resourceName, expected);

        // The requested sizes range from zero to larger than any icon, and all of them are
        // ignored.
        for (auto [w, h] : {std::pair{0, 0}, std::pair{1, 1}, std::pair{100, 100}}) {
            auto bitmap = i.make(w, h);
            EXPECT_EQ(bitmap->get_width(), i.size);
            EXPECT_EQ(bitmap->get_height(), i.size);
        }
        auto direct = i.make(0, 0);
        // Between 1 and size² − 1 opaque pixels: for an 11-pixel icon that is 1 to 120, so it is
        // neither blank nor a filled square.
        EXPECT_GT(opaquePixels(*direct), 0) << "the picture shows something";
        EXPECT_LT(opaquePixels(*direct), i.size * i.size) << "on a transparent background";

        const auto* type = runtime::Type::byName(i.name);
        ASSERT_TRUE(type);
        // createInstance passes no size, yet it gives the same pixels as make(0, 0).
        auto byName = std::dynamic_pointer_cast<BitmapData>(type->createInstance());
        ASSERT_TRUE(byName);
        EXPECT_TRUE(samePixels(*byName, *direct));

        auto again = i.make(0, 0);
        EXPECT_NE(again, direct) << "two bitmaps";
        // The two icons use different pixel buffers, so one icon's pixels can change without
        // touching the other's.
        EXPECT_NE(again->data(), direct->data()) << "with pixels of their own";
        EXPECT_TRUE(samePixels(*again, *direct));
        // The type's short name becomes the screenshot's file name.
        saveShot(*direct, std::string("icon-") + type->shortName());
    }
}

// Checks pixels in three pictures. The plain cross cursor equals the transform tool's default
// cursor. The cross has lines through x 5 and y 5 that run the full length. The window handle's
// corners are checked, and the emblem's four corner colours are checked within a tolerance.
TEST(DebuggerIcons, PicturesAsDescribed) {
    EXPECT_TRUE(
        samePixels(*tools::GraphicCursorCross::make(), *tools::GraphicTransformCursorDefault::make()));
    auto cross = tools::GraphicCursorCross::make();
    EXPECT_EQ(cross->getPixel32(5, 0), 0xFFFFFFFFu) << "the vertical line, full height";
    EXPECT_EQ(cross->getPixel32(0, 5), 0xFFFFFFFFu) << "the horizontal line, full width";
    // (4, 4) lies diagonally next to the centre and off both lines, so it is fully transparent.
    EXPECT_EQ(cross->getPixel32(4, 4) >> 24, 0u);

    // The resize grip: only the bottom-right half, at alpha 0xA6.
    auto grip = debug::GraphicWindowHandle::make();
    EXPECT_EQ(grip->getPixel32(1, 1) >> 24, 0u);
    EXPECT_EQ(grip->getPixel32(9, 9) >> 24, 0xA6u);

    // The emblem's four corner colours.
    auto orbIcon = debug::GraphicOrb::make();
    // Each of the blue, green and red bytes (shifts 0, 8 and 16) must be within 40 of the expected
    // value, and the alpha must be above 0x80, so the pixel is mostly opaque.
    auto rgbNear = [&](int x, int y, std::uint32_t rgb) {
        const auto p = orbIcon->getPixel32(x, y);
        for (int s : {0, 8, 16})
            if (std::abs(int((p >> s) & 0xFF) - int((rgb >> s) & 0xFF)) > 40) return false;
        return (p >> 24) > 0x80;
    };
    // On failure the actual pixel is printed in hex next to the expected colour.
    EXPECT_TRUE(rgbNear(2, 2, 0xFFC132)) << std::hex << orbIcon->getPixel32(2, 2);
    EXPECT_TRUE(rgbNear(9, 2, 0xF5274E)) << std::hex << orbIcon->getPixel32(9, 2);
    EXPECT_TRUE(rgbNear(2, 9, 0x3B41FF)) << std::hex << orbIcon->getPixel32(2, 9);
    EXPECT_TRUE(rgbNear(9, 9, 0x04CDFB)) << std::hex << orbIcon->getPixel32(9, 9);
}

// With a resource name that resolves to nothing, make returns a 0×0 bitmap despite the 8×8
// request. The name is restored right after that make, before any check, and the last make shows
// the real 8-pixel icon is back.
TEST(DebuggerIcons, AMissingResourceGivesAnEmptyBitmap) {
    const std::string kept = debug::GraphicCloseButton::resourceName;
    debug::GraphicCloseButton::resourceName = "__ASSET__:bitmap_orb_system_debug_NoSuchIcon";
    auto empty = debug::GraphicCloseButton::make(8, 8);
    debug::GraphicCloseButton::resourceName = kept;
    EXPECT_EQ(empty->get_width(), 0);
    EXPECT_EQ(empty->get_height(), 0);
    EXPECT_EQ(debug::GraphicCloseButton::make()->get_width(), 8);
}

}  // namespace
