// The engine's pictures: logo, button sheet, cursor, virtual-pad atlas with
// its region list, and the 23 debugger icons.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "AssetFiles.h"

namespace {

using namespace assets_test;

// An image resource, the repository file its bytes must equal (null to skip that check), and its
// expected size.
struct EngineImage {
    const char* resource;
    const char* path;
    std::uint32_t width, height;
};

// Only dots become underscores, so "orb.system.debug._Window.GraphicWindowHandle" gives the double
// underscore in "debug__Window", as the icon test checks.
std::string bitmapResource(const std::string& dotted) {
    std::string r = "__ASSET__:bitmap_";
    for (char c : dotted) r += c == '.' ? '_' : c;
    return r;
}

TEST(EngineImages, ResourcesAreRgbaPngsOfTheirSizes) {
    const std::vector<EngineImage> cases = {
        {"__ASSET__:image___ASSET__orb_images_logo_default_png", "orb/images/logo/default.png", 16, 16},
        {"__ASSET__:image___ASSET__orb_images_ui_button_png", "orb/images/ui/button.png", 80, 60},
        {"__ASSET__:bitmap_orb_system_GraphicLogo", nullptr, 100, 100},
        {"__ASSET__:bitmap_orb_system_GraphicVirtualInput", nullptr, 399, 183},
        {"__ASSET__:bitmap_orb_input_mouse__OrbMouse_GraphicCursor", nullptr, 24, 32},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.resource);
        Bytes bytes = resource(c.resource);
        ASSERT_FALSE(bytes.empty());
        // Images given as files are embedded byte for byte; the generated bitmaps have no source
        // file to compare.
        if (c.path) {
            EXPECT_EQ(bytes, file(c.path));
        }
        Png png = parsePng(bytes);
        ASSERT_TRUE(png.valid);
        EXPECT_EQ(png.width, c.width);
        EXPECT_EQ(png.height, c.height);
        // Bit depth 8 with colour type 6 is 8-bit RGBA, and interlace 0 means no Adam7 passes.
        EXPECT_EQ(png.bitDepth, 8);
        EXPECT_EQ(png.colorType, 6);
        EXPECT_EQ(png.interlace, 0);
    }
}

TEST(EngineImages, ButtonSheetHasThreeOpaqueBevelledFaces) {
    Pixels px = decodePng(resource("__ASSET__:image___ASSET__orb_images_ui_button_png"));
    ASSERT_EQ(px.width, 80u);
    ASSERT_EQ(px.height, 60u);
    EXPECT_EQ(px.count(0, 0, 80, 60, 255), 80u * 60u) << "opaque";
    // Requires red to equal blue and returns the blue channel as the grey level.
    auto grey = [&](std::uint32_t x, std::uint32_t y) {
        std::uint32_t c = px.rgb(x, y);
        EXPECT_EQ(c >> 16, c & 255);
        return static_cast<int>(c & 255);
    };
    struct Face {
        std::uint32_t top;
        int face, topEdge, bottomEdge;
    };
    // normal, highlight: light top edge, dark bottom edge; pressed: dark inset edge.
    for (const Face& f : {Face{0, 192, 242, 135}, Face{20, 211, 251, 165}, Face{40, 161, 116, 161}}) {
        SCOPED_TRACE(f.top);
        EXPECT_EQ(grey(40, f.top + 10), f.face);
        EXPECT_EQ(grey(40, f.top + 1), f.topEdge);
        EXPECT_EQ(grey(40, f.top + 18), f.bottomEdge);
        // Rows top and top + 19 are checked at left, middle and right columns, and columns 0 and
        // 79 at mid-height, so each face is framed in black.
        for (std::uint32_t x : {0u, 40u, 79u}) {
            EXPECT_EQ(grey(x, f.top), 0) << "black outline";
            EXPECT_EQ(grey(x, f.top + 19), 0);
        }
        EXPECT_EQ(grey(0, f.top + 10), 0);
        EXPECT_EQ(grey(79, f.top + 10), 0);
    }
}

TEST(EngineImages, EmblemsShowTheFiveColours) {
    struct Emblem {
        const char* resource;
        std::uint32_t size;
    };
    for (const Emblem& e : {Emblem{"__ASSET__:image___ASSET__orb_images_logo_default_png", 16},
                            Emblem{"__ASSET__:bitmap_orb_system_GraphicLogo", 100},
                            Emblem{"__ASSET__:bitmap_orb_system_debug__OrbDebugger_GraphicOrb", 12}}) {
        SCOPED_TRACE(e.resource);
        Pixels px = decodePng(resource(e.resource));
        ASSERT_EQ(px.width, e.size);
        // Sample points sit one eighth in from each corner: for the 16-pixel logo q is 2, giving
        // (2,2), (13,2), (2,13) and (13,13), with the centre at (8,8) and the transparent gap at
        // (8,0).
        const std::uint32_t s = e.size, q = s / 8;
        EXPECT_EQ(px.rgb(s / 2, s / 2), 0x00B922u) << "green diamond in the middle";
        EXPECT_EQ(px.rgb(q, q), 0xFFC132u) << "yellow top left";
        EXPECT_EQ(px.rgb(s - 1 - q, q), 0xF5274Eu) << "red top right";
        EXPECT_EQ(px.rgb(q, s - 1 - q), 0x3B41FFu) << "blue bottom left";
        EXPECT_EQ(px.rgb(s - 1 - q, s - 1 - q), 0x04CDFBu) << "light blue bottom right";
        EXPECT_EQ(px.alpha(s / 2, 0), 0) << "transparent between the pieces";
    }
}

TEST(EngineImages, CursorIsAnArrowWithItsTipAtTheOrigin) {
    Pixels px = decodePng(resource("__ASSET__:bitmap_orb_input_mouse__OrbMouse_GraphicCursor"));
    ASSERT_EQ(px.width, 24u);
    // The arrow's tip must be drawn at (0,0) itself, while both right-hand corners stay
    // transparent.
    EXPECT_GT(px.alpha(0, 0), 0);
    EXPECT_EQ(px.rgb(3, 10), 0xB4BFCBu) << "light grey-blue fill (180, 191, 203)";
    EXPECT_EQ(px.alpha(3, 10), 255);
    EXPECT_EQ(px.rgb(0, 10), 0x131C1Bu) << "near-black outline (19, 28, 27)";
    EXPECT_EQ(px.alpha(23, 0), 0);
    EXPECT_EQ(px.alpha(23, 31), 0);
}

// One line of the region list: "name = x y w h" in atlas pixels.
struct Region {
    std::string name;
    int x, y, w, h;
};

TEST(EngineImages, VirtualInputDataNamesElevenRegionsInsideTheAtlas) {
    Bytes text = resource("__ASSET__:file_orb_system_VirtualInputData");
    // The exact size and final newline pin the file's bytes; each line must parse as name, "=",
    // four integers, and a blank line fails at once.
    ASSERT_EQ(text.size(), 206u);
    EXPECT_EQ(text.back(), '\n');
    const std::string s(text.begin(), text.end());
    EXPECT_EQ(s.substr(0, 20), "base = 266 46 84 84\n");
    std::istringstream in(s);
    std::vector<Region> regions;
    std::string line;
    while (std::getline(in, line)) {
        ASSERT_FALSE(line.empty()) << "no blank lines";
        std::istringstream ls(line);
        Region r;
        std::string eq;
        ASSERT_TRUE(ls >> r.name >> eq >> r.x >> r.y >> r.w >> r.h) << line;
        EXPECT_EQ(eq, "=");
        regions.push_back(r);
    }
    const std::vector<Region> expected = {
        {"base", 266, 46, 84, 84}, {"thumb", 266, 131, 52, 52}, {"a", 0, 0, 132, 45},
        {"b", 0, 46, 132, 45},     {"c", 0, 92, 132, 45},       {"down", 0, 138, 132, 45},
        {"left", 133, 0, 132, 45}, {"right", 133, 46, 132, 45}, {"up", 133, 92, 132, 45},
        {"x", 266, 0, 132, 45},    {"y", 133, 138, 132, 45},
    };
    ASSERT_EQ(regions.size(), expected.size());
    Pixels atlas = decodePng(resource("__ASSET__:bitmap_orb_system_GraphicVirtualInput"));
    ASSERT_EQ(atlas.width, 399u);
    ASSERT_EQ(atlas.height, 183u);
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const Region& r = regions[i];
        SCOPED_TRACE(r.name);
        EXPECT_EQ(r.name, expected[i].name);
        EXPECT_EQ(r.x, expected[i].x);
        EXPECT_EQ(r.y, expected[i].y);
        EXPECT_EQ(r.w, expected[i].w);
        EXPECT_EQ(r.h, expected[i].h);
        // Regions must fit inside the 399 x 183 atlas; the right-most buttons end at 266 + 132 =
        // 398.
        EXPECT_LE(r.x + r.w, 399);
        EXPECT_LE(r.y + r.h, 183);
        // Each region holds its picture; a button shows three faces of 44 px.
        if (r.w == 132) {
            // A 44 x 45 face holds at most 1980 pixels, and each must have more than 600 fully
            // opaque.
            for (int k = 0; k < 3; ++k)
                EXPECT_GT(atlas.count(r.x + 44 * k, r.y, 44, r.h, 255), 600u) << "face " << k;
        } else {
            // Non-button regions need more than half their pixels visible at any alpha: for base
            // that is over 84 * 84 / 2 = 3528.
            EXPECT_GT(atlas.count(r.x, r.y, r.w, r.h, 1), static_cast<std::size_t>(r.w * r.h / 2));
        }
        for (std::size_t j = 0; j < i; ++j) {
            const Region& o = regions[j];
            // Rectangles are half-open, so two regions sharing an edge count as apart; each region
            // is compared with every earlier one.
            bool apart = r.x >= o.x + o.w || o.x >= r.x + r.w || r.y >= o.y + o.h || o.y >= r.y + r.h;
            EXPECT_TRUE(apart) << "overlaps " << o.name;
        }
    }
}

struct Icon {
    const char* dotted;
    std::uint32_t size;
};

// Order matters: entry 11 is the window handle whose resource name the icon test checks.
const std::vector<Icon> kIcons = {
    {"orb.system.debug.GraphicArrowLeft", 11},
    {"orb.system.debug.GraphicArrowRight", 11},
    {"orb.system.debug.GraphicBitmapLog", 11},
    {"orb.system.debug.GraphicCloseButton", 8},
    {"orb.system.debug.GraphicConsole", 11},
    {"orb.system.debug.GraphicInteractive", 11},
    {"orb.system.debug.GraphicLog", 11},
    {"orb.system.debug.GraphicStats", 11},
    {"orb.system.debug.GraphicWatch", 11},
    {"orb.system.debug._OrbDebugger.GraphicDrawDebug", 11},
    {"orb.system.debug._OrbDebugger.GraphicOrb", 12},
    {"orb.system.debug._Window.GraphicWindowHandle", 10},
    {"orb.system.debug.interaction.tools.GraphicCursorCross", 11},
    {"orb.system.debug.interaction.tools._Eraser.GraphicEraserTool", 11},
    {"orb.system.debug.interaction.tools._Mover.GraphicMoverTool", 11},
    {"orb.system.debug.interaction.tools._Transform.GraphicTransformCursorDefault", 11},
    {"orb.system.debug.interaction.tools._Transform.GraphicTransformCursorRotate", 10},
    {"orb.system.debug.interaction.tools._Transform.GraphicTransformCursorScaleX", 10},
    {"orb.system.debug.interaction.tools._Transform.GraphicTransformCursorScaleXY", 10},
    {"orb.system.debug.interaction.tools._Transform.GraphicTransformCursorScaleY", 10},
    {"orb.system.debug.interaction.tools._Transform.GraphicTransformTool", 11},
    {"orb.system.debug.stats._Stats.GraphicMaximizeButton", 10},
    {"orb.system.debug.stats._Stats.GraphicMinimizeButton", 10},
};

TEST(DebuggerIcons, EveryIconIsASquareRgbaPngWithAVisibleMotif) {
    ASSERT_EQ(kIcons.size(), 23u);
    // Pins the naming rule for an underscore-prefixed class: the dot before "_Window" and its
    // underscore together make "__".
    EXPECT_EQ(bitmapResource(kIcons[11].dotted),
              "__ASSET__:bitmap_orb_system_debug__Window_GraphicWindowHandle");
    for (const auto& icon : kIcons) {
        SCOPED_TRACE(icon.dotted);
        Bytes bytes = resource(bitmapResource(icon.dotted));
        ASSERT_FALSE(bytes.empty());
        Png png = parsePng(bytes);
        ASSERT_TRUE(png.valid);
        EXPECT_EQ(png.width, icon.size);
        EXPECT_EQ(png.height, icon.size);
        EXPECT_EQ(png.colorType, 6);
        EXPECT_EQ(png.bitDepth, 8);
        EXPECT_EQ(png.interlace, 0);
        Pixels px = decodePng(bytes);
        std::size_t shown = px.count(0, 0, px.width, px.height, 1);
        // More than eight visible pixels rules out an almost empty icon, and fewer than all of
        // them rules out a fully filled square.
        EXPECT_GT(shown, 8u);
        EXPECT_LT(shown, std::size_t(px.width) * px.height) << "drawn on transparency";
    }
}

TEST(DebuggerIcons, MotifsThatOtherCodeMeasures) {
    auto icon = [](const char* dotted) { return decodePng(resource(bitmapResource(dotted))); };
    // The two crosshairs are the same file.
    Bytes cross = resource(bitmapResource("orb.system.debug.interaction.tools.GraphicCursorCross"));
    EXPECT_EQ(cross, resource(bitmapResource(
                         "orb.system.debug.interaction.tools._Transform.GraphicTransformCursorDefault")));
    // The crosshair is 11 x 11: opaque white exactly on column 5 and row 5, fully transparent
    // everywhere else.
    Pixels px = icon("orb.system.debug.interaction.tools.GraphicCursorCross");
    for (std::uint32_t y = 0; y < 11; ++y)
        for (std::uint32_t x = 0; x < 11; ++x) {
            bool on = x == 5 || y == 5;
            EXPECT_EQ(px.alpha(x, y), on ? 255 : 0) << x << "," << y;
            if (on) {
                EXPECT_EQ(px.rgb(x, y), 0xFFFFFFu);
            }
        }
    // The resize grip: stripes in the bottom-right half, all at alpha 0xA6.
    Pixels grip = icon("orb.system.debug._Window.GraphicWindowHandle");
    bool black = false, white = false;
    for (std::uint32_t y = 0; y < 10; ++y)
        for (std::uint32_t x = 0; x < 10; ++x) {
            // Pixels with x + y below 9 lie above the diagonal and must be transparent; the rest
            // hold the stripes.
            if (x + y < 9) {
                EXPECT_EQ(grip.alpha(x, y), 0);
                continue;
            }
            EXPECT_EQ(grip.alpha(x, y), 0xA6);
            black |= grip.rgb(x, y) == 0;
            white |= grip.rgb(x, y) == 0xFFFFFFu;
        }
    EXPECT_TRUE(black && white);
    // Five lines of seven pixels on alternate rows.
    Pixels log = icon("orb.system.debug.GraphicLog");
    int lines = 0;
    for (std::uint32_t y = 0; y < 11; ++y) {
        std::size_t n = log.count(0, y, 11, 1, 255);
        if (n == 7) {
            ++lines;
        } else {
            EXPECT_EQ(n, 0u) << y;
        }
        // The row above every drawn row must be fully transparent, at any alpha, so the five lines
        // never touch.
        if (y > 0 && n) {
            EXPECT_EQ(log.count(0, y - 1, 11, 1, 1), 0u);
        }
    }
    EXPECT_EQ(lines, 5);
    // Arrows point their own way: the left one is solid at its right end.
    Pixels left = icon("orb.system.debug.GraphicArrowLeft"),
           right = icon("orb.system.debug.GraphicArrowRight");
    // Columns 0 to 4 are compared with columns 6 to 10; the middle column 5 is left out of both
    // counts.
    EXPECT_GT(left.count(6, 0, 5, 11, 255), left.count(0, 0, 5, 11, 255));
    EXPECT_GT(right.count(0, 0, 5, 11, 255), right.count(6, 0, 5, 11, 255));
}

}  // namespace
