#pragma once
// Helpers for the asset tests: resource bytes, files on disk, PNG chunks and
// decoded pixels, and the naming rules of asset classes and resources.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace assets_test {

using Bytes = std::vector<std::uint8_t>;

// The embedded resource's bytes; empty when there is none.
Bytes resource(const std::string& name);
bool hasResource(const std::string& name);
// A file of the repository, by path from its root; empty when missing.
Bytes file(const std::string& path);

// "__ASSET__" + the id in lower case with every character other than a
// letter, a digit or "_" replaced by "_".
std::string className(const std::string& id);

struct PngChunk {
    std::string type;
    Bytes data;
};

struct Png {
    bool valid = false;
    std::uint32_t width = 0, height = 0;
    int bitDepth = 0, colorType = 0, interlace = 0;
    std::vector<PngChunk> chunks;  // in file order, IHDR included
    Bytes palette;                 // PLTE payload
    Bytes transparency;            // tRNS payload
    bool has(const std::string& type) const;
};

// Reads the chunk structure (checking signature and CRCs).
Png parsePng(std::span<const std::uint8_t> bytes);

// Decoded straight RGBA pixels (libpng), or empty on failure.
struct Pixels {
    std::uint32_t width = 0, height = 0;
    Bytes rgba;
    std::uint8_t alpha(std::uint32_t x, std::uint32_t y) const { return rgba[(y * width + x) * 4 + 3]; }
    std::uint32_t rgb(std::uint32_t x, std::uint32_t y) const {
        const auto* p = &rgba[(y * width + x) * 4];
        return (std::uint32_t(p[0]) << 16) | (std::uint32_t(p[1]) << 8) | p[2];
    }
    // Share of pixels with alpha 255 inside a rectangle.
    double opaqueShare(std::uint32_t x0, std::uint32_t y0, std::uint32_t w, std::uint32_t h) const;
    std::size_t count(std::uint32_t x0, std::uint32_t y0, std::uint32_t w, std::uint32_t h,
                      std::uint8_t minAlpha) const;
};
Pixels decodePng(std::span<const std::uint8_t> bytes);

std::uint32_t be32(const std::uint8_t* p);
std::uint32_t le32(const std::uint8_t* p);
std::uint16_t le16(const std::uint8_t* p);

}  // namespace assets_test
