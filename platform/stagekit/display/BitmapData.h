#pragma once
// A picture in memory. Pixels are stored premultiplied, in the native-endian
// 32-bit ARGB layout that cairo uses (and a GPU takes as BGRA); the API speaks
// unpremultiplied 0xAARRGGBB. On a bitmap that is not transparent every alpha
// is 0xFF. Colour channels of a pixel whose alpha is below 255 lose precision
// on a round trip through the premultiplied store; alpha is always exact.
//
// version() moves on every change of the pixels, so GPU copies know when to
// upload again. A disposed bitmap reports the size 0 × 0, reads give 0 and
// writes do nothing.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "runtime/Object.h"
#include "stagekit/display/BlendMode.h"
#include "stagekit/geom/ColorTransform.h"
#include "stagekit/geom/Matrix.h"
#include "stagekit/geom/Point.h"
#include "stagekit/geom/Rectangle.h"

namespace stagekit::display {

class DisplayObject;

class BitmapData : public runtime::Object, public std::enable_shared_from_this<BitmapData> {
public:
    // A negative size counts as 0.
    BitmapData(int width, int height, bool transparent = true, std::uint32_t fillColor = 0xFFFFFFFF);
    ~BitmapData() override;

protected:
    // An empty 0 x 0 bitmap, for a subclass that fills itself in its own
    // construction step (the engine's picture classes, made with make()).
    BitmapData() : BitmapData(0, 0) {}

public:
    int get_width() const { return width_; }
    int get_height() const { return height_; }
    bool get_transparent() const { return transparent_; }
    geom::Rectangle get_rect() const { return {0, 0, double(width_), double(height_)}; }

    // Sets the rectangle (clipped to the bitmap) to the colour, no blending.
    void fillRect(const geom::Rectangle& rect, std::uint32_t color);
    // Copies sourceRect of source to destPoint (clipped to both bitmaps;
    // positions truncate toward zero). mergeAlpha false replaces the pixels,
    // alpha included; true composites source-over. With an alpha bitmap, the
    // source's alpha is multiplied by the alpha bitmap's alpha at alphaPoint
    // (plus the offset into sourceRect). source may be this bitmap.
    void copyPixels(const BitmapData& source, const geom::Rectangle& sourceRect, const geom::Point& destPoint,
                    const BitmapData* alphaBitmapData = nullptr, const geom::Point* alphaPoint = nullptr,
                    bool mergeAlpha = false);
    // Copies one channel (1 red, 2 green, 4 blue, 8 alpha) into another.
    void copyChannel(const BitmapData& source, const geom::Rectangle& sourceRect,
                     const geom::Point& destPoint, int sourceChannel, int destChannel);

    // Draws a bitmap or a display object (with its children; its own
    // position is not applied) through matrix, colour transform and blend
    // mode, clipped to clipRect (target pixels), over what is there.
    // smoothing false samples the nearest pixel; true bilinear.
    void draw(const BitmapData& source, const std::optional<geom::Matrix>& matrix = std::nullopt,
              const std::optional<geom::ColorTransform>& colorTransform = std::nullopt,
              OptBlendMode blendMode = {}, const std::optional<geom::Rectangle>& clipRect = std::nullopt,
              bool smoothing = false);
    void draw(DisplayObject& source, const std::optional<geom::Matrix>& matrix = std::nullopt,
              const std::optional<geom::ColorTransform>& colorTransform = std::nullopt,
              OptBlendMode blendMode = {}, const std::optional<geom::Rectangle>& clipRect = std::nullopt,
              bool smoothing = false);

    // 0xRRGGBB (unpremultiplied) and 0xAARRGGBB; 0 outside the bitmap.
    std::uint32_t getPixel(int x, int y) const;
    std::uint32_t getPixel32(int x, int y) const;
    // Outside the bitmap: nothing happens. setPixel keeps the alpha there.
    void setPixel(int x, int y, std::uint32_t rgb);
    void setPixel32(int x, int y, std::uint32_t argb);
    // The rectangle's pixels (clipped) row by row, four bytes each: A, R, G, B.
    std::vector<std::uint8_t> getPixels(const geom::Rectangle& rect) const;
    // Writes such bytes into the rectangle (clipped), as far as they reach.
    void setPixels(const geom::Rectangle& rect, const std::vector<std::uint8_t>& bytes);
    // The same with one 0xAARRGGBB value per pixel.
    std::vector<std::uint32_t> getVector(const geom::Rectangle& rect) const;
    void setVector(const geom::Rectangle& rect, const std::vector<std::uint32_t>& pixels);

    // Applies the transform to every pixel of the rectangle (unpremultiplied;
    // each channel rounded to nearest and clamped to 0..255).
    void colorTransform(const geom::Rectangle& rect, const geom::ColorTransform& ct);
    // Fills the 4-connected area of the colour at (x, y) with color.
    void floodFill(int x, int y, std::uint32_t color);
    // Moves the content by (dx, dy); uncovered pixels keep their values.
    void scroll(int dx, int dy);
    // The smallest rectangle holding every pixel for which
    // (pixel & mask) == color (findColor) or != color (otherwise).
    geom::Rectangle getColorBoundsRect(std::uint32_t mask, std::uint32_t color, bool findColor = true) const;
    // Pixel-level hit test of this bitmap placed at firstPoint against a
    // point (alpha >= alphaThreshold counts as solid).
    bool hitTest(const geom::Point& firstPoint, int alphaThreshold, const geom::Point& secondObject) const;

    std::shared_ptr<BitmapData> clone() const;
    void dispose();
    bool isDisposed() const { return disposed_; }
    // Kept for callers that bracket many changes; they have no effect.
    void lock() {}
    void unlock(const std::optional<geom::Rectangle>& changeRect = std::nullopt) { (void)changeRect; }

    // Gives the bitmap a new size (a negative one counts as 0) with every
    // pixel set to fillColor, as a new bitmap of that size would have. The
    // storage is kept and grows only when the new size needs more pixels than
    // it has ever held, so a bitmap that keeps changing size within that room
    // takes nothing from the heap. A disposed bitmap stays disposed.
    void setSize(int width, int height, std::uint32_t fillColor = 0xFFFFFFFF);

    // Takes over a decoded picture: new size and premultiplied pixels
    // (width × height values in the stored layout).
    void takeOver(int width, int height, std::vector<std::uint32_t> premultiplied, bool transparent = true);

    // --- for renderers ----------------------------------------------------
    // width × height premultiplied pixels, rows without padding (stride width × 4).
    const std::uint32_t* data() const { return pixels_.data(); }
    // Write access; counts as a change.
    std::uint32_t* mutableData() {
        markChanged();
        return pixels_.data();
    }
    std::uint64_t version() const { return version_; }
    void markChanged() { ++version_; }
    // A slot for a renderer's own copy (a texture); dropped on dispose.
    std::shared_ptr<runtime::Object> rendererCache;

    // Conversions between 0xAARRGGBB and the stored premultiplied form.
    static std::uint32_t premultiply(std::uint32_t argb);
    static std::uint32_t unpremultiply(std::uint32_t stored);

private:
    bool clipCopy(const geom::Rectangle& sourceRect, const geom::Point& destPoint, int srcW, int srcH,
                  int& sx, int& sy, int& dx, int& dy, int& w, int& h) const;
    std::uint32_t store(std::uint32_t argb) const;
    void forceOpaque();

    int width_ = 0, height_ = 0;
    bool transparent_ = true;
    bool disposed_ = false;
    std::vector<std::uint32_t> pixels_;
    std::uint64_t version_ = 0;
};

}  // namespace stagekit::display
