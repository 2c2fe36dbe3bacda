/*
 * Assembles a PNG in memory in file order: the signature, IHDR from the shape's size, depth and
 * colour type, PLTE and tRNS only when their vectors are non-empty, one IDAT and an empty IEND.
 * Every chunk goes through chunk, which frames it with a big-endian length and a CRC-32. The rows
 * are joined with a filter byte 0 in front of each and wrapped by zlibStored, so no real
 * compression is done. Nothing checks the shape's fields against one another, so inconsistent
 * shapes come out as given.
 */
#pragma once
// Builds small PNG files byte by byte for tests: any colour type and bit
// depth, an optional palette and transparency chunk, the image data in
// uncompressed deflate blocks.
#include <cstdint>
#include <string>
#include <vector>

namespace pngtest {

// Standard reflected CRC-32. The input is inverted on entry and the result on exit, so passing an
// earlier result as crc carries the checksum on over more bytes.
inline std::uint32_t crc32(const std::uint8_t* p, std::size_t n, std::uint32_t crc = 0) {
    crc = ~crc;
    for (std::size_t i = 0; i < n; ++i) {
        crc ^= p[i];
        // 0u - (crc & 1u) is all ones when the low bit is set and zero otherwise, so the
        // polynomial is XORed in only for odd values.
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

inline void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    // Most significant byte first: 0x0000000D is written as 00 00 00 0D.
    for (int s = 24; s >= 0; s -= 8) out.push_back(std::uint8_t(v >> s));
}

inline void chunk(std::vector<std::uint8_t>& out, const char* type, const std::vector<std::uint8_t>& data) {
    put32(out, std::uint32_t(data.size()));
    std::vector<std::uint8_t> body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    out.insert(out.end(), body.begin(), body.end());
    // The CRC covers the type and the data but not the length field, which is why body is built
    // separately.
    put32(out, crc32(body.data(), body.size()));
}

// A zlib stream of stored blocks.
inline std::vector<std::uint8_t> zlibStored(const std::vector<std::uint8_t>& raw) {
    // The header 0x78 0x01 passes zlib's check because 0x7801 = 30721 = 31 × 991.
    std::vector<std::uint8_t> z = {0x78, 0x01};
    std::size_t pos = 0;
    // A do-while, so empty input still yields one final stored block of length 0.
    do {
        std::size_t n = std::min<std::size_t>(65535, raw.size() - pos);
        bool last = pos + n == raw.size();
        // A header byte of 1 sets BFINAL with BTYPE 00, meaning stored.
        z.push_back(last ? 1 : 0);
        z.push_back(std::uint8_t(n));
        z.push_back(std::uint8_t(n >> 8));
        // NLEN is the ones' complement of LEN: n = 5 gives 05 00 FA FF.
        z.push_back(std::uint8_t(~n));
        z.push_back(std::uint8_t(~n >> 8));
        z.insert(z.end(), raw.begin() + long(pos), raw.begin() + long(pos + n));
        pos += n;
    } while (pos < raw.size());
    // Adler-32 of the uncompressed bytes, appended big-endian. For raw {0}, a = 1 and b = 1,
    // giving 00 01 00 01.
    std::uint32_t a = 1, b = 0;
    for (std::uint8_t c : raw) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    put32(z, (b << 16) | a);
    return z;
}

struct PngShape {
    std::uint32_t width = 1, height = 1;
    std::uint8_t bitDepth = 8;
    std::uint8_t colorType = 6;         // 0 grey, 2 RGB, 3 palette, 4 grey+alpha, 6 RGBA
    std::vector<std::uint8_t> palette;  // RGB triples
    std::vector<std::uint8_t> trns;
    // Scanlines without the filter byte (each gets filter 0).
    std::vector<std::vector<std::uint8_t>> rows;
};

inline std::vector<std::uint8_t> make(const PngShape& s) {
    std::vector<std::uint8_t> out = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    std::vector<std::uint8_t> ihdr;
    put32(ihdr, s.width);
    put32(ihdr, s.height);
    ihdr.push_back(s.bitDepth);
    ihdr.push_back(s.colorType);
    // Compression, filter and interlace methods are all 0.
    ihdr.push_back(0);
    ihdr.push_back(0);
    ihdr.push_back(0);
    chunk(out, "IHDR", ihdr);
    if (!s.palette.empty()) chunk(out, "PLTE", s.palette);
    if (!s.trns.empty()) chunk(out, "tRNS", s.trns);
    std::vector<std::uint8_t> raw;
    for (const auto& r : s.rows) {
        raw.push_back(0);
        raw.insert(raw.end(), r.begin(), r.end());
    }
    chunk(out, "IDAT", zlibStored(raw));
    chunk(out, "IEND", {});
    return out;
}

}  // namespace pngtest
