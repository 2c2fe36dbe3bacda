/*
 * Tests the stagekit Assets facade over the hostkit asset library. A fixture writes a two-pixel
 * PNG, a generated WAV, a text file and broken sound files into a scratch directory. It lists them
 * all in a JSON manifest registered and loaded as the "default" library. The tests check bitmap
 * and sound lookups with and without the cache, existence by kind, and how undecodable sounds turn
 * into silent sounds reported once on stderr. They also check the change event raised when a
 * library is unloaded. TearDown empties the facade's cache, unloads the library and deletes the
 * directory, so each test starts from the same files.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "hostkit/graphics/Image.h"
#include "hostkit/media/AudioDevice.h"
#include "hostkit/utils/Assets.h"
#include "stagekit/display/BitmapData.h"
#include "stagekit/media/Sound.h"
#include "stagekit/utils/Assets.h"
#include "tests/support/ScratchDir.h"
#include "tests/support/SourcePaths.h"

using stagekit::utils::Assets;
using Listener = stagekit::events::EventDispatcher::Listener;

namespace {

// 8-bit mono PCM at 44.1 kHz, 441 samples (10 ms).
std::vector<std::uint8_t> wav() {
    // At 44100 samples a second, 441 samples last 10 ms, which getSound's length later reports.
    const std::uint32_t n = 441, rate = 44100;
    std::vector<std::uint8_t> b;
    auto u32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) b.push_back((v >> (8 * i)) & 0xFF);
    };
    auto u16 = [&](std::uint16_t v) {
        b.push_back(v & 0xFF);
        b.push_back(v >> 8);
    };
    auto tag = [&](const char* t) {
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(t[i]));
    };
    tag("RIFF");
    // The RIFF size counts every byte after this field: 4 for "WAVE", 24 for the fmt chunk, 8 for
    // the data header, plus n bytes of samples, which is 36 + n.
    u32(36 + n);
    tag("WAVE");
    tag("fmt ");
    // The 16-byte fmt body holds format 1 (PCM), one channel, the sample rate, and a byte rate
    // equal to the rate because each sample is one byte. Then come a block align of 1 and 8 bits
    // per sample.
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate);
    u16(1);
    u16(8);
    tag("data");
    u32(n);
    // The samples form a square wave that switches every 10 samples between 32 above and 32 below
    // the 8-bit midpoint of 128.
    for (std::uint32_t i = 0; i < n; ++i) b.push_back(i % 20 < 10 ? 160 : 96);
    return b;
}

// The whole file is read as bytes; a file that cannot be opened gives an empty vector.
std::vector<std::uint8_t> fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Sound files that do not decode, each with a word of the decoder's reason.
struct BadSound {
    std::string id;
    std::vector<std::uint8_t> bytes;
    std::string reason;
};

const std::vector<BadSound>& badSounds() {
    // The list is built once on the first call and then shared, so the files SetUp writes and the
    // reasons the test expects come from the same bytes.
    static const std::vector<BadSound> cases = [] {
        const auto good = wav();
        auto rifx = good;
        // Byte 3 turns the leading "RIFF" tag into "RIFX".
        rifx[3] = 'X';
        auto garbageFmt = good;
        // In this layout bytes 20 to 35 are the fmt chunk's 16-byte body, and they are overwritten
        // with scrambled values.
        for (size_t i = 20; i < 36; ++i) garbageFmt[i] = static_cast<std::uint8_t>(0xA5 ^ (i * 37));
        // Keeping 30 bytes cuts the file off inside the fmt chunk.
        std::vector<std::uint8_t> truncated(good.begin(), good.begin() + 30);
        auto huge = good;
        // Bytes 40 to 43 are the data chunk's length field.
        for (size_t i = 40; i < 44; ++i) huge[i] = 0xF0;  // the data chunk claims 4 GB
        auto ogg = fileBytes(orbtest::sourcePath("tests/native/audio/fixtures/tone.ogg"));
        // Every third byte from offset 100 is flipped, and the file's first 100 bytes stay intact.
        for (size_t i = 100; i < ogg.size(); i += 3) ogg[i] ^= 0x5A;
        // Each reason is only a fragment, which the test searches for in stderr.
        return std::vector<BadSound>{
            {"rifx", rifx, "cannot decode"},    {"garbage-fmt", garbageFmt, "cannot decode"},
            {"truncated", truncated, "cannot"}, {"huge", huge, "truncated"},
            {"corrupt-ogg", ogg, "rrupt"},
        };
    }();
    return cases;
}

class AssetsFacade : public testing::Test {
protected:
    std::filesystem::path dir = orbtest::scratchDir("stagekit-assets");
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
        // The text asset holds the two bytes "hi", which getText must return.
        write("note.txt", std::vector<std::uint8_t>{'h', 'i'});
        for (const auto& bad : badSounds()) {
            write(bad.id + ".snd", bad.bytes);
            // The insert goes before the closing "]}" of two characters, so each broken file joins
            // the assets array as another SOUND entry.
            manifest.insert(manifest.size() - 2, R"(, {"id": ")" + bad.id + R"(", "path": ")" + bad.id +
                                                     R"(.snd", "type": "SOUND"})");
        }
        write("default.json", std::vector<std::uint8_t>(manifest.begin(), manifest.end()));
        // The "default" library name points at the written manifest before it is loaded.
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

// The cached lookup returns the same bitmap object each time.
TEST_F(AssetsFacade, BitmapsWithAndWithoutTheCache) {
    auto a = Assets::getBitmapData("pic");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->get_width(), 2);
    EXPECT_EQ(a->getPixel32(0, 0), 0xFFFF0000u);
    EXPECT_EQ(a->getPixel32(1, 0) >> 24, 0x80u);
    EXPECT_EQ(Assets::getBitmapData("pic"), a);  // cached: the same bitmap
    EXPECT_TRUE(Assets::cache.hasBitmapData("pic"));

    // Passing false builds a new bitmap on every call. The two copies share no pixels, so painting
    // b leaves c red.
    auto b = Assets::getBitmapData("pic", false);
    auto c = Assets::getBitmapData("pic", false);
    ASSERT_TRUE(b && c);
    EXPECT_NE(b, c);  // two calls, two bitmaps
    EXPECT_NE(b, a);
    b->setPixel32(0, 0, 0xFF00FF00);
    EXPECT_EQ(c->getPixel32(0, 0), 0xFFFF0000u);

    // Once the cache entry is removed, the next lookup decodes a new bitmap instead of returning
    // a.
    Assets::cache.removeBitmapData("pic");
    Assets::cache.removeBitmapData("pixels3");  // never an asset: harmless
    EXPECT_FALSE(Assets::cache.hasBitmapData("pic"));
    EXPECT_NE(Assets::getBitmapData("pic"), a);
    // An id with no entry and an id listed as another type both give null.
    EXPECT_EQ(Assets::getBitmapData("missing.png"), nullptr);
    EXPECT_EQ(Assets::getBitmapData("snd"), nullptr);  // not an image
}

TEST_F(AssetsFacade, ExistsByKindSoundsAndTexts) {
    // With a kind given, exists matches only the type listed in the manifest; with no kind, any
    // type counts.
    EXPECT_TRUE(Assets::exists("snd", "SOUND"));
    EXPECT_TRUE(Assets::exists("tune", "MUSIC"));
    EXPECT_FALSE(Assets::exists("snd", "NO_SUCH_KIND"));
    EXPECT_TRUE(Assets::exists("pic"));
    EXPECT_FALSE(Assets::exists("nothing"));

    auto s = Assets::getSound("snd");
    ASSERT_TRUE(s);
    EXPECT_EQ(s->get_length(), 10);
    EXPECT_EQ(Assets::getSound("snd"), s);  // cached
    // An uncached lookup gives a Sound object distinct from the cached one.
    EXPECT_NE(Assets::getSound("snd", false), s);
    EXPECT_TRUE(Assets::getSound("tune"));
    EXPECT_EQ(Assets::getSound("nothing"), nullptr);
    EXPECT_EQ(Assets::getText("note"), std::optional<std::string>("hi"));
}

// A sound that does not decode is reported once, with its id and the
// decoder's reason, and plays as silence: it never throws at its player.
TEST_F(AssetsFacade, UndecodableSoundsPlayAsSilenceAndAreReportedOnce) {
    // The silent output is selected for this test, and Automatic is restored at the end.
    hostkit::media::AudioDevice::select(hostkit::media::AudioDevice::Output::Silent);
    for (const auto& bad : badSounds()) {
        SCOPED_TRACE(bad.id);
        // Stderr is captured across all three lookups, so the report count covers the first, the
        // repeated and the uncached load.
        testing::internal::CaptureStderr();
        std::shared_ptr<stagekit::media::Sound> cached, again, uncached;
        EXPECT_NO_THROW({
            cached = Assets::getSound(bad.id);
            again = Assets::getSound(bad.id);
            uncached = Assets::getSound(bad.id, false);
        });
        std::string err = testing::internal::GetCapturedStderr();
        ASSERT_TRUE(cached && uncached);
        EXPECT_EQ(again, cached);
        for (const auto& s : {cached, uncached}) {
            EXPECT_EQ(s->get_length(), 0);
            EXPECT_EQ(s->play(), nullptr);
        }
        // The id must appear in quotes, and the decoder's reason fragment must appear as well.
        EXPECT_NE(err.find("\"" + bad.id + "\""), std::string::npos) << err;
        EXPECT_NE(err.find(bad.reason), std::string::npos) << err;
        auto first = err.find(bad.id);
        // The id is searched again from the end of the line where it first appeared. Finding
        // nothing there means one report covered all three loads.
        EXPECT_EQ(err.find(bad.id, err.find('\n', first)), std::string::npos) << "reported twice:\n" << err;
    }
    // The good sound beside them still plays.
    EXPECT_GT(Assets::getSound("snd")->get_length(), 0);
    hostkit::media::AudioDevice::stopAll();
    hostkit::media::AudioDevice::select(hostkit::media::AudioDevice::Output::Automatic);
}

// Unloading the library raises exactly one change event and removes its assets.
TEST_F(AssetsFacade, ChangeIsRaisedWhenLibrariesChange) {
    int changes = 0;
    // The listener is kept in a variable so the same object can be passed to removeEventListener.
    Listener l([&](stagekit::events::Event& e) {
        EXPECT_EQ(e.type, "change");
        ++changes;
    });
    Assets::addEventListener("change", l);
    hostkit::utils::Assets::unloadLibrary("default");
    EXPECT_EQ(changes, 1);
    EXPECT_FALSE(Assets::exists("pic"));
    Assets::removeEventListener("change", l);
    // The listener has been removed, so loading the library again leaves the count at 1.
    hostkit::utils::Assets::loadLibrary("default");
    EXPECT_EQ(changes, 1);
}

}  // namespace
