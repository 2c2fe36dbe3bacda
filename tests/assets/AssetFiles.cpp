/*
 * Test helpers that read embedded resources and repository files into byte vectors, walk a PNG's
 * chunk list with CRC checks, decode PNGs to RGBA with libpng's simplified API, and count pixels
 * by alpha inside a rectangle. parsePng inspects structure only; decodePng gives the pixels that
 * count and opaqueShare measure.
 */
#include "AssetFiles.h"

#include <png.h>
#include <zlib.h>

#include <cctype>
#include <cstring>
#include <fstream>
#include <iterator>

#include "runtime/Resources.h"
#include "tests/support/SourcePaths.h"

namespace assets_test {

// A missing resource and an empty one both give an empty vector; hasResource tells the two apart.
Bytes resource(const std::string& name) {
    auto r = runtime::Resources::get(name);
    if (!r) return {};
    return Bytes(r->begin(), r->end());
}

bool hasResource(const std::string& name) { return runtime::Resources::get(name).has_value(); }

Bytes file(const std::string& path) {
    std::ifstream in(orbtest::sourcePath(path), std::ios::binary);
    if (!in) return {};
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Lower-cases each byte before the character test, so "Img/A.png" becomes "__ASSET__img_a_png".
std::string className(const std::string& id) {
    std::string out = "__ASSET__";
    for (unsigned char c : id) {
        c = static_cast<unsigned char>(std::tolower(c));
        out += (std::isalnum(c) || c == '_') ? static_cast<char>(c) : '_';
    }
    return out;
}

std::uint32_t be32(const std::uint8_t* p) {
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}
std::uint32_t le32(const std::uint8_t* p) {
    return (std::uint32_t(p[3]) << 24) | (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[1]) << 8) | p[0];
}
std::uint16_t le16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

bool Png::has(const std::string& type) const {
    for (const auto& c : chunks)
        if (c.type == type) return true;
    return false;
}

// Any bad signature, chunk running past the end or CRC mismatch returns what was read so far with
// valid false. Each chunk is a 4-byte length, 4-byte type, the data and a 4-byte CRC, hence 12 +
// len per step; the CRC covers type and data, len + 4 bytes.
Png parsePng(std::span<const std::uint8_t> b) {
    static const std::uint8_t sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Png png;
    if (b.size() < 8 || std::memcmp(b.data(), sig, 8) != 0) return png;
    std::size_t pos = 8;
    bool ended = false;
    while (pos + 12 <= b.size()) {
        std::uint32_t len = be32(&b[pos]);
        if (pos + 12 + len > b.size()) return png;
        PngChunk c;
        c.type.assign(reinterpret_cast<const char*>(&b[pos + 4]), 4);
        c.data.assign(b.begin() + pos + 8, b.begin() + pos + 8 + len);
        std::uint32_t crc = be32(&b[pos + 8 + len]);
        if (crc != (crc32(0, &b[pos + 4], len + 4) & 0xFFFFFFFFu)) return png;
        // IHDR holds width at byte 0, height at 4, bit depth at 8, colour type at 9 and interlace
        // at 12; an IHDR of any other length leaves these zero.
        if (c.type == "IHDR" && len == 13) {
            png.width = be32(&c.data[0]);
            png.height = be32(&c.data[4]);
            png.bitDepth = c.data[8];
            png.colorType = c.data[9];
            png.interlace = c.data[12];
        } else if (c.type == "PLTE") {
            png.palette = c.data;
        } else if (c.type == "tRNS") {
            png.transparency = c.data;
        }
        pos += 12 + len;
        ended = c.type == "IEND";
        png.chunks.push_back(std::move(c));
        if (ended) break;
    }
    // Valid needs IEND to have been reached, IHDR as the first chunk and no bytes after IEND.
    png.valid = ended && !png.chunks.empty() && png.chunks.front().type == "IHDR" && pos == b.size();
    return png;
}

Pixels decodePng(std::span<const std::uint8_t> bytes) {
    Pixels px;
    png_image img;
    std::memset(&img, 0, sizeof img);
    img.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&img, bytes.data(), bytes.size())) return px;
    // Set after the header is read, so libpng converts any source format to 8-bit RGBA and
    // PNG_IMAGE_SIZE gives width * height * 4; a stride of 0 packs rows tightly.
    img.format = PNG_FORMAT_RGBA;
    Bytes buf(PNG_IMAGE_SIZE(img));
    if (!png_image_finish_read(&img, nullptr, buf.data(), 0, nullptr)) {
        png_image_free(&img);
        return px;
    }
    px.width = img.width;
    px.height = img.height;
    px.rgba = std::move(buf);
    return px;
}

// The rectangle is clipped to the image: with width 10, x0 8 and w 5 only columns 8 and 9 are
// examined.
std::size_t Pixels::count(std::uint32_t x0, std::uint32_t y0, std::uint32_t w, std::uint32_t h,
                          std::uint8_t minAlpha) const {
    std::size_t n = 0;
    for (std::uint32_t y = y0; y < y0 + h && y < height; ++y)
        for (std::uint32_t x = x0; x < x0 + w && x < width; ++x)
            if (alpha(x, y) >= minAlpha) ++n;
    return n;
}

double Pixels::opaqueShare(std::uint32_t x0, std::uint32_t y0, std::uint32_t w, std::uint32_t h) const {
    // Divides by the full w * h, not the clipped area: in a 10-wide image, x0 8, w 4, h 1 with
    // both clipped pixels opaque gives 2 / 4 = 0.5.
    return w * h == 0 ? 0.0 : static_cast<double>(count(x0, y0, w, h, 255)) / (w * h);
}

}  // namespace assets_test
