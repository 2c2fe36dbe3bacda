// The game's 37 asset classes: each is found by the name that the mangling
// rule gives its id, and made by name with no arguments it is a complete
// asset of its kind: an image with the picture's size and pixels, a buffer
// that shares the whole sound resource, or a font named by its family.
#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <memory>
#include <string>

#include "hostkit/graphics/Image.h"
#include "hostkit/text/Font.h"
#include "hostkit/utils/Bytes.h"
#include "runtime/Reflect.h"
#include "runtime/Resources.h"
#include "runtime/Type.h"
#include "stagekit/text/Font.h"

namespace {

// "__ASSET__" + the id in lower case, every character other than a letter,
// a digit or "_" replaced by "_".
std::string mangled(const std::string& id) {
    // Worked example: "assets/images/halo.png" becomes "__ASSET__assets_images_halo_png", and
    // "assets/fonts/Blippo Black.otf" becomes "__ASSET__assets_fonts_blippo_black_otf", because
    // the slash, the dot and the blank each turn into "_".
    std::string out = "__ASSET__";
    // Each byte is passed to isalnum and tolower as an unsigned char, since a negative char is out
    // of their range; a byte that isalnum rejects becomes "_".
    for (unsigned char c : id) out += std::isalnum(c) || c == '_' ? static_cast<char>(std::tolower(c)) : '_';
    return out;
}

// One shape serves all three kinds, filled in order, so a sound entry writes 0, 0 for the image
// size before its byte count; fields that do not belong to an entry's kind keep their defaults.
struct Expected {
    const char* kind;  // "image", "sound" or "font"
    int width = 0;     // image: pixels
    int height = 0;
    int bytes = 0;            // sound: the whole file
    const char* family = "";  // font: its name
};

// The asset table of the game, as the program must have it.
const std::map<std::string, Expected>& expectedAssets() {
    // Built once, on the first call; being a std::map, the test loop visits the ids in sorted
    // order.
    static const std::map<std::string, Expected> table = {
        {"assets/images/back.png", {"image", 147, 145}},
        {"assets/images/boss_body.png", {"image", 989, 1079}},
        {"assets/images/boss_bullet.png", {"image", 71, 71}},
        {"assets/images/boss_eyes.png", {"image", 136, 180}},
        {"assets/images/boss_mouth.png", {"image", 117, 640}},
        {"assets/images/cloud_1.png", {"image", 515, 335}},
        {"assets/images/cloud_2.png", {"image", 361, 309}},
        {"assets/images/cloud_3.png", {"image", 473, 357}},
        {"assets/images/cloud_4.png", {"image", 391, 297}},
        {"assets/images/cloud_5.png", {"image", 451, 357}},
        {"assets/images/cloud_6.png", {"image", 345, 321}},
        {"assets/images/cloud_7.png", {"image", 381, 249}},
        {"assets/images/cloud_8.png", {"image", 449, 271}},
        {"assets/images/cloud_9.png", {"image", 429, 309}},
        {"assets/images/enemy_1.png", {"image", 151, 151}},
        {"assets/images/enemy_2.png", {"image", 153, 207}},
        {"assets/images/enemy_3.png", {"image", 239, 235}},
        {"assets/images/enemy_4.png", {"image", 257, 233}},
        {"assets/images/enemy_particle.png", {"image", 30, 30}},
        {"assets/images/feather.png", {"image", 38, 22}},
        {"assets/images/halo.png", {"image", 50, 250}},
        {"assets/images/heart.png", {"image", 69, 69}},
        {"assets/images/menu_large.png", {"image", 529, 595}},
        {"assets/images/menu_mini.png", {"image", 328, 206}},
        {"assets/images/menu_small.png", {"image", 544, 314}},
        {"assets/images/power_fill.png", {"image", 84, 84}},
        {"assets/images/power_outline.png", {"image", 84, 84}},
        {"assets/images/stars.png", {"image", 1920, 1080}},
        {"assets/images/velora.png", {"image", 519, 12824}},
        {"assets/sounds/explosion.wav", {"sound", 0, 0, 12697}},
        {"assets/sounds/hit.wav", {"sound", 0, 0, 3342}},
        {"assets/sounds/hurt.wav", {"sound", 0, 0, 20244}},
        {"assets/sounds/pickup.wav", {"sound", 0, 0, 9403}},
        {"assets/sounds/powerUp.wav", {"sound", 0, 0, 23112}},
        {"assets/sounds/shoot.wav", {"sound", 0, 0, 7387}},
        {"assets/fonts/Blippo Black.otf", {"font", 0, 0, 0, "Blippo Black"}},
        {"assets/fonts/MOBO.otf", {"font", 0, 0, 0, "MOBO"}},
    };
    return table;
}

// Any kind other than "image" or "sound" falls through to the font prefix, so a sound id
// "assets/sounds/hit.wav" looks up "__ASSET__:file___ASSET__assets_sounds_hit_wav".
std::string resourcePrefix(const std::string& kind) {
    if (kind == "image") return "__ASSET__:image_";
    if (kind == "sound") return "__ASSET__:file_";
    return "HOSTKIT_font_";
}

TEST(GameAssets, EveryClassIsFoundByItsNameAndMakesItsAsset) {
    // Checking the count first means an entry added to or dropped from the table fails here,
    // before the loop runs over a different set.
    ASSERT_EQ(expectedAssets().size(), 37u);
    for (const auto& [id, e] : expectedAssets()) {
        SCOPED_TRACE(id);
        const std::string name = mangled(id);
        const std::string resource = resourcePrefix(e.kind) + name;
        const runtime::Type* type = runtime::Type::byName(name);
        ASSERT_NE(type, nullptr) << name << " is not registered";
        ASSERT_TRUE(type->canCreate());
        ASSERT_TRUE(runtime::Resources::exists(resource)) << resource;

        std::shared_ptr<runtime::Object> made = type->createInstance();
        ASSERT_NE(made, nullptr);
        // The field is read through reflection and must equal the key built from prefix and
        // mangled name, which ties each class to its own resource.
        EXPECT_EQ(runtime::Reflect::field(runtime::Dynamic(made), "resourceName").toString(), resource);
        const std::string kind = e.kind;
        if (kind == "image") {
            EXPECT_EQ(type->super(), runtime::Type::byName("hostkit.graphics.Image"));
            auto image = std::dynamic_pointer_cast<hostkit::graphics::Image>(made);
            ASSERT_NE(image, nullptr);
            EXPECT_EQ(image->get_width(), e.width);
            EXPECT_EQ(image->get_height(), e.height);
            // The product is taken in std::size_t to match the type of pixels().size(); for
            // velora.png that is 519 * 12824 = 6,655,656 pixels.
            ASSERT_EQ(image->pixels().size(), static_cast<std::size_t>(e.width) * e.height);
            // Some pixel is opaque: the picture was decoded, not left blank.
            bool opaque = false;
            // The top byte of each pixel is taken as alpha, and 0xFF means fully opaque; the loop
            // keeps going after the first opaque pixel instead of stopping.
            for (std::uint32_t p : image->pixels()) opaque = opaque || (p >> 24) == 0xFF;
            EXPECT_TRUE(opaque);
        } else if (kind == "sound") {
            EXPECT_EQ(type->super(), runtime::Type::byName("hostkit.utils.Bytes"));
            auto bytes = std::dynamic_pointer_cast<hostkit::utils::Bytes>(made);
            ASSERT_NE(bytes, nullptr);
            EXPECT_EQ(bytes->length(), static_cast<std::size_t>(e.bytes));
            // The resource's own memory, not a copy.
            EXPECT_TRUE(bytes->shared());
            // Equal data pointers show that the buffer points into the resource's memory rather
            // than into a copy.
            EXPECT_EQ(bytes->data(), runtime::Resources::get(resource)->data());
            // A WAV file begins with the RIFF tag, so this checks that the bytes start at the
            // beginning of the file.
            EXPECT_EQ(bytes->toString().substr(0, 4), "RIFF");
        } else {
            EXPECT_EQ(type->super(), runtime::Type::byName("hostkit.text.Font"));
            auto font = std::dynamic_pointer_cast<hostkit::text::Font>(made);
            ASSERT_NE(font, nullptr);
            EXPECT_EQ(font->name, e.family);
            EXPECT_EQ(font->familyName(), e.family);
            // A nonzero glyph index means the face maps 'A' to a glyph, which a blank or unloaded
            // font would not.
            EXPECT_NE(font->getGlyph(U'A'), 0);
        }
    }
}

TEST(GameAssets, NamesComeFromTheIdsInLowerCase) {
    // Capitals and blanks of the ids do not reach the class names.
    for (const char* name : {"__ASSET__assets_sounds_powerup_wav", "__ASSET__assets_fonts_blippo_black_otf",
                             "__ASSET__assets_fonts_mobo_otf"})
        EXPECT_NE(runtime::Type::byName(name), nullptr) << name;
    // These keep a capital letter or the raw path, so none of them may resolve; together with the
    // names above, this shows the registry uses exactly the mangled form.
    for (const char* name : {"__ASSET__assets_sounds_powerUp_wav", "__ASSET__assets_fonts_MOBO_otf",
                             "__ASSET__assets/images/halo.png"})
        EXPECT_EQ(runtime::Type::byName(name), nullptr) << name;
}

TEST(GameAssets, EachConstructionReadsItsResourceAnew) {
    const runtime::Type* type = runtime::Type::byName("__ASSET__assets_images_heart_png");
    ASSERT_NE(type, nullptr);
    auto a = std::dynamic_pointer_cast<hostkit::graphics::Image>(type->createInstance());
    auto b = std::dynamic_pointer_cast<hostkit::graphics::Image>(type->createInstance());
    ASSERT_TRUE(a && b);
    // Two constructions must give two distinct objects with equal pixels.
    EXPECT_NE(a, b);
    EXPECT_EQ(a->pixels(), b->pixels());
    a->setPixel32(0, 0, 0xFF123456);
    // Writing to one image leaves the other unchanged, so the two do not share a pixel buffer.
    EXPECT_NE(a->pixels(), b->pixels());
}

// The display layer's wrapper classes derive from stagekit.text.Font, and each must name the same
// family as the game's font.
TEST(GameAssets, DisplayLayerFontClassesTakeOverTheGameFonts) {
    struct Case {
        const char* wrapper;
        const char* name;
        // This is a character beyond ASCII that the face is expected to hold; a nonzero glyph for
        // it shows that more than a basic range is loaded.
        char32_t covered;
    } cases[] = {
        {"__ASSET__STAGEKIT__assets_fonts_blippo_black_otf", "Blippo Black", U'\u00e9'},
        {"__ASSET__STAGEKIT__assets_fonts_mobo_otf", "MOBO", U'\u6771'},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.wrapper);
        const runtime::Type* type = runtime::Type::byName(c.wrapper);
        ASSERT_NE(type, nullptr);
        EXPECT_EQ(type->super(), runtime::Type::byName("stagekit.text.Font"));
        auto font = std::dynamic_pointer_cast<stagekit::text::Font>(type->createInstance());
        ASSERT_NE(font, nullptr);
        EXPECT_EQ(font->get_fontName(), c.name);
        EXPECT_TRUE(font->hasFace());
        EXPECT_NE(font->getGlyph(c.covered), 0);
    }
}

}  // namespace
