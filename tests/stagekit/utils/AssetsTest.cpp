#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "hostkit/graphics/Image.h"
#include "hostkit/utils/Assets.h"
#include "stagekit/display/BitmapData.h"
#include "stagekit/media/Sound.h"
#include "stagekit/utils/Assets.h"

using stagekit::utils::Assets;
using Listener = stagekit::events::EventDispatcher::Listener;

namespace {

// 8-bit mono PCM at 44.1 kHz, 441 samples (10 ms).
std::vector<std::uint8_t> wav() {
    const std::uint32_t n = 441, rate = 44100;
    std::vector<std::uint8_t> b;
    auto u32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) b.push_back((v >> (8 * i)) & 0xFF);
    };
    auto u16 = [&](std::uint16_t v) {
        b.push_back(v & 0xFF);
        b.push_back(v >> 8);
    };
    auto tag = [&](const char* t) { b.insert(b.end(), t, t + 4); };
    tag("RIFF");
    u32(36 + n);
    tag("WAVE");
    tag("fmt ");
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate);
    u16(1);
    u16(8);
    tag("data");
    u32(n);
    for (std::uint32_t i = 0; i < n; ++i) b.push_back(i % 20 < 10 ? 160 : 96);
    return b;
}

class AssetsFacade : public testing::Test {
protected:
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() /
        ("stagekit-assets-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
         std::to_string(reinterpret_cast<std::uintptr_t>(this)));
    void write(const std::string& name, const std::vector<std::uint8_t>& bytes) {
        std::ofstream(dir / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    }
    void SetUp() override {
        std::filesystem::create_directories(dir);
        hostkit::graphics::Image img(2, 1, 0xFFFF0000);
        img.setPixel32(1, 0, 0x80000000);
        write("pic.png", img.encode());
        write("snd.wav", wav());
        std::string manifest = R"({"assets": [
            {"id": "pic", "path": "pic.png", "type": "IMAGE"},
            {"id": "snd", "path": "snd.wav", "type": "SOUND"},
            {"id": "tune", "path": "snd.wav", "type": "MUSIC"},
            {"id": "note", "path": "note.txt", "type": "TEXT"}]})";
        write("note.txt", std::vector<std::uint8_t>{'h', 'i'});
        write("default.json", std::vector<std::uint8_t>(manifest.begin(), manifest.end()));
        hostkit::utils::Assets::libraryPaths["default"] = (dir / "default.json").string();
        hostkit::utils::Assets::loadLibrary("default");
    }
    void TearDown() override {
        Assets::cache.clear();
        hostkit::utils::Assets::unloadLibrary("default");
        hostkit::utils::Assets::libraryPaths.clear();
        std::filesystem::remove_all(dir);
    }
};

TEST_F(AssetsFacade, BitmapsWithAndWithoutTheCache) {
    auto a = Assets::getBitmapData("pic");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->get_width(), 2);
    EXPECT_EQ(a->getPixel32(0, 0), 0xFFFF0000u);
    EXPECT_EQ(a->getPixel32(1, 0) >> 24, 0x80u);
    EXPECT_EQ(Assets::getBitmapData("pic"), a);  // cached: the same bitmap
    EXPECT_TRUE(Assets::cache.hasBitmapData("pic"));

    auto b = Assets::getBitmapData("pic", false);
    auto c = Assets::getBitmapData("pic", false);
    ASSERT_TRUE(b && c);
    EXPECT_NE(b, c);  // two calls, two bitmaps
    EXPECT_NE(b, a);
    b->setPixel32(0, 0, 0xFF00FF00);
    EXPECT_EQ(c->getPixel32(0, 0), 0xFFFF0000u);

    Assets::cache.removeBitmapData("pic");
    Assets::cache.removeBitmapData("pixels3");  // never an asset: harmless
    EXPECT_FALSE(Assets::cache.hasBitmapData("pic"));
    EXPECT_NE(Assets::getBitmapData("pic"), a);
    EXPECT_EQ(Assets::getBitmapData("missing.png"), nullptr);
    EXPECT_EQ(Assets::getBitmapData("snd"), nullptr);  // not an image
}

TEST_F(AssetsFacade, ExistsByKindSoundsAndTexts) {
    EXPECT_TRUE(Assets::exists("snd", "SOUND"));
    EXPECT_TRUE(Assets::exists("tune", "MUSIC"));
    EXPECT_FALSE(Assets::exists("snd", "NO_SUCH_KIND"));
    EXPECT_TRUE(Assets::exists("pic"));
    EXPECT_FALSE(Assets::exists("nothing"));

    auto s = Assets::getSound("snd");
    ASSERT_TRUE(s);
    EXPECT_EQ(s->get_length(), 10);
    EXPECT_EQ(Assets::getSound("snd"), s);  // cached
    EXPECT_NE(Assets::getSound("snd", false), s);
    EXPECT_TRUE(Assets::getSound("tune"));
    EXPECT_EQ(Assets::getSound("nothing"), nullptr);
    EXPECT_EQ(Assets::getText("note"), std::optional<std::string>("hi"));
}

TEST_F(AssetsFacade, ChangeIsRaisedWhenLibrariesChange) {
    int changes = 0;
    Listener l([&](stagekit::events::Event& e) {
        EXPECT_EQ(e.type, "change");
        ++changes;
    });
    Assets::addEventListener("change", l);
    hostkit::utils::Assets::unloadLibrary("default");
    EXPECT_EQ(changes, 1);
    EXPECT_FALSE(Assets::exists("pic"));
    Assets::removeEventListener("change", l);
    hostkit::utils::Assets::loadLibrary("default");
    EXPECT_EQ(changes, 1);
}

}  // namespace
