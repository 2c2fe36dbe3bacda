/*
 * Keeps GL textures for bitmaps keyed by id. use() creates or finds an entry, calls upload() when
 * the size is new or the version moved, and calls applySampling() to set filter and wrap.
 * planTiles cuts a bitmap larger than the texture limit into overlapping tiles, each its own
 * texture, all uploaded from the one pixel buffer by skipping rows and pixels. Entries carry the
 * frame they were last used in; endFrame() deletes those idle too long, and release() and clear()
 * delete them at once.
 */
#include "native/gl/TextureCache.h"

#include <epoxy/gl.h>

#include <algorithm>

namespace native::gl {

namespace {

// Along one axis: own0..own1 is the range a tile draws from; store0..store1 is the range its
// texture holds, one pixel wider on each side that has a neighbour.
struct Span {
    int own0, own1, store0, store1;
};

// Each span owns maxSize − 2 pixels, so that with its two border pixels it still fits. Example:
// size 10, maxSize 6 gives a step of 4, owning 0..4, 4..8 and 8..10 and storing 0..5, 3..9 and
// 7..10.
std::vector<Span> planSpans(int size, int maxSize) {
    std::vector<Span> spans;
    if (size <= maxSize) {
        spans.push_back({0, size, 0, size});
        return spans;
    }
    int step = maxSize - 2;
    for (int o = 0; o < size; o += step) {
        int e = std::min(size, o + step);
        spans.push_back({o, e, std::max(0, o - 1), std::min(size, e + 1)});
    }
    return spans;
}

}  // namespace

std::vector<TileRect> planTiles(int width, int height, int maxSize) {
    std::vector<TileRect> tiles;
    // An empty bitmap yields no tiles, and so does a limit under 4. The cache's constructor raises
    // its own limit to 4, so its plans are never empty for that reason.
    if (width <= 0 || height <= 0 || maxSize < 4) return tiles;
    auto xs = planSpans(width, maxSize);
    auto ys = planSpans(height, maxSize);
    tiles.reserve(xs.size() * ys.size());
    // Rows in the outer loop give the row-major order; each tile pairs one row span with one
    // column span.
    for (const Span& sy : ys) {
        for (const Span& sx : xs) {
            TileRect t;
            t.ownX = sx.own0;
            t.ownWidth = sx.own1 - sx.own0;
            t.ownY = sy.own0;
            t.ownHeight = sy.own1 - sy.own0;
            t.x = sx.store0;
            t.width = sx.store1 - sx.store0;
            t.y = sy.store0;
            t.height = sy.store1 - sy.store0;
            tiles.push_back(t);
        }
    }
    return tiles;
}

TextureCache::~TextureCache() { clear(); }

void TextureCache::clear() {
    for (auto& [id, e] : entries_)
        for (auto& t : e.tiles) glDeleteTextures(1, &t.texture);
    entries_.clear();
}

void TextureCache::release(std::uint64_t id) {
    auto it = entries_.find(id);
    if (it == entries_.end()) return;
    for (auto& t : it->second.tiles) glDeleteTextures(1, &t.texture);
    entries_.erase(it);
}

// frame_ starts at 1 and counts ended frames. An entry goes when more than idleFrames frames have
// passed since its lastUsed stamp: used in frame 5 with idleFrames 600, it is dropped when frame_
// reaches 606.
void TextureCache::endFrame(std::uint64_t idleFrames) {
    ++frame_;
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (frame_ - it->second.lastUsed > idleFrames) {
            for (auto& t : it->second.tiles) glDeleteTextures(1, &t.texture);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

const TextureCache::Entry* TextureCache::use(const TextureSource& source, Filter filter, Wrap wrap) {
    if (!source.valid()) return nullptr;
    // A new id gets a default entry with no tiles, which upload() treats as a size change.
    auto [it, added] = entries_.try_emplace(source.id);
    Entry& e = it->second;
    // A size change rebuilds the tiles, and the new textures carry GL default parameters, so
    // sampling is forced onto them. A version change alone keeps the textures and their
    // parameters.
    bool fresh = added || e.width != source.width || e.height != source.height;
    if (fresh || e.version != source.version) {
        upload(e, source);
        applySampling(e, filter, wrap, fresh);
    } else {
        applySampling(e, filter, wrap, false);
    }
    e.lastUsed = frame_;
    return &e;
}

void TextureCache::upload(Entry& e, const TextureSource& s) {
    // Existing textures are refilled with glTexSubImage2D only when tiles exist and the size
    // matches. Otherwise they are deleted and made again from a fresh tile plan.
    bool sameSize = !e.tiles.empty() && e.width == s.width && e.height == s.height;
    if (!sameSize) {
        for (auto& t : e.tiles) glDeleteTextures(1, &t.texture);
        e.tiles.clear();
        for (const TileRect& r : planTiles(s.width, s.height, maxSize_)) {
            Tile t;
            t.rect = r;
            glGenTextures(1, &t.texture);
            e.tiles.push_back(t);
        }
    }
    e.id = s.id;
    e.version = s.version;
    e.width = s.width;
    e.height = s.height;
    // ROW_LENGTH counts pixels, hence stride / 4 for 4-byte words. With SKIP_PIXELS and SKIP_ROWS
    // set to the tile's stored origin, each tile reads its part straight from s.pixels without a
    // copy.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, s.stride / 4);
    for (auto& t : e.tiles) {
        glPixelStorei(GL_UNPACK_SKIP_PIXELS, t.rect.x);
        glPixelStorei(GL_UNPACK_SKIP_ROWS, t.rect.y);
        glBindTexture(GL_TEXTURE_2D, t.texture);
        // Native-endian ARGB words are BGRA bytes read as reversed 8888.
        if (sameSize) {
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, t.rect.width, t.rect.height, GL_BGRA,
                            GL_UNSIGNED_INT_8_8_8_8_REV, s.pixels);
        } else {
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.rect.width, t.rect.height, 0, GL_BGRA,
                         GL_UNSIGNED_INT_8_8_8_8_REV, s.pixels);
        }
        ++uploads_;
    }
    // Unpack state goes back to its defaults so that later uploads are not offset.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
}

void TextureCache::applySampling(Entry& e, Filter filter, Wrap wrap, bool force) {
    // Unless forced, unchanged settings skip every bind and parameter call.
    if (!force && e.filter == filter && e.wrap == wrap) return;
    e.filter = filter;
    e.wrap = wrap;
    GLint f = filter == Filter::Linear ? GL_LINEAR : GL_NEAREST;
    // A tiled bitmap cannot repeat in hardware; its tiles clamp.
    GLint w = wrap == Wrap::Repeat && e.tiles.size() == 1 ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    for (auto& t : e.tiles) {
        glBindTexture(GL_TEXTURE_2D, t.texture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, f);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, f);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, w);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, w);
    }
}

}  // namespace native::gl
