/*
 * Keeps a bitmap as row-major 32-bit ARGB pixels: a transparent bitmap stores them premultiplied,
 * an opaque one stores straight colour with alpha forced to 255, and store is the conversion used
 * on the way in. Readers such as getPixel32 convert back to straight ARGB, so a translucent value
 * may not read back exactly. Rectangle operations clip through clipRect or clipCopy first, and
 * most operations return at once on a disposed bitmap. Operations that change pixels call
 * markChanged afterwards; pixels written by the Cairo painter or taken over pass through
 * forceOpaque to keep the opaque rule.
 */
#include "stagekit/display/BitmapData.h"

#include <algorithm>
#include <cmath>

#include "runtime/Int.h"
#include "runtime/Registration.h"
#include "runtime/Type.h"
#include "stagekit/display/CairoPainter.h"

namespace stagekit::display {

namespace {

// Rounded a*b/255 without a division: mul255(255, 128) gives t = 32768, then (32768 + 128) >> 8 =
// 128; mul255(255, 255) gives 255.
inline std::uint32_t mul255(std::uint32_t a, std::uint32_t b) {
    std::uint32_t t = a * b + 128;
    return (t + (t >> 8)) >> 8;
}

// The factory makes a 0×0 bitmap so the type can be created from its registered name.
RUNTIME_REGISTRATION(stagekit_display_BitmapData) {
    runtime::Type::define<BitmapData>("stagekit.display.BitmapData").factory([] {
        return std::make_shared<BitmapData>(0, 0);
    });
}

// Whole-pixel rectangle clipped to 0..w × 0..h; false when nothing is left.
bool clipRect(const geom::Rectangle& r, int w, int h, int& x0, int& y0, int& x1, int& y1) {
    // Negative width or height counts as 0. Example: (-5, 2, 10, 3) in an 8×8 bitmap gives x 0..5
    // and y 2..5.
    x0 = std::max(0, runtime::toInt(r.x));
    y0 = std::max(0, runtime::toInt(r.y));
    x1 = std::min(w, runtime::toInt(r.x) + std::max(0, runtime::toInt(r.width)));
    y1 = std::min(h, runtime::toInt(r.y) + std::max(0, runtime::toInt(r.height)));
    return x1 > x0 && y1 > y0;
}

}  // namespace

std::uint32_t BitmapData::premultiply(std::uint32_t argb) {
    std::uint32_t a = argb >> 24;
    // Full and zero alpha skip the arithmetic; a zero-alpha pixel is stored as 0, dropping its
    // colour. Example: 0x80FF0000 becomes 0x80800000.
    if (a == 255) return argb;
    if (a == 0) return 0;
    std::uint32_t r = mul255((argb >> 16) & 0xFF, a), g = mul255((argb >> 8) & 0xFF, a),
                  b = mul255(argb & 0xFF, a);
    return (a << 24) | (r << 16) | (g << 8) | b;
}

std::uint32_t BitmapData::unpremultiply(std::uint32_t p) {
    std::uint32_t a = p >> 24;
    if (a == 255) return p;
    if (a == 0) return 0;
    // Rounds c*255/a to nearest and caps at 255; 0x80800000 goes back to 0x80FF0000.
    auto un = [a](std::uint32_t c) { return std::min<std::uint32_t>(255, (c * 255 + a / 2) / a); };
    return (a << 24) | (un((p >> 16) & 0xFF) << 16) | (un((p >> 8) & 0xFF) << 8) | un(p & 0xFF);
}

std::uint32_t BitmapData::store(std::uint32_t argb) const {
    // Opaque bitmaps ignore the given alpha and keep straight colour; only transparent ones
    // premultiply.
    if (!transparent_) return argb | 0xFF000000u;
    return premultiply(argb);
}

// For opaque bitmaps, any pixel with alpha below 255 is read as premultiplied and turned back into
// straight colour with alpha 255; it runs after draw and takeOver, whose writes do not go through
// store.
void BitmapData::forceOpaque() {
    if (transparent_) return;
    for (auto& p : pixels_) {
        // Keep the colour a translucent write would have shown.
        if ((p >> 24) != 255) p = unpremultiply(p) | 0xFF000000u;
    }
}

BitmapData::BitmapData(int width, int height, bool transparent, std::uint32_t fillColor)
    : width_(std::max(0, width)), height_(std::max(0, height)), transparent_(transparent) {
    // Negative sizes give an empty bitmap; every pixel starts as store(fillColor).
    pixels_.assign(size_t(width_) * size_t(height_), store(fillColor));
}

BitmapData::~BitmapData() = default;

void BitmapData::fillRect(const geom::Rectangle& rect, std::uint32_t color) {
    int x0, y0, x1, y1;
    if (disposed_ || !clipRect(rect, width_, height_, x0, y0, x1, y1)) return;
    std::uint32_t v = store(color);
    for (int y = y0; y < y1; ++y)
        std::fill(pixels_.begin() + size_t(y) * width_ + x0, pixels_.begin() + size_t(y) * width_ + x1, v);
    markChanged();
}

// Clips source and destination together: each cut on one side shifts the other by the same amount.
// Example: source rect (-2, 0, 10, 10) from an 8×8 source to (0, 0) in a 5×5 bitmap gives sx 0, dx
// 2, w 3, h 5.
bool BitmapData::clipCopy(const geom::Rectangle& sourceRect, const geom::Point& destPoint, int srcW, int srcH,
                          int& sx, int& sy, int& dx, int& dy, int& w, int& h) const {
    sx = runtime::toInt(sourceRect.x);
    sy = runtime::toInt(sourceRect.y);
    w = runtime::toInt(sourceRect.width);
    h = runtime::toInt(sourceRect.height);
    dx = runtime::toInt(destPoint.x);
    dy = runtime::toInt(destPoint.y);
    // Clip against the source.
    if (sx < 0) {
        w += sx;
        dx -= sx;
        sx = 0;
    }
    if (sy < 0) {
        h += sy;
        dy -= sy;
        sy = 0;
    }
    w = std::min(w, srcW - sx);
    h = std::min(h, srcH - sy);
    // And against this bitmap.
    if (dx < 0) {
        w += dx;
        sx -= dx;
        dx = 0;
    }
    if (dy < 0) {
        h += dy;
        sy -= dy;
        dy = 0;
    }
    w = std::min(w, width_ - dx);
    h = std::min(h, height_ - dy);
    return w > 0 && h > 0;
}

void BitmapData::copyPixels(const BitmapData& source, const geom::Rectangle& sourceRect,
                            const geom::Point& destPoint, const BitmapData* alphaBitmapData,
                            const geom::Point* alphaPoint, bool mergeAlpha) {
    if (disposed_ || source.disposed_) return;
    int sx, sy, dx, dy, w, h;
    if (!clipCopy(sourceRect, destPoint, source.width_, source.height_, sx, sy, dx, dy, w, h)) return;
    // A copy of the source rows: source and target may be the same bitmap.
    std::vector<std::uint32_t> rows(size_t(w) * h);
    for (int y = 0; y < h; ++y)
        std::copy_n(source.pixels_.begin() + size_t(sy + y) * source.width_ + sx, w,
                    rows.begin() + size_t(y) * w);
    // Opaque sources count as fully opaque, whatever alpha they store.
    if (!source.transparent_)
        for (auto& p : rows) p |= 0xFF000000u;
    if (alphaBitmapData && !alphaBitmapData->disposed_) {
        // Offsets into the alpha bitmap follow the source rectangle's clipping.
        int ax0 = runtime::toInt(alphaPoint ? alphaPoint->x : 0) + (sx - runtime::toInt(sourceRect.x));
        int ay0 = runtime::toInt(alphaPoint ? alphaPoint->y : 0) + (sy - runtime::toInt(sourceRect.y));
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                int ax = ax0 + x, ay = ay0 + y;
                // Points outside the alpha bitmap give mask 0, so those pixels turn fully
                // transparent; an opaque alpha bitmap gives 255.
                std::uint32_t am = 0;
                if (ax >= 0 && ay >= 0 && ax < alphaBitmapData->width_ && ay < alphaBitmapData->height_)
                    am = alphaBitmapData->transparent_
                             ? alphaBitmapData->pixels_[size_t(ay) * alphaBitmapData->width_ + ax] >> 24
                             : 255;
                std::uint32_t& p = rows[size_t(y) * w + x];
                // All four channels scale by the mask, so the pixel stays premultiplied.
                p = (mul255(p >> 24, am) << 24) | (mul255((p >> 16) & 0xFF, am) << 16) |
                    (mul255((p >> 8) & 0xFF, am) << 8) | mul255(p & 0xFF, am);
            }
    }
    for (int y = 0; y < h; ++y) {
        std::uint32_t* d = pixels_.data() + size_t(dy + y) * width_ + dx;
        const std::uint32_t* s = rows.data() + size_t(y) * w;
        // Without merging, the source replaces the target: a transparent target takes the
        // premultiplied rows as they are, an opaque one stores them as straight colour with alpha
        // 255.
        if (!mergeAlpha) {
            if (transparent_)
                std::copy_n(s, w, d);
            else
                for (int x = 0; x < w; ++x) d[x] = unpremultiply(s[x]) | 0xFF000000u;
            continue;
        }
        // Source-over on premultiplied values: result = source + target × (255 − source alpha) /
        // 255. Example: 0x80800000 over 0xFF0000FF gives alpha 128 + 127 = 255, red 128, blue 127,
        // so 0xFF80007F.
        for (int x = 0; x < w; ++x) {
            std::uint32_t sp = s[x];
            std::uint32_t sa = sp >> 24;
            if (sa == 255) {
                d[x] = sp;
                continue;
            }
            if (sa == 0) continue;
            std::uint32_t inv = 255 - sa, dp = d[x];
            std::uint32_t a = sa + mul255(dp >> 24, inv);
            std::uint32_t r = ((sp >> 16) & 0xFF) + mul255((dp >> 16) & 0xFF, inv);
            std::uint32_t g = ((sp >> 8) & 0xFF) + mul255((dp >> 8) & 0xFF, inv);
            std::uint32_t b = (sp & 0xFF) + mul255(dp & 0xFF, inv);
            // The clamps keep each sum within one byte.
            d[x] = (std::min(a, 255u) << 24) | (std::min(r, 255u) << 16) | (std::min(g, 255u) << 8) |
                   std::min(b, 255u);
        }
    }
    markChanged();
}

void BitmapData::copyChannel(const BitmapData& source, const geom::Rectangle& sourceRect,
                             const geom::Point& destPoint, int sourceChannel, int destChannel) {
    if (disposed_ || source.disposed_) return;
    // Channel flags 1 red, 2 green, 4 blue and 8 alpha map to bit shifts; any other value makes
    // the call do nothing.
    auto shiftOf = [](int ch) {
        switch (ch) {
            case 1:
                return 16;
            case 2:
                return 8;
            case 4:
                return 0;
            case 8:
                return 24;
            default:
                return -1;
        }
    };
    int ss = shiftOf(sourceChannel), ds = shiftOf(destChannel);
    if (ss < 0 || ds < 0) return;
    // An opaque bitmap stores no alpha of its own, so copying into its alpha is ignored.
    if (ds == 24 && !transparent_) return;
    int sx, sy, dx, dy, w, h;
    if (!clipCopy(sourceRect, destPoint, source.width_, source.height_, sx, sy, dx, dy, w, h)) return;
    // The source is read in straight colour into a copy first, so copying within one bitmap reads
    // values not yet changed.
    std::vector<std::uint32_t> src(size_t(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) src[size_t(y) * w + x] = source.getPixel32(sx + x, sy + y);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint32_t v = (src[size_t(y) * w + x] >> ss) & 0xFF;
            std::uint32_t d = getPixel32(dx + x, dy + y);
            // Replaces one byte of the straight target pixel, then store premultiplies again for
            // transparent bitmaps.
            d = (d & ~(0xFFu << ds)) | (v << ds);
            pixels_[size_t(dy + y) * width_ + dx + x] = store(d);
        }
    markChanged();
}

void BitmapData::draw(const BitmapData& source, const std::optional<geom::Matrix>& matrix,
                      const std::optional<geom::ColorTransform>& colorTransform, OptBlendMode blendMode,
                      const std::optional<geom::Rectangle>& clipRect, bool smoothing) {
    if (disposed_ || source.disposed_ || width_ == 0 || height_ == 0) return;
    // A missing matrix or colour transform uses the default-constructed one; forceOpaque
    // afterwards restores the opaque storage rule on pixels the painter wrote.
    CairoPainter::drawBitmapInto(*this, source, matrix.value_or(geom::Matrix()),
                                 colorTransform.value_or(geom::ColorTransform()), blendMode, clipRect,
                                 smoothing);
    forceOpaque();
    markChanged();
}

void BitmapData::draw(DisplayObject& source, const std::optional<geom::Matrix>& matrix,
                      const std::optional<geom::ColorTransform>& colorTransform, OptBlendMode blendMode,
                      const std::optional<geom::Rectangle>& clipRect, bool smoothing) {
    if (disposed_ || width_ == 0 || height_ == 0) return;
    CairoPainter::drawObjectInto(*this, source, matrix.value_or(geom::Matrix()),
                                 colorTransform.value_or(geom::ColorTransform()), blendMode, clipRect,
                                 smoothing);
    forceOpaque();
    markChanged();
}

std::uint32_t BitmapData::getPixel(int x, int y) const { return getPixel32(x, y) & 0xFFFFFF; }

std::uint32_t BitmapData::getPixel32(int x, int y) const {
    // Out-of-range coordinates and disposed bitmaps read as 0. Transparent pixels come back
    // unpremultiplied, so precision lost at low alpha stays lost: 0x01FF8000 is stored as
    // 0x01010100 and reads as 0x01FFFF00.
    if (disposed_ || x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    std::uint32_t p = pixels_[size_t(y) * width_ + x];
    return transparent_ ? unpremultiply(p) : (p | 0xFF000000u);
}

void BitmapData::setPixel(int x, int y, std::uint32_t rgb) {
    if (disposed_ || x < 0 || y < 0 || x >= width_ || y >= height_) return;
    // Keeps the pixel's current alpha; on a transparent pixel with alpha 0 the new colour is lost,
    // since premultiply stores 0.
    std::uint32_t a = getPixel32(x, y) & 0xFF000000u;
    pixels_[size_t(y) * width_ + x] = store(a | (rgb & 0xFFFFFF));
    markChanged();
}

void BitmapData::setPixel32(int x, int y, std::uint32_t argb) {
    if (disposed_ || x < 0 || y < 0 || x >= width_ || y >= height_) return;
    pixels_[size_t(y) * width_ + x] = store(argb);
    markChanged();
}

std::vector<std::uint8_t> BitmapData::getPixels(const geom::Rectangle& rect) const {
    std::vector<std::uint8_t> out;
    int x0, y0, x1, y1;
    if (disposed_ || !clipRect(rect, width_, height_, x0, y0, x1, y1)) return out;
    // Four bytes per pixel in A, R, G, B order, straight colour, row by row over the clipped
    // rectangle.
    out.reserve(size_t(x1 - x0) * (y1 - y0) * 4);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            std::uint32_t p = getPixel32(x, y);
            out.push_back(p >> 24);
            out.push_back((p >> 16) & 0xFF);
            out.push_back((p >> 8) & 0xFF);
            out.push_back(p & 0xFF);
        }
    return out;
}

void BitmapData::setPixels(const geom::Rectangle& rect, const std::vector<std::uint8_t>& bytes) {
    int x0, y0, x1, y1;
    if (disposed_ || !clipRect(rect, width_, height_, x0, y0, x1, y1)) return;
    size_t i = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            // Stops at the first pixel without four whole bytes left. The bytes fill the clipped
            // rectangle, not the requested one, and pixels already written still count as a
            // change.
            if (i + 4 > bytes.size()) goto done;
            pixels_[size_t(y) * width_ + x] =
                store((std::uint32_t(bytes[i]) << 24) | (std::uint32_t(bytes[i + 1]) << 16) |
                      (std::uint32_t(bytes[i + 2]) << 8) | bytes[i + 3]);
            i += 4;
        }
done:
    markChanged();
}

std::vector<std::uint32_t> BitmapData::getVector(const geom::Rectangle& rect) const {
    std::vector<std::uint32_t> out;
    int x0, y0, x1, y1;
    if (disposed_ || !clipRect(rect, width_, height_, x0, y0, x1, y1)) return out;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) out.push_back(getPixel32(x, y));
    return out;
}

void BitmapData::setVector(const geom::Rectangle& rect, const std::vector<std::uint32_t>& px) {
    int x0, y0, x1, y1;
    if (disposed_ || !clipRect(rect, width_, height_, x0, y0, x1, y1)) return;
    size_t i = 0;
    // Values fill the clipped area row by row until px runs out; the rest of the area keeps its
    // old pixels.
    for (int y = y0; y < y1 && i < px.size(); ++y)
        for (int x = x0; x < x1 && i < px.size(); ++x) pixels_[size_t(y) * width_ + x] = store(px[i++]);
    markChanged();
}

void BitmapData::colorTransform(const geom::Rectangle& rect, const geom::ColorTransform& ct) {
    int x0, y0, x1, y1;
    if (disposed_ || !clipRect(rect, width_, height_, x0, y0, x1, y1)) return;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            std::uint32_t& p = pixels_[size_t(y) * width_ + x];
            // The transform works on straight colour, and the result goes back through store.
            p = store(ct.apply(transparent_ ? unpremultiply(p) : p | 0xFF000000u));
        }
    markChanged();
}

void BitmapData::floodFill(int x, int y, std::uint32_t color) {
    if (disposed_ || x < 0 || y < 0 || x >= width_ || y >= height_) return;
    std::uint32_t from = pixels_[size_t(y) * width_ + x];
    std::uint32_t to = store(color);
    // Needed: with equal values a filled pixel would still match from and be pushed again without
    // end.
    if (from == to) return;
    // An explicit stack keeps large areas off the call stack. Matching is exact on stored
    // (premultiplied) values and spreads to the four side neighbours only.
    std::vector<std::pair<int, int>> stack{{x, y}};
    while (!stack.empty()) {
        auto [cx, cy] = stack.back();
        stack.pop_back();
        if (cx < 0 || cy < 0 || cx >= width_ || cy >= height_) continue;
        std::uint32_t& p = pixels_[size_t(cy) * width_ + cx];
        if (p != from) continue;
        p = to;
        stack.push_back({cx + 1, cy});
        stack.push_back({cx - 1, cy});
        stack.push_back({cx, cy + 1});
        stack.push_back({cx, cy - 1});
    }
    markChanged();
}

void BitmapData::scroll(int dx, int dy) {
    if (disposed_ || (dx == 0 && dy == 0)) return;
    // Reads from a copy so shifted pixels are not overwritten before they are read. Pixels the
    // shift uncovers keep their old values: scroll(2, 0) leaves columns 0 and 1 as they were.
    std::vector<std::uint32_t> old = pixels_;
    for (int y = 0; y < height_; ++y) {
        int sy = y - dy;
        if (sy < 0 || sy >= height_) continue;
        for (int x = 0; x < width_; ++x) {
            int sx = x - dx;
            if (sx < 0 || sx >= width_) continue;
            pixels_[size_t(y) * width_ + x] = old[size_t(sy) * width_ + sx];
        }
    }
    markChanged();
}

geom::Rectangle BitmapData::getColorBoundsRect(std::uint32_t mask, std::uint32_t color,
                                               bool findColor) const {
    // Compares masked straight ARGB; findColor false collects the pixels that do not match. maxX
    // still -1 means no pixel qualified, giving a default rectangle.
    int minX = width_, minY = height_, maxX = -1, maxY = -1;
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) {
            bool match = (getPixel32(x, y) & mask) == color;
            if (match != findColor) continue;
            minX = std::min(minX, x);
            maxX = std::max(maxX, x);
            minY = std::min(minY, y);
            maxY = std::max(maxY, y);
        }
    if (maxX < 0) return {};
    return {double(minX), double(minY), double(maxX - minX + 1), double(maxY - minY + 1)};
}

bool BitmapData::hitTest(const geom::Point& firstPoint, int alphaThreshold, const geom::Point& p) const {
    // The point is taken relative to firstPoint and floored; an opaque bitmap reads alpha 255, so
    // any threshold up to 255 hits inside it.
    int x = runtime::floorInt(p.x - firstPoint.x), y = runtime::floorInt(p.y - firstPoint.y);
    if (disposed_ || x < 0 || y < 0 || x >= width_ || y >= height_) return false;
    return int(getPixel32(x, y) >> 24) >= alphaThreshold;
}

std::shared_ptr<BitmapData> BitmapData::clone() const {
    // A disposed bitmap clones as disposed and empty; otherwise size, transparency and pixels are
    // copied, while the renderer cache is not.
    auto c = std::make_shared<BitmapData>(0, 0, transparent_);
    if (disposed_) {
        c->disposed_ = true;
        return c;
    }
    c->width_ = width_;
    c->height_ = height_;
    c->pixels_ = pixels_;
    return c;
}

void BitmapData::dispose() {
    disposed_ = true;
    width_ = height_ = 0;
    // Swapping with an empty vector releases the storage, which clear would keep.
    std::vector<std::uint32_t>().swap(pixels_);
    rendererCache.reset();
    markChanged();
}

void BitmapData::setSize(int width, int height, std::uint32_t fillColor) {
    // Ignored once disposed; every pixel is refilled with fillColor, so old content is not kept.
    if (disposed_) return;
    width_ = std::max(0, width);
    height_ = std::max(0, height);
    // assign() within the capacity reuses the storage.
    pixels_.assign(size_t(width_) * size_t(height_), store(fillColor));
    markChanged();
}

void BitmapData::takeOver(int width, int height, std::vector<std::uint32_t> premultiplied, bool transparent) {
    width = std::max(0, width);
    height = std::max(0, height);
    // The vector is padded with zeros or cut to width × height, so every index within the size
    // exists. takeOver also undoes dispose, and forceOpaque fixes translucent values in opaque
    // data.
    premultiplied.resize(size_t(width) * height, 0);
    width_ = width;
    height_ = height;
    transparent_ = transparent;
    pixels_ = std::move(premultiplied);
    disposed_ = false;
    forceOpaque();
    markChanged();
}

}  // namespace stagekit::display
