// The game's six WAV effects and the engine's two Ogg Vorbis sounds: headers,
// sample counts, and a decode through libsndfile.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "AssetFiles.h"

namespace {

using namespace assets_test;

struct WavCase {
    const char* id;
    // The data chunk's byte count. At 8-bit mono that is one byte per sample, so the file is the
    // 44-byte header plus samples.
    std::uint32_t samples;
};

const std::vector<WavCase> kWavs = {
    {"assets/sounds/explosion.wav", 12653}, {"assets/sounds/hit.wav", 3298},
    {"assets/sounds/hurt.wav", 20200},      {"assets/sounds/pickup.wav", 9359},
    {"assets/sounds/powerUp.wav", 23068},   {"assets/sounds/shoot.wav", 7343},
};

TEST(GameSounds, EightBitMonoPcmWithOnlyFmtAndDataChunks) {
    for (const auto& c : kWavs) {
        SCOPED_TRACE(c.id);
        const std::string res = "__ASSET__:file_" + className(c.id);
        Bytes b = resource(res);
        // For example, hit.wav is 44 + 3298 = 3342 bytes, so the RIFF size at offset 4 must read
        // 3334. The exact size also leaves no room for chunks beyond fmt and data.
        ASSERT_EQ(b.size(), 44u + c.samples) << res;
        EXPECT_EQ(b, file(c.id));
        EXPECT_EQ(std::memcmp(b.data(), "RIFF", 4), 0);
        EXPECT_EQ(le32(&b[4]), b.size() - 8);
        EXPECT_EQ(std::memcmp(&b[8], "WAVEfmt ", 8), 0);
        // A 16-byte fmt chunk, followed by format, channels, rate, byte rate, block align and bits
        // at offsets 20 to 34. Byte rate 44100 is 44100 Hz × 1 channel × 1 byte.
        EXPECT_EQ(le32(&b[16]), 16u);
        EXPECT_EQ(le16(&b[20]), 1) << "PCM";
        EXPECT_EQ(le16(&b[22]), 1) << "mono";
        EXPECT_EQ(le32(&b[24]), 44100u);
        EXPECT_EQ(le32(&b[28]), 44100u) << "byte rate";
        EXPECT_EQ(le16(&b[32]), 1) << "block align";
        EXPECT_EQ(le16(&b[34]), 8) << "bits";
        EXPECT_EQ(std::memcmp(&b[36], "data", 4), 0);
        EXPECT_EQ(le32(&b[40]), c.samples);
        // Audible: the 8-bit samples swing well away from the 128 centre.
        auto [lo, hi] = std::minmax_element(b.begin() + 44, b.end());
        EXPECT_GT(*hi - *lo, 100);
        EXPECT_NEAR(b[44], 128, 4) << "starts near silence (no click)";
    }
    // Different effects sound different.
    EXPECT_NE(resource("__ASSET__:file___ASSET__assets_sounds_hit_wav"),
              resource("__ASSET__:file___ASSET__assets_sounds_shoot_wav"));
}

// Read cursor over a borrowed byte vector for libsndfile's virtual I/O. The vector must outlive
// the open SNDFILE.
struct MemFile {
    const Bytes* data;
    sf_count_t pos = 0;
};

sf_count_t vLen(void* u) { return static_cast<sf_count_t>(static_cast<MemFile*>(u)->data->size()); }
sf_count_t vSeek(sf_count_t off, int whence, void* u) {
    auto* m = static_cast<MemFile*>(u);
    // SEEK_SET counts from 0, SEEK_CUR from pos, and anything else from the end. The result is
    // clamped to 0 to length, so seeking past the end lands at the end.
    sf_count_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? m->pos : vLen(u);
    m->pos = std::clamp<sf_count_t>(base + off, 0, vLen(u));
    return m->pos;
}
sf_count_t vRead(void* ptr, sf_count_t n, void* u) {
    auto* m = static_cast<MemFile*>(u);
    // Reads are clipped to what remains, so at the end n becomes 0 and libsndfile sees end of
    // file.
    n = std::min(n, vLen(u) - m->pos);
    std::memcpy(ptr, m->data->data() + m->pos, static_cast<std::size_t>(n));
    m->pos += n;
    return n;
}
// Writes report 0 bytes; the stream is only opened for reading.
sf_count_t vWrite(const void*, sf_count_t, void*) { return 0; }
sf_count_t vTell(void* u) { return static_cast<MemFile*>(u)->pos; }

struct Decoded {
    bool ok = false;
    int channels = 0, rate = 0;
    sf_count_t frames = 0;
    float peak = 0;
};

// Returns ok = false with zeroed fields if libsndfile cannot open the bytes. Otherwise it reads
// 4096 frames per call, summing frames and keeping the largest absolute sample over all channels.
Decoded decode(const Bytes& b) {
    SF_VIRTUAL_IO io{vLen, vSeek, vRead, vWrite, vTell};
    MemFile m{&b};
    SF_INFO info{};
    SNDFILE* f = sf_open_virtual(&io, SFM_READ, &info, &m);
    Decoded d;
    if (!f) return d;
    d.channels = info.channels;
    d.rate = info.samplerate;
    // Samples are interleaved, one float per channel per frame, hence 4096 × channels.
    std::vector<float> buf(4096 * info.channels);
    sf_count_t got;
    while ((got = sf_readf_float(f, buf.data(), 4096)) > 0) {
        d.frames += got;
        for (sf_count_t i = 0; i < got * info.channels; ++i) d.peak = std::max(d.peak, std::abs(buf[i]));
    }
    sf_close(f);
    d.ok = true;
    return d;
}

TEST(GameSounds, DecodeToTheirSampleCounts) {
    for (const auto& c : kWavs) {
        SCOPED_TRACE(c.id);
        Decoded d = decode(resource("__ASSET__:file_" + className(c.id)));
        ASSERT_TRUE(d.ok);
        EXPECT_EQ(d.channels, 1);
        EXPECT_EQ(d.rate, 44100);
        EXPECT_EQ(d.frames, c.samples);
    }
}

struct OggPage {
    std::uint8_t flags;
    std::uint64_t granule;
    std::uint32_t serial;
    Bytes body;
};

// Walks consecutive Ogg pages. Each has a 27-byte header with flags at 5, granule at 6 to 13,
// serial at 14 and segment count at 26, then a lacing table whose bytes sum to the body length.
std::vector<OggPage> oggPages(const Bytes& b) {
    std::vector<OggPage> pages;
    std::size_t pos = 0;
    while (pos + 27 <= b.size() && std::memcmp(&b[pos], "OggS", 4) == 0) {
        OggPage p;
        p.flags = b[pos + 5];
        p.granule = 0;
        // Building from byte 7 down to byte 0 puts byte 6 lowest, i.e. little-endian.
        for (int i = 7; i >= 0; --i) p.granule = (p.granule << 8) | b[pos + 6 + i];
        p.serial = le32(&b[pos + 14]);
        std::size_t segs = b[pos + 26], len = 0;
        // A lacing table or body that runs past the data stops the walk.
        if (pos + 27 + segs > b.size()) break;
        for (std::size_t i = 0; i < segs; ++i) len += b[pos + 27 + i];
        std::size_t start = pos + 27 + segs;
        if (start + len > b.size()) break;
        p.body.assign(b.begin() + start, b.begin() + start + len);
        pages.push_back(std::move(p));
        pos = start + len;
    }
    // Trailing bytes, a truncated page or a missing "OggS" all empty the result, so the caller's
    // page-count check fails.
    if (pos != b.size()) pages.clear();
    return pages;
}

TEST(EngineSounds, StereoVorbisWithExactSampleCounts) {
    struct OggCase {
        const char* resource;
        const char* path;
        std::uint64_t samples;
    };
    for (const OggCase& c :
         {OggCase{"__ASSET__:file___ASSET__orb_sounds_orb_ogg", "orb/sounds/orb.ogg", 109440},
          OggCase{"__ASSET__:file___ASSET__orb_sounds_beep_ogg", "orb/sounds/beep.ogg", 3456}}) {
        SCOPED_TRACE(c.resource);
        Bytes b = resource(c.resource);
        ASSERT_FALSE(b.empty());
        EXPECT_EQ(b, file(c.path));
        auto pages = oggPages(b);
        ASSERT_GE(pages.size(), 2u);
        EXPECT_TRUE(pages.front().flags & 0x02) << "first page starts the stream";
        EXPECT_TRUE(pages.back().flags & 0x04) << "last page ends it";
        for (const auto& p : pages) EXPECT_EQ(p.serial, pages.front().serial);
        // For Vorbis the last granule position is the per-channel sample count, e.g. 109440 for
        // orb.ogg.
        EXPECT_EQ(pages.back().granule, c.samples);
        // Vorbis identification header.
        const Bytes& id = pages.front().body;
        ASSERT_GE(id.size(), 30u);
        EXPECT_EQ(id[0], 1);
        EXPECT_EQ(std::memcmp(&id[1], "vorbis", 6), 0);
        EXPECT_EQ(id[11], 2) << "stereo";
        EXPECT_EQ(le32(&id[12]), 44100u);
        EXPECT_EQ(le32(&id[20]), 128000u) << "nominal bit rate";
        Decoded d = decode(b);
        ASSERT_TRUE(d.ok);
        EXPECT_EQ(d.channels, 2);
        EXPECT_EQ(d.rate, 44100);
        EXPECT_EQ(d.frames, static_cast<sf_count_t>(c.samples));
        // libsndfile floats span -1 to 1, so the peak must be audible yet within full scale.
        EXPECT_GT(d.peak, 0.2f);
        EXPECT_LE(d.peak, 1.0f);
    }
}

}  // namespace
