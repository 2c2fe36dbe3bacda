// The engine's asset classes: made by name with no arguments, each is its
// complete asset (fonts named as the engine refers to them, images of their
// size, sounds sharing their whole resource), and the display layer's font
// classes take over the engine's fonts.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "hostkit/graphics/Image.h"
#include "hostkit/text/Font.h"
#include "hostkit/utils/Bytes.h"
#include "runtime/Resources.h"
#include "runtime/Type.h"
#include "stagekit/text/Font.h"

namespace {

// An unknown name gives nullptr, which the ASSERT_NE checks then report as a failure.
std::shared_ptr<runtime::Object> make(const char* name) {
    const runtime::Type* type = runtime::Type::byName(name);
    return type ? type->createInstance() : nullptr;
}

TEST(EngineAssetClasses, FontsImagesAndSounds) {
    struct Font {
        const char* cls;
        const char* wrapper;
        const char* name;
    };
    // Each engine font class is paired with its display-layer class, and both must report the same
    // family name.
    for (const Font& f : {Font{"__ASSET__orb_fonts_nokiafc22_ttf",
                               "__ASSET__STAGEKIT__orb_fonts_nokiafc22_ttf", "Nokia Cellphone FC Small"},
                          Font{"__ASSET__orb_fonts_monsterrat_ttf",
                               "__ASSET__STAGEKIT__orb_fonts_monsterrat_ttf", "Monsterrat"}}) {
        SCOPED_TRACE(f.cls);
        auto font = std::dynamic_pointer_cast<hostkit::text::Font>(make(f.cls));
        ASSERT_NE(font, nullptr);
        EXPECT_EQ(font->name, f.name);
        auto wrapper = std::dynamic_pointer_cast<stagekit::text::Font>(make(f.wrapper));
        ASSERT_NE(wrapper, nullptr);
        EXPECT_EQ(wrapper->get_fontName(), f.name);
        // A non-zero glyph for 'W' shows that the wrapper maps characters as well as carrying the
        // name.
        EXPECT_NE(wrapper->getGlyph(U'W'), 0);
    }

    struct Image {
        const char* cls;
        int width, height;
    };
    for (const Image& i : {Image{"__ASSET__orb_images_logo_default_png", 16, 16},
                           Image{"__ASSET__orb_images_ui_button_png", 80, 60}}) {
        SCOPED_TRACE(i.cls);
        auto image = std::dynamic_pointer_cast<hostkit::graphics::Image>(make(i.cls));
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->get_width(), i.width);
        EXPECT_EQ(image->get_height(), i.height);
    }

    for (const char* cls : {"__ASSET__orb_sounds_orb_ogg", "__ASSET__orb_sounds_beep_ogg"}) {
        SCOPED_TRACE(cls);
        auto bytes = std::dynamic_pointer_cast<hostkit::utils::Bytes>(make(cls));
        ASSERT_NE(bytes, nullptr);
        // The raw resource is registered under "__ASSET__:file_" followed by the class name.
        auto resource = runtime::Resources::get(std::string("__ASSET__:file_") + cls);
        ASSERT_TRUE(resource);
        EXPECT_EQ(bytes->length(), resource->size());
        // Equal data pointers show that the bytes object views the resource's own memory.
        EXPECT_EQ(bytes->data(), resource->data());
        // Every Ogg stream begins with the capture pattern "OggS".
        EXPECT_EQ(bytes->toString().substr(0, 4), "OggS");
    }
}

}  // namespace
