#pragma once
// Vector content and text that the GL does not draw directly are painted on
// the CPU into a pixel buffer per display object, kept as a texture and
// drawn as a bitmap. The buffer is painted again only when the object's
// content changed or it is shown at a clearly different scale.
#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

#include "native/gl/Types.h"

namespace native::gl {

class RasterCache {
public:
    // Paints the content into premultiplied ARGB32 pixels (zeroed, `stride`
    // bytes a row); `toPixels` maps the content's local coordinates into
    // the buffer.
    using Painter =
        std::function<void(std::uint32_t* pixels, int width, int height, int stride, const Affine& toPixels)>;

    struct Raster {
        TextureSource source;  // ready for Renderer::drawBitmap
        Affine toLocal;        // buffer pixels → the content's local coordinates
    };

    // The raster of `object`'s content whose local bounds are `bounds`,
    // shown under `world`; null when the bounds are empty. `version` is the
    // content's change counter.
    const Raster* get(std::uint64_t object, std::uint64_t version, const Rect& bounds, const Affine& world,
                      const Painter& paint);
    // Forgets an object's raster (it left the stage or was destroyed).
    void release(std::uint64_t object);
    // Once per frame: forgets rasters not used for `idleFrames` frames and
    // reports their texture ids so the renderer can drop them.
    void endFrame(std::vector<std::uint64_t>& droppedTextures, std::uint64_t idleFrames = 120);

    std::size_t size() const { return entries_.size(); }
    // Paints done so far.
    std::uint64_t paints() const { return paints_; }
    // Largest buffer side; bigger content is painted at a lower resolution.
    static constexpr int kMaxSide = 4096;

private:
    struct Entry {
        std::uint64_t version = 0;
        double scaleX = 0, scaleY = 0;
        Rect bounds;
        std::vector<std::uint32_t> pixels;
        Raster raster;
        std::uint64_t lastUsed = 0;
    };
    std::unordered_map<std::uint64_t, Entry> entries_;
    std::uint64_t frame_ = 1;
    std::uint64_t paints_ = 0;
    std::uint64_t nextTexture_ = 1;
};

}  // namespace native::gl
