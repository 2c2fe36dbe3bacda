/*
 * Tests native::audio::decode, which turns WAV or Ogg Vorbis bytes into a Pcm holding interleaved
 * samples, rate, channel count and tags, and decodeFile, which does the same from a path. WAV
 * inputs are built with the WavBytes helpers; Ogg comes from a fixture file. Each bad input must
 * raise a runtime::Exception whose text names the source and the fault, and never shows an unknown
 * count as a type's maximum value.
 */
#include "native/audio/Decoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "WavBytes.h"
#include "runtime/Exception.h"

namespace {

using native::audio::decode;
using native::audio::Pcm;

// Walks frame by frame with a stride of pcm.channels and returns the largest absolute sample in
// one channel.
int peakOf(const Pcm& pcm, int channel) {
    int p = 0;
    for (std::int64_t i = 0; i < pcm.frames(); ++i)
        p = std::max(p, std::abs(int(pcm.samples[i * pcm.channels + channel])));
    return p;
}

struct WavCase {
    const char* name;
    int channels;
    int bits;
    int rate;
    int tolerance;  // in 16-bit steps: 8-bit data loses the low byte
};

TEST(AudioDecoder, DecodesPcmWavFromMemory) {
    const WavCase cases[] = {
        {"16-bit mono", 1, 16, 44100, 0},
        {"8-bit mono", 1, 8, 44100, 256},
        {"16-bit stereo", 2, 16, 22050, 0},
        {"8-bit stereo", 2, 8, 48000, 256},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto samples = audiotest::tone(1000, c.channels, 441, 0.5, c.rate);
        audiotest::WavOptions o;
        o.channels = c.channels;
        o.bits = c.bits;
        o.rate = c.rate;
        auto bytes = audiotest::wav(samples, o);
        Pcm pcm = decode(bytes, c.name);
        EXPECT_EQ(pcm.rate, c.rate);
        EXPECT_EQ(pcm.channels, c.channels);
        ASSERT_EQ(pcm.frames(), 1000);
        // Length in ms is frames × 1000 / rate. For example, 1000 frames at 44100 Hz is about
        // 22.68 ms, and at 22050 Hz about 45.35 ms.
        EXPECT_NEAR(pcm.lengthMs(), 1000.0 * 1000 / c.rate, 1e-9);
        // A step of 37 is odd, so in the stereo cases the checked samples alternate between left
        // and right.
        for (size_t i = 0; i < samples.size(); i += 37) {
            EXPECT_NEAR(pcm.samples[i], samples[i], c.tolerance) << "sample " << i;
        }
        // A WAV written without title or artist carries no tags.
        EXPECT_TRUE(pcm.tags.empty());
    }
}

TEST(AudioDecoder, DecodesOggVorbisWithTags) {
    auto bytes = audiotest::readFile(audiotest::fixture("tone.ogg"));
    ASSERT_FALSE(bytes.empty());
    Pcm pcm = decode(bytes, "tone.ogg");
    EXPECT_EQ(pcm.rate, 44100);
    EXPECT_EQ(pcm.channels, 2);
    // 11025 frames at 44100 Hz is a quarter of a second.
    EXPECT_EQ(pcm.frames(), 11025);
    // Half amplitude on both sides (the codec may overshoot a little).
    EXPECT_NEAR(peakOf(pcm, 0) / 32767.0, 0.5, 0.05);
    EXPECT_NEAR(peakOf(pcm, 1) / 32767.0, 0.5, 0.05);
    EXPECT_EQ(pcm.tags.title.value_or(""), "Test Tone");
    EXPECT_EQ(pcm.tags.artist.value_or(""), "Orb Sound");
    EXPECT_FALSE(pcm.tags.album.has_value());

    Pcm fromFile = native::audio::decodeFile(audiotest::fixture("tone.ogg"));
    // Decoding the same fixture from a path gives samples identical to decoding it from memory.
    EXPECT_EQ(fromFile.samples, pcm.samples);
}

TEST(AudioDecoder, ReadsWavInfoTags) {
    audiotest::WavOptions o;
    o.title = "Blip";
    o.artist = "Velora";
    Pcm pcm = decode(audiotest::wav(audiotest::tone(100, 1, 440, 0.1), o), "tagged");
    EXPECT_EQ(pcm.tags.title.value_or(""), "Blip");
    EXPECT_EQ(pcm.tags.artist.value_or(""), "Velora");
}

// A four-channel WAV is cut to stereo by keeping channels 0 and 1 of each frame. Output frame i
// starts at index 2*i, and source frame i at 4*i.
TEST(AudioDecoder, KeepsTheFirstTwoOfMoreChannels) {
    auto samples = audiotest::tone(200, 4, 300, 0.4);
    audiotest::WavOptions o;
    o.channels = 4;
    Pcm pcm = decode(audiotest::wav(samples, o), "quad");
    ASSERT_EQ(pcm.channels, 2);
    ASSERT_EQ(pcm.frames(), 200);
    for (int i = 0; i < 200; i += 13) {
        EXPECT_EQ(pcm.samples[2 * i], samples[4 * i]);
        EXPECT_EQ(pcm.samples[2 * i + 1], samples[4 * i + 1]);
    }
}

TEST(AudioDecoder, AnEmptyDataChunkIsAnEmptySound) {
    // A WAV whose data chunk is empty decodes to zero frames and zero length, not to an error.
    Pcm pcm = decode(audiotest::wav({}), "empty");
    EXPECT_EQ(pcm.frames(), 0);
    EXPECT_EQ(pcm.lengthMs(), 0);
}

TEST(AudioDecoder, BadDataGivesAClearError) {
    auto good = audiotest::wav(audiotest::tone(4000, 1, 440, 0.5));
    auto ogg = audiotest::readFile(audiotest::fixture("tone.ogg"));

    // Slicing at 44 treats the first 44 bytes as the header, so truncatedWav keeps 2000 data bytes
    // and headerOnly keeps none.
    std::vector<std::uint8_t> truncatedWav(good.begin(), good.begin() + 44 + 2000);
    std::vector<std::uint8_t> headerOnly(good.begin(), good.begin() + 44);
    std::vector<std::uint8_t> truncatedOgg(ogg.begin(), ogg.begin() + ogg.size() / 2);
    std::vector<std::uint8_t> oggHead(ogg.begin(), ogg.begin() + 200);
    // Without its last page: the stream no longer tells its length.
    std::vector<std::uint8_t> oggWithoutEnd(ogg.begin(), ogg.end() - 100);
    std::vector<std::uint8_t> garbage(3000);
    // A fixed arithmetic pattern makes the garbage bytes the same on every run.
    for (size_t i = 0; i < garbage.size(); ++i) garbage[i] = static_cast<std::uint8_t>(i * 7919 % 251);
    std::vector<std::uint8_t> noChannels = good;
    noChannels[22] = 0;  // fmt channel count
    std::vector<std::uint8_t> corruptOgg = ogg;
    // XOR on every third byte from offset 100 onward leaves the start of the stream intact and
    // damages the rest.
    for (size_t i = 100; i < corruptOgg.size(); i += 3) corruptOgg[i] ^= 0x5A;

    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        const char* expect;  // a word the error text holds
    };
    // An empty expect is found in any text, so those Ogg cases only require an error that names
    // the source.
    const Case cases[] = {
        {"nothing", {}, "no data"},
        {"garbage", garbage, "cannot decode"},
        {"truncated wav", truncatedWav, "truncated"},
        {"header only", headerOnly, "truncated"},
        {"no channels", noChannels, "sound"},
        {"truncated ogg", truncatedOgg, ""},
        {"ogg head", oggHead, ""},
        {"ogg without its end", oggWithoutEnd, "truncated data (0 frames; the stream gives no total)"},
        {"corrupt ogg", corruptOgg, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            decode(c.bytes, c.name);
            ADD_FAILURE() << "decoded without error";
        } catch (const runtime::Exception& e) {
            std::string text = e.text();
            EXPECT_NE(text.find(c.name), std::string::npos) << text;
            std::string lower = text;
            // Lowercasing lets the expected word match whatever case the message uses, for example
            // "Truncated" or "truncated".
            for (auto& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
            EXPECT_NE(lower.find(c.expect), std::string::npos) << text;
            // No unknown count shows as the largest number of its type.
            for (const char* sentinel :
                 {"9223372036854775807", "18446744073709551615", "4294967295", "2147483647"})
                EXPECT_EQ(text.find(sentinel), std::string::npos) << text;
        }
    }
}

TEST(AudioDecoder, MissingFileGivesAClearError) {
    try {
        // The error text must contain the missing path.
        native::audio::decodeFile("/nonexistent/sound.wav");
        ADD_FAILURE() << "opened a missing file";
    } catch (const runtime::Exception& e) {
        EXPECT_NE(e.text().find("/nonexistent/sound.wav"), std::string::npos);
    }
}

}  // namespace
