#pragma once
// GL textures made from bitmaps, keyed by the bitmap's id. A texture is
// uploaded on first use and again when the bitmap's version moved. A bitmap
// wider or taller than the context's largest texture is split into tiles;
// tiles overlap by one pixel so linear filtering shows no seams.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "native/gl/Types.h"

namespace native::gl {

// One tile: the part of the bitmap it owns (drawn from it) and the part it
// stores (the owned part plus a one-pixel border where there is a neighbour).
struct TileRect {
    int ownX = 0, ownY = 0, ownWidth = 0, ownHeight = 0;
    int x = 0, y = 0, width = 0, height = 0;
};

// How a width × height bitmap is cut for textures of at most maxSize pixels
// a side; row-major order. One tile, the whole bitmap, when it fits.
std::vector<TileRect> planTiles(int width, int height, int maxSize);

class TextureCache {
public:
    struct Tile {
        TileRect rect;
        unsigned texture = 0;
    };
    struct Entry {
        std::uint64_t id = 0;
        std::uint64_t version = 0;
        int width = 0, height = 0;
        std::vector<Tile> tiles;
        Filter filter = Filter::Nearest;
        Wrap wrap = Wrap::Clamp;
        std::uint64_t lastUsed = 0;
    };

    explicit TextureCache(int maxTextureSize) : maxSize_(maxTextureSize < 4 ? 4 : maxTextureSize) {}
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // The bitmap's textures, uploaded when new or changed, with the sampling
    // applied; null for an invalid source.
    const Entry* use(const TextureSource& source, Filter filter, Wrap wrap);
    // Drops the textures of one bitmap (it was disposed).
    void release(std::uint64_t id);
    // Once per frame: forgets textures not used for `idleFrames` frames.
    void endFrame(std::uint64_t idleFrames = 600);
    void clear();

    int maxTextureSize() const { return maxSize_; }
    std::size_t size() const { return entries_.size(); }
    // Uploads done so far (each tile of each upload counts once).
    std::uint64_t uploads() const { return uploads_; }

private:
    void upload(Entry& e, const TextureSource& source);
    void applySampling(Entry& e, Filter filter, Wrap wrap, bool force);

    int maxSize_;
    std::uint64_t frame_ = 1;
    std::uint64_t uploads_ = 0;
    std::unordered_map<std::uint64_t, Entry> entries_;
};

}  // namespace native::gl
