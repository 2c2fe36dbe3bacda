#include "native/audio/Decoder.h"

#include <sndfile.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "runtime/Exception.h"
#include "runtime/File.h"

namespace native::audio {

namespace {

// Upper bound on what one sound may decode to: half an hour at 48 kHz. Beyond
// that the data is not a game sound and holding it in memory would be a risk.
constexpr std::int64_t kMaxFrames = 48000LL * 60 * 30;
constexpr int kChunkFrames = 4096;
constexpr std::size_t kMaxFileBytes = std::size_t(512) << 20;

// A read cursor over caller-owned bytes, for libsndfile's virtual I/O.
struct MemoryFile {
    const std::uint8_t* data;
    sf_count_t size;
    sf_count_t pos;
};

sf_count_t memLength(void* user) { return static_cast<MemoryFile*>(user)->size; }

sf_count_t memSeek(sf_count_t offset, int whence, void* user) {
    auto* f = static_cast<MemoryFile*>(user);
    sf_count_t base = 0;
    switch (whence) {
        case SEEK_SET:
            base = 0;
            break;
        case SEEK_CUR:
            base = f->pos;
            break;
        case SEEK_END:
            base = f->size;
            break;
        default:
            return -1;
    }
    sf_count_t target = base + offset;
    if (target < 0) return -1;
    // Seeking past the end is allowed (reads there return nothing).
    f->pos = target;
    return f->pos;
}

sf_count_t memRead(void* dst, sf_count_t count, void* user) {
    auto* f = static_cast<MemoryFile*>(user);
    if (count <= 0 || f->pos >= f->size) return 0;
    sf_count_t n = std::min(count, f->size - f->pos);
    std::memcpy(dst, f->data + f->pos, static_cast<size_t>(n));
    f->pos += n;
    return n;
}

sf_count_t memWrite(const void*, sf_count_t, void*) { return 0; }

sf_count_t memTell(void* user) { return static_cast<MemoryFile*>(user)->pos; }

struct CloseFile {
    void operator()(SNDFILE* f) const { sf_close(f); }
};
using FilePtr = std::unique_ptr<SNDFILE, CloseFile>;

std::optional<std::string> tag(SNDFILE* f, int which) {
    const char* s = sf_get_string(f, which);
    if (!s || !*s) return std::nullopt;
    return std::string(s);
}

std::uint32_t le32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
}

// libsndfile quietly plays what is there of a WAV whose data chunk claims more
// bytes than the file holds; such a file was cut short, and is refused.
void checkWavLength(std::span<const std::uint8_t> b, const std::string& what) {
    if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0)
        return;
    size_t at = 12;
    while (at + 8 <= b.size()) {
        std::uint32_t size = le32(b.data() + at + 4);
        if (std::memcmp(b.data() + at, "data", 4) == 0) {
            // 0 and 0xFFFFFFFF mean "length unknown" (written while recording).
            size_t have = b.size() - at - 8;
            if (size != 0 && size != 0xFFFFFFFFu && size > have) {
                throw runtime::Exception("Sound " + what + ": truncated data (" + std::to_string(have) +
                                         " of " + std::to_string(size) + " bytes)");
            }
            return;
        }
        at += 8 + static_cast<size_t>(size) + (size & 1u);
    }
}

std::string openError() {
    // libsndfile keeps the reason of the last failed open globally.
    const char* s = sf_strerror(nullptr);
    return s && *s ? s : "unknown error";
}

Pcm readAll(SNDFILE* f, const SF_INFO& info, const std::string& what) {
    if (info.channels < 1) throw runtime::Exception("Sound " + what + ": no audio channels");
    if (info.samplerate < 1 || info.samplerate > 768000)
        throw runtime::Exception("Sound " + what + ": invalid sample rate " +
                                 std::to_string(info.samplerate));

    Pcm pcm;
    pcm.rate = info.samplerate;
    pcm.channels = std::min(info.channels, 2);
    const int inChannels = info.channels;
    // The header's frame count is a claim, not a fact: reserve from it only
    // within the limit, and read until the data really ends.
    if (info.frames > 0 && info.frames <= kMaxFrames) {
        pcm.samples.reserve(static_cast<size_t>(info.frames) * pcm.channels);
    }

    std::vector<short> chunk(static_cast<size_t>(kChunkFrames) * inChannels);
    std::int64_t total = 0;
    for (;;) {
        sf_count_t got = sf_readf_short(f, chunk.data(), kChunkFrames);
        if (got <= 0) break;
        total += got;
        if (total > kMaxFrames) throw runtime::Exception("Sound " + what + ": too long to hold in memory");
        if (inChannels == pcm.channels) {
            pcm.samples.insert(pcm.samples.end(), chunk.begin(), chunk.begin() + got * inChannels);
        } else {
            for (sf_count_t i = 0; i < got; ++i) {
                pcm.samples.push_back(chunk[i * inChannels]);
                pcm.samples.push_back(chunk[i * inChannels + 1]);
            }
        }
    }
    int err = sf_error(f);
    if (err != SF_ERR_NO_ERROR) {
        throw runtime::Exception("Sound " + what + ": corrupt data (" + sf_error_number(err) + ")");
    }
    if (info.frames > 0 && total < info.frames) {
        // libsndfile gives SF_COUNT_MAX as the length of a stream whose end it
        // could not find (an Ogg cut short): a total it does not know.
        const std::string of = info.frames == SF_COUNT_MAX ? " frames; the stream gives no total"
                                                           : " of " + std::to_string(info.frames) + " frames";
        throw runtime::Exception("Sound " + what + ": truncated data (" + std::to_string(total) + of + ")");
    }
    pcm.tags.title = tag(f, SF_STR_TITLE);
    pcm.tags.artist = tag(f, SF_STR_ARTIST);
    pcm.tags.album = tag(f, SF_STR_ALBUM);
    pcm.tags.comment = tag(f, SF_STR_COMMENT);
    pcm.tags.date = tag(f, SF_STR_DATE);
    pcm.tags.genre = tag(f, SF_STR_GENRE);
    pcm.tags.track = tag(f, SF_STR_TRACKNUMBER);
    return pcm;
}

}  // namespace

Pcm decode(std::span<const std::uint8_t> bytes, const std::string& what) {
    if (bytes.empty()) throw runtime::Exception("Sound " + what + ": no data");
    checkWavLength(bytes, what);
    MemoryFile mem{bytes.data(), static_cast<sf_count_t>(bytes.size()), 0};
    SF_VIRTUAL_IO io{memLength, memSeek, memRead, memWrite, memTell};
    SF_INFO info{};
    FilePtr f(sf_open_virtual(&io, SFM_READ, &info, &mem));
    if (!f) throw runtime::Exception("Sound " + what + ": cannot decode (" + openError() + ")");
    return readAll(f.get(), info, what);
}

Pcm decodeFile(const std::string& path) {
    std::vector<std::uint8_t> bytes;
    try {
        bytes = runtime::File::readBytes(path, kMaxFileBytes);
    } catch (const runtime::Exception& e) {
        throw runtime::Exception("Sound " + path + ": cannot read the file (" +
                                 runtime::File::reason(e.text(), path) + ")");
    }
    return decode(bytes, path);
}

}  // namespace native::audio
