#pragma once
// Fonts for the text tests: Debian's DejaVu faces, registered under their
// names from a clean registry, so every test sees the same metrics.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "stagekit/text/Font.h"
#include "stagekit/text/TextField.h"
#include "stagekit/text/TextFormat.h"

namespace texttest {

inline const std::string kDejaVu = "/usr/share/fonts/truetype/dejavu/";

inline std::vector<std::uint8_t> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline std::shared_ptr<stagekit::text::Font> loadFont(const std::string& file) {
    auto hk = hostkit::text::Font::fromBytes(readFile(kDejaVu + file));
    if (!hk) return nullptr;
    auto f = stagekit::text::Font::create();
    f->fromHostkitFont(*hk);
    return f;
}

class TextTest : public testing::Test {
protected:
    void SetUp() override {
        stagekit::text::Font::unregisterAll();
        for (const char* f : {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "DejaVuSerif.ttf"}) {
            auto font = loadFont(f);
            ASSERT_TRUE(font) << f;
            stagekit::text::Font::registerFont(font);
        }
    }
    void TearDown() override { stagekit::text::Font::unregisterAll(); }

    // A field with embedded fonts, the given font and size, black text.
    static std::shared_ptr<stagekit::text::TextField> field(const std::string& text, double size = 20,
                                                            const std::string& font = "DejaVu Sans") {
        auto tf = stagekit::text::TextField::create();
        tf->set_embedFonts(true);
        tf->set_defaultTextFormat(stagekit::text::TextFormat::create(font, size, 0x000000));
        tf->set_text(text);
        return tf;
    }
};

}  // namespace texttest
