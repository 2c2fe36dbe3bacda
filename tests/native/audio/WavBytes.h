/*
 * Test code calls tone to get interleaved 16-bit samples, then wav to lay them out as a complete
 * file image in a byte vector, with rate, channel count, sample width and tags taken from
 * WavOptions. writeFile puts such an image on disk, readFile loads bytes back, and fixture builds
 * a path inside the audio fixture directory. Every multi-byte field goes through put16 or put32,
 * which write the least significant byte first, and every chunk name goes through putTag. No state
 * is kept between calls.
 */
#pragma once
// Builds RIFF WAVE files in memory for the sound tests: tones of a known
// frequency and amplitude, as 8-bit unsigned or 16-bit signed PCM, with an
// optional LIST/INFO chunk carrying a title and an artist.
#include <cmath>
#include <cstdint>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/SourcePaths.h"

namespace audiotest {

// Interleaved 16-bit samples of a sine tone; channel c has frequency freq * (c + 1).
inline std::vector<std::int16_t> tone(int frames, int channels, double freq, double amplitude,
                                      int rate = 44100) {
    // frames is widened to size_t before the multiply, so frames * channels is not computed in
    // int.
    std::vector<std::int16_t> s(static_cast<size_t>(frames) * channels);
    const double pi = 3.14159265358979323846;
    for (int i = 0; i < frames; ++i) {
        for (int c = 0; c < channels; ++c) {
            // The phase at frame i is 2π·freq·(c+1)·i/rate; freq 441 at rate 44100 repeats every
            // 100 frames on channel 0 and every 50 on channel 1.
            double v = amplitude * std::sin(2 * pi * freq * (c + 1) * i / rate);
            // Amplitude 1.0 puts the peak at 32767; lround rounds halves away from zero, so
            // amplitude 0.5 at a peak gives 16383.5, stored as 16384.
            s[static_cast<size_t>(i) * channels + c] = static_cast<std::int16_t>(std::lround(v * 32767));
        }
    }
    return s;
}

struct WavOptions {
    int rate = 44100;
    int channels = 1;
    int bits = 16;  // 8 (unsigned) or 16
    // Setting either tag makes wav emit a LIST/INFO chunk; an empty string still gets a sub-chunk
    // holding only its terminating zero.
    std::optional<std::string> title;
    std::optional<std::string> artist;
};

// Little-endian, as RIFF fields are: the value 16 becomes the bytes 10 00 00 00.
inline void put32(std::vector<std::uint8_t>& b, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
inline void put16(std::vector<std::uint8_t>& b, std::uint16_t v) {
    b.push_back(static_cast<std::uint8_t>(v));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
}
// Copies exactly four bytes, so every tag passed needs four characters; "fmt " keeps its trailing
// space.
inline void putTag(std::vector<std::uint8_t>& b, const char* tag) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(tag[i]));
}

inline std::vector<std::uint8_t> wav(const std::vector<std::int16_t>& samples, const WavOptions& o = {}) {
    std::vector<std::uint8_t> data;
    if (o.bits == 8) {
        // 8-bit PCM is unsigned: the high byte is offset by 128, so -32768 becomes 0, 0 becomes
        // 128 and 32767 becomes 255.
        for (auto s : samples) data.push_back(static_cast<std::uint8_t>((s >> 8) + 128));
    } else {
        // The cast keeps the two's-complement bit pattern, so -1 is written as FF FF.
        for (auto s : samples) put16(data, static_cast<std::uint16_t>(s));
    }
    std::vector<std::uint8_t> info;
    if (o.title || o.artist) {
        // The LIST body begins with the list type, then holds one sub-chunk per tag present.
        putTag(info, "INFO");
        auto sub = [&info](const char* tag, const std::string& text) {
            putTag(info, tag);
            // The size counts the terminating zero: "abc" gives 4.
            std::uint32_t n = static_cast<std::uint32_t>(text.size() + 1);
            put32(info, n);
            for (char ch : text) info.push_back(static_cast<std::uint8_t>(ch));
            info.push_back(0);
            // An odd size gets one pad byte that the size field leaves out, so the next sub-chunk
            // starts at an even offset; "ab" has size 3 and takes 4 bytes.
            if (n % 2) info.push_back(0);
        };
        if (o.title) sub("INAM", *o.title);
        if (o.artist) sub("IART", *o.artist);
    }
    std::vector<std::uint8_t> b;
    putTag(b, "RIFF");
    // Placeholder for the RIFF size, patched after everything is appended and the total length is
    // known.
    put32(b, 0);
    putTag(b, "WAVE");
    putTag(b, "fmt ");
    // A 16-byte fmt body; format tag 1 means integer PCM.
    put32(b, 16);
    put16(b, 1);
    put16(b, static_cast<std::uint16_t>(o.channels));
    put32(b, static_cast<std::uint32_t>(o.rate));
    // Byte rate is rate·channels·bits/8, for example 44100·2·16/8 = 176400; the block align below
    // is 4 for 16-bit stereo and 1 for 8-bit mono.
    put32(b, static_cast<std::uint32_t>(o.rate * o.channels * o.bits / 8));
    put16(b, static_cast<std::uint16_t>(o.channels * o.bits / 8));
    put16(b, static_cast<std::uint16_t>(o.bits));
    if (!info.empty()) {
        putTag(b, "LIST");
        put32(b, static_cast<std::uint32_t>(info.size()));
        b.insert(b.end(), info.begin(), info.end());
    }
    putTag(b, "data");
    put32(b, static_cast<std::uint32_t>(data.size()));
    b.insert(b.end(), data.begin(), data.end());
    // Odd-length data, such as three 8-bit mono samples, is followed by a pad byte that the data
    // size does not count.
    if (data.size() % 2) b.push_back(0);
    // The RIFF size leaves out the 8 bytes of the RIFF tag and size field but counts the pad byte.
    std::uint32_t riff = static_cast<std::uint32_t>(b.size() - 8);
    for (int i = 0; i < 4; ++i) b[4 + i] = static_cast<std::uint8_t>(riff >> (8 * i));
    return b;
}

inline std::vector<std::uint8_t> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<std::uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline void writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// name is appended directly to the fixture directory path.
inline std::string fixture(const std::string& name) {
    return orbtest::sourcePath("tests/native/audio/fixtures/") + name;
}

}  // namespace audiotest
