/*
 * Implements a bar sprite that shows a value between min and max as an empty image with a filled
 * image clipped over it, in one of eight fill directions. The value comes from set_value or, when
 * a parent is given, from a named field of the parent that update re-reads. Images are built from
 * solid colours, gradients or assets and handed to one of two strategies, chosen by the render
 * target: Painted copies both images into the sprite's own pixels, and Batched keeps the empty
 * image as the sprite's frames and draws a clipped copy of the filled frame over the sprite in
 * draw. updateFilledBar computes the clip rectangle and destination point that both strategies
 * use.
 */
#include "orb/ui/OrbBar.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "orb/OrbCamera.h"
#include "orb/OrbG.h"
#include "orb/OrbRenderTarget.h"
#include "orb/graphics/frames/OrbFrame.h"
#include "orb/graphics/frames/OrbFrameKind.h"
#include "orb/graphics/frames/OrbImageFrame.h"
#include "orb/system/frontEnds/BitmapFrontEnd.h"
#include "orb/ui/OrbBarImages.h"
#include "orb/util/LabelValuePair.h"
#include "orb/util/OrbDestroyUtil.h"
#include "orb/util/OrbGradient.h"
#include "orb/util/OrbStringUtil.h"
#include "runtime/Exception.h"
#include "runtime/Int.h"
#include "runtime/Reflect.h"
#include "runtime/Registration.h"
#include "runtime/Type.h"
#include "stagekit/display/BitmapData.h"

namespace orb::ui {

using graphics::frames::OrbFrameKind;
using math::OrbRect;
using stagekit::display::BitmapData;
using stagekit::geom::Point;
using stagekit::geom::Rectangle;
using util::LabelValuePair;
using util::OrbDestroyUtil;

namespace {

constexpr double kPi = 3.141592653589793;

// floor(x + 0.5) as a whole number.
int roundInt(double x) { return runtime::floorInt(x + 0.5); }

// "0x" and the alpha, red, green and blue bytes as upper-case hex digits.
std::string colorText(int color) {
    // Room for "0x", eight hex digits and the terminating zero; the cast to unsigned keeps the
    // bits of a negative colour, so it still prints as eight digits.
    char text[11];
    std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(static_cast<std::uint32_t>(color)));
    return text;
}

// This is the border part of a cache key; it is empty without a border, so bars with and without
// one never share a cached image.
std::string borderText(bool showBorder, int borderColor) {
    return showBorder ? ",border: " + colorText(borderColor) : std::string();
}

}  // namespace

// --- construction --------------------------------------------------------------

void OrbBar::construct(double x_, double y_, OrbBarFillDirection direction, int width_, int height_,
                       runtime::Dynamic parent_, std::string variable, double min_, double max_,
                       bool showBorder) {
    OrbSprite::construct(x_, y_);
    barWidth = width_;
    barHeight = height_;
    _filledBarPoint = Point(0, 0);
    _filledBarRect = Rectangle(0, 0, 0, 0);
    // The strategy prepares the bar first: Painted makes a blank surface of bar size, and Batched
    // takes a pooled rectangle for clipping.
    images().made(*this);
    // A null parent leaves parent and parentVariable as they were.
    if (!parent_.isNull()) {
        parent = std::move(parent_);
        parentVariable = std::move(variable);
    }
    // The direction is set before any image is built, because updateFilledBar and setRange read
    // _fillHorizontal.
    set_fillDirection(direction);
    createFilledBar(DEFAULT_EMPTY_COLOR, DEFAULT_FILL_COLOR, showBorder, WHITE);
    // setRange comes last: it clamps the value into the range and redraws through set_value.
    setRange(min_, max_);
}

// --- images ----------------------------------------------------------------------

std::string OrbBar::sizeText() const { return std::to_string(barWidth) + "x" + std::to_string(barHeight); }

// Without a border the whole image takes the fill colour. With one, the border colour fills it and
// a rectangle inset by one pixel on each side gets the fill colour, leaving a one-pixel frame; a
// 10x4 bar gets an 8x2 inner area.
OrbBar::BitmapRef OrbBar::coloredImage(int color, bool showBorder, int borderColor) const {
    const auto c = static_cast<std::uint32_t>(color);
    if (!showBorder) return std::make_shared<BitmapData>(barWidth, barHeight, true, c);
    auto image =
        std::make_shared<BitmapData>(barWidth, barHeight, true, static_cast<std::uint32_t>(borderColor));
    image->fillRect(Rectangle(1, 1, barWidth - 2, barHeight - 2), c);
    return image;
}

// With a border, the gradient is laid over a border-coloured image at offset 1,1, two pixels
// smaller in each dimension.
OrbBar::BitmapRef OrbBar::gradientImage(const std::vector<int>& colors, int chunkSize, int rotation,
                                        bool showBorder, int borderColor) const {
    if (!showBorder)
        return util::OrbGradient::createGradientBitmapData(barWidth, barHeight, colors, chunkSize, rotation);
    auto image =
        std::make_shared<BitmapData>(barWidth, barHeight, true, static_cast<std::uint32_t>(borderColor));
    return util::OrbGradient::overlayGradientOnBitmapData(image, barWidth - 2, barHeight - 2, colors, 1, 1,
                                                          chunkSize, rotation);
}

template <class Build>
OrbBar::GraphicRef OrbBar::cachedImage(const std::string& key, Build&& build) {
    // Without the bitmap front end nothing is built and the result is null; otherwise build runs
    // only on a cache miss, so bars with the same key share one graphic.
    if (!OrbG::bitmap) return nullptr;
    if (!OrbG::bitmap->get(key)) OrbG::bitmap->add(build(), false, key);
    return OrbG::bitmap->get(key);
}

void OrbBar::showEmptyGraphic(const GraphicRef& g) {
    // A null graphic leaves the current frames in place.
    if (g) set_frames(g->get_imageFrame());
}

void OrbBar::setEmptyImage(BitmapRef image) {
    _emptyBar = std::move(image);
    _emptyBarRect = Rectangle(0, 0, barWidth, barHeight);
    // The whole bar is redrawn: copying the new empty image alone would wipe
    // the filled part off the sprite's pixels.
    updateBar();
}

// Only the filled part is redrawn; the new image is assumed to cover the whole bar area.
void OrbBar::setFilledImage(BitmapRef image) {
    _filledBar = std::move(image);
    _filledBarRect = Rectangle(0, 0, barWidth, barHeight);
    updateFilledBar();
}

OrbBar& OrbBar::createFilledBar(int emptyColor, int fillColor, bool showBorder, int borderColor) {
    createColoredEmptyBar(emptyColor, showBorder, borderColor);
    createColoredFilledBar(fillColor, showBorder, borderColor);
    return *this;
}

OrbBar& OrbBar::createColoredEmptyBar(int color, bool showBorder, int borderColor) {
    // Example: a 100x10 bar with colour 0xFF005500 and no border gets the key "empty:
    // 100x10:0xFF005500".
    const std::string key =
        "empty: " + sizeText() + ":" + colorText(color) + borderText(showBorder, borderColor);
    images().showEmpty(*this, key, [&] { return coloredImage(color, showBorder, borderColor); });
    return *this;
}

OrbBar& OrbBar::createColoredFilledBar(int color, bool showBorder, int borderColor) {
    const std::string key =
        "filled: " + sizeText() + ":" + colorText(color) + borderText(showBorder, borderColor);
    images().showFilled(*this, key, [&] { return coloredImage(color, showBorder, borderColor); });
    return *this;
}

OrbBar& OrbBar::createGradientBar(const std::vector<int>& emptyColors, const std::vector<int>& fillColors,
                                  int chunkSize, int rotation, bool showBorder, int borderColor) {
    createGradientEmptyBar(emptyColors, chunkSize, rotation, showBorder, borderColor);
    createGradientFilledBar(fillColors, chunkSize, rotation, showBorder, borderColor);
    return *this;
}

namespace {

std::string gradientKey(const std::string& size, const std::vector<int>& colors, int chunkSize, int rotation,
                        bool showBorder, int borderColor) {
    // Each colour is followed by a comma, so the list closes as ",]"; any change of size, colours,
    // chunk size, rotation or border still gives a different key.
    std::string key = "Gradient:" + size + ",colors:[";
    for (int c : colors) key += colorText(c) + ",";
    key += "],chunkSize: " + std::to_string(chunkSize) + ",rotation: " + std::to_string(rotation);
    return key + borderText(showBorder, borderColor);
}

}  // namespace

OrbBar& OrbBar::createGradientEmptyBar(const std::vector<int>& colors, int chunkSize, int rotation,
                                       bool showBorder, int borderColor) {
    images().showEmpty(*this, gradientKey(sizeText(), colors, chunkSize, rotation, showBorder, borderColor),
                       [&] { return gradientImage(colors, chunkSize, rotation, showBorder, borderColor); });
    return *this;
}

OrbBar& OrbBar::createGradientFilledBar(const std::vector<int>& colors, int chunkSize, int rotation,
                                        bool showBorder, int borderColor) {
    images().showFilled(*this, gradientKey(sizeText(), colors, chunkSize, rotation, showBorder, borderColor),
                        [&] { return gradientImage(colors, chunkSize, rotation, showBorder, borderColor); });
    return *this;
}

OrbBar& OrbBar::createImageBar(const graphics::OrbGraphicAsset& emptySource,
                               const graphics::OrbGraphicAsset& fillSource, int emptyBackground,
                               int fillBackground) {
    createImageEmptyBar(emptySource, emptyBackground);
    createImageFilledBar(fillSource, fillBackground);
    return *this;
}

void OrbBar::ensureSurface() {
    // A new blank surface is made when there is none or the frame's source size differs from the
    // bar size, which an asset image may just have changed.
    const bool sameSize =
        frame && frame->sourceSize && frame->sourceSize->x == barWidth && frame->sourceSize->y == barHeight;
    if (!graphic || !sameSize) makeGraphic(barWidth, barHeight, 0, true);
}

OrbBar& OrbBar::createImageEmptyBar(const graphics::OrbGraphicAsset& source, int backgroundColor) {
    // An asset that yields no graphic or bitmap, or a missing bitmap front end, falls back to a
    // solid empty image of backgroundColor with the remaining defaults.
    const auto g = source.isNull() || !OrbG::bitmap ? nullptr : OrbG::bitmap->add(source);
    if (!g || !g->bitmap) return createColoredEmptyBar(backgroundColor);
    images().showEmptyGraphic(*this, g);
    return *this;
}

OrbBar& OrbBar::createImageFilledBar(const graphics::OrbGraphicAsset& source, int backgroundColor) {
    // The filled side falls back in the same way, to a solid filled image of backgroundColor.
    const auto g = source.isNull() || !OrbG::bitmap ? nullptr : OrbG::bitmap->add(source);
    if (!g || !g->bitmap) return createColoredFilledBar(backgroundColor);
    images().showFilledGraphic(*this, g);
    return *this;
}

// Painted returns null here; Batched returns the frames it keeps on the bar.
OrbBar::ImageFrameRef OrbBar::get_frontFrames() const { return images().frontFrames(*this); }

OrbBar::ImageFrameRef OrbBar::set_frontFrames(ImageFrameRef frames_) {
    images().setFrontFrames(*this, frames_);
    return frames_;
}

OrbBar::BitmapRef OrbBar::set_pixels(BitmapRef bitmap) {
    // Painted sets the sprite's pixels; Batched returns the bitmap without storing it.
    return images().setPixels(*this, std::move(bitmap));
}

// --- value and range -------------------------------------------------------------

void OrbBar::setRange(double min_, double max_) {
    // Non-finite bounds and an empty or inverted range are rejected before any field changes, so a
    // failed call keeps the old range.
    if (!std::isfinite(min_) || !std::isfinite(max_))
        throw runtime::Exception("OrbBar: min and max must be finite numbers");
    if (min_ >= max_) throw runtime::Exception("OrbBar: max cannot be less than or equal to min");
    range = max_ - min_;
    min = min_;
    max = max_;
    // pct is the range per percent and pxPerPercent the pixels per percent along the fill axis;
    // with _maxPercent at 100, min 0 and max 200 on a 100-pixel horizontal bar give pct 2 and
    // pxPerPercent 1.
    pct = range / _maxPercent;
    pxPerPercent = (_fillHorizontal ? barWidth : barHeight) / static_cast<double>(_maxPercent);
    // A value not yet set (NaN) starts at min; otherwise the old value is clamped into the new
    // range, which fires the empty or filled callback when it lands on an end.
    if (std::isnan(value))
        set_value(min);
    else
        set_value(std::clamp(value, min, max));
}

double OrbBar::set_value(double v) {
    // NaN becomes min. Every call, even one that leaves the value unchanged, runs the callbacks
    // for a value at an end, and then redraws.
    value = std::isnan(v) ? min : std::clamp(v, min, max);
    if (value == min && emptyCallback) emptyCallback();
    if (value == max && filledCallback) filledCallback();
    // kill runs after both callbacks have fired.
    if (value == min && killOnEmpty) kill();
    // A callback may have destroyed the bar: there is nothing left to draw.
    if (!_filledBarRect) return v;
    updateBar();
    // The argument is returned as given, not the clamped value.
    return v;
}

double OrbBar::get_percent() const {
    if (value > max) return _maxPercent;
    // (value - min) * 100 / range rather than ((value - min) / range) * 100:
    // the same number, without the binary rounding that turns 29 of 100
    // into 28.999... and so into 28.
    return std::floor((value - min) * _maxPercent / range);
}

OrbBarFillDirection OrbBar::set_fillDirection(OrbBarFillDirection direction) {
    fillDirection = direction;
    _fillHorizontal = isHorizontal(direction);
    return direction;
}

// --- drawing ---------------------------------------------------------------------

void OrbBar::updateBar() {
    updateEmptyBar();
    updateFilledBar();
}

void OrbBar::updateEmptyBar() { images().paintEmpty(*this); }

void OrbBar::updateFilledBar() {
    // Nothing is drawn once destroy has reset the rectangle or the point.
    if (!_filledBarRect || !_filledBarPoint) return;
    auto& rect = *_filledBarRect;
    auto& point = *_filledBarPoint;
    // Every computation starts from the top left corner, whatever direction
    // was shown before.
    rect.setTo(0, 0, barWidth, barHeight);
    point.setTo(0, 0);

    // The fraction of the range, as a percent and in steps of numDivisions,
    // each computed as one product over one quotient so that whole values
    // give whole results.
    const double filled = value - min;
    const double percentFill = filled * _maxPercent / range;
    const double maxScale = _fillHorizontal ? barWidth : barHeight;
    // Example: min 0, max 100, value 29, numDivisions 100 on a 200-pixel horizontal bar: steps =
    // 29 * 100 / 100 = 29 and interval = round(29 * 200 / 100) = 58, so the filled rect is 58
    // pixels wide. With numDivisions 10, value 30 gives 3 steps and 60 pixels.
    const int steps = runtime::toInt(filled * numDivisions / range);
    const int interval = roundInt(steps * maxScale / numDivisions);
    if (_fillHorizontal)
        rect.width = interval;
    else
        rect.height = interval;

    // A bar at min paints no filled part, but the strategy is still told that the filled part was
    // updated.
    if (percentFill > 0) {
        switch (fillDirection) {
            case OrbBarFillDirection::LEFT_TO_RIGHT:
            case OrbBarFillDirection::TOP_TO_BOTTOM:
                break;
            case OrbBarFillDirection::RIGHT_TO_LEFT:
                // The filled part is anchored at the far edge: 58 pixels on a 200-pixel bar start
                // at x = 142, and the source is read from the same place.
                rect.x = point.x = barWidth - rect.width;
                break;
            case OrbBarFillDirection::BOTTOM_TO_TOP:
                rect.y = point.y = barHeight - rect.height;
                break;
            case OrbBarFillDirection::HORIZONTAL_INSIDE_OUT:
                // Inside-out fills grow from the centre: 58 pixels on 200 start at x = 71.
                rect.x = point.x = runtime::toInt(barWidth * 0.5 - rect.width * 0.5);
                break;
            case OrbBarFillDirection::HORIZONTAL_OUTSIDE_IN:
                // The strip becomes the unfilled width and the point centres it, while rect keeps
                // x = 0: 58 filled on 200 gives a 142-pixel strip drawn from x = 29.
                rect.width = runtime::toInt(maxScale - interval);
                point.x = runtime::toInt((barWidth - rect.width) * 0.5);
                break;
            case OrbBarFillDirection::VERTICAL_INSIDE_OUT:
                rect.y = point.y = runtime::toInt(barHeight * 0.5 - rect.height * 0.5);
                break;
            case OrbBarFillDirection::VERTICAL_OUTSIDE_IN:
                // The vertical outside-in fill does the same along the height.
                rect.height = runtime::toInt(maxScale - interval);
                point.y = runtime::toInt((barHeight - rect.height) * 0.5);
                break;
        }
        // Painted copies the strip into the sprite's pixels; Batched uses the rectangle and
        // percentFill to clip its front frame.
        images().paintFilled(*this, rect, point, percentFill);
    }
    images().filledUpdated(*this);
}

void OrbBar::draw() {
    OrbSprite::draw();
    // Batched draws the clipped filled frame after the sprite; Painted adds nothing.
    images().drawOver(*this);
}

// --- the two ways of keeping the images ---------------------------------------------

// Painted pixels keep the images as pixels; quads batch them as frames.
const OrbBarImages& OrbBar::images() {
    // The strategy is chosen again on every call, from the current render target's steps.
    return OrbRenderTarget::steps().drawsPaintedPixels ? OrbBarImages::painted() : OrbBarImages::batched();
}

class OrbBarImages::Painted final : public OrbBarImages {
public:
    void made(OrbBar& bar) const override {
        bar._zeroOffset = Point(0, 0);
        bar._emptyBarRect = Rectangle(0, 0, 0, 0);
        bar.makeGraphic(bar.barWidth, bar.barHeight, 0, true);
    }
    void showEmpty(OrbBar& bar, const std::string&, const MakeImage& image) const override {
        bar.setEmptyImage(image());
    }
    void showFilled(OrbBar& bar, const std::string&, const MakeImage& image) const override {
        bar.setFilledImage(image());
    }
    void showEmptyGraphic(OrbBar& bar, const GraphicRef& g) const override {
        // The asset's bitmap is cloned and its size becomes the bar size, so the surface and the
        // later filled image follow the asset.
        bar._emptyBar = g->bitmap->clone();
        bar.barWidth = bar._emptyBar->get_width();
        bar.barHeight = bar._emptyBar->get_height();
        bar._emptyBarRect = Rectangle(0, 0, bar.barWidth, bar.barHeight);
        bar.ensureSurface();
        bar.updateBar();
    }
    void showFilledGraphic(OrbBar& bar, const GraphicRef& g) const override {
        bar._filledBar = g->bitmap->clone();
        // The filled image is taken at the bar's current size, which an earlier empty asset may
        // have set, and pxPerPercent is recomputed for that size.
        bar._filledBarRect = Rectangle(0, 0, bar.barWidth, bar.barHeight);
        bar.ensureSurface();
        bar.pxPerPercent =
            (bar._fillHorizontal ? bar.barWidth : bar.barHeight) / static_cast<double>(bar._maxPercent);
        bar.updateFilledBar();
    }
    ImageFrameRef frontFrames(const OrbBar&) const override { return nullptr; }
    void setFrontFrames(OrbBar& bar, const ImageFrameRef& frames) const override {
        // Painted keeps no frames: the frame's paint() result is loaded as the filled image asset
        // instead.
        const auto f = frames ? frames->get_frame() : nullptr;
        if (f) bar.createImageFilledBar(f->paint());
    }
    BitmapRef setPixels(OrbBar& bar, BitmapRef bitmap) const override {
        return bar.OrbSprite::set_pixels(std::move(bitmap));
    }
    void paintEmpty(OrbBar& bar) const override {
        const auto pixels = bar.get_pixels();
        if (pixels && bar._emptyBar && bar._emptyBarRect && bar._zeroOffset)
            pixels->copyPixels(*bar._emptyBar, *bar._emptyBarRect, *bar._zeroOffset, nullptr, nullptr, false);
        bar.dirty = true;
    }
    void paintFilled(OrbBar& bar, const Rectangle& rect, const Point& point, double) const override {
        const auto pixels = bar.get_pixels();
        if (pixels && bar._filledBar)
            pixels->copyPixels(*bar._filledBar, rect, point, nullptr, nullptr, true);
    }
    void filledUpdated(OrbBar& bar) const override { bar.dirty = true; }
    // The sprite's own pixels already hold both images.
    void drawOver(OrbBar&) const override {}
};

class OrbBarImages::Batched final : public OrbBarImages {
public:
    // The clip is a pooled OrbRect, which destroy gives back with put.
    void made(OrbBar& bar) const override { bar._filledOrbRect = OrbRect::get(0, 0, 0, 0); }
    void showEmpty(OrbBar& bar, const std::string& key, const MakeImage& image) const override {
        // The empty image becomes the sprite's own frames through the shared cache.
        bar.showEmptyGraphic(bar.cachedImage(key, image));
    }
    void showFilled(OrbBar& bar, const std::string& key, const MakeImage& image) const override {
        if (auto g = bar.cachedImage(key, image)) bar.set_frontFrames(g->get_imageFrame());
    }
    void showEmptyGraphic(OrbBar& bar, const GraphicRef& g) const override { bar.showEmptyGraphic(g); }
    void showFilledGraphic(OrbBar& bar, const GraphicRef& g) const override {
        bar.set_frontFrames(g->get_imageFrame());
    }
    ImageFrameRef frontFrames(const OrbBar& bar) const override { return bar.frontFrames; }
    void setFrontFrames(OrbBar& bar, const ImageFrameRef& frames) const override {
        // The filled image is shown as much as the empty one, so it counts as
        // a use of its graphic: the cache keeps it while the bar shows it.
        const auto newGraphic = frames ? frames->get_parent() : nullptr;
        const auto oldGraphic = bar.frontFrames ? bar.frontFrames->get_parent() : nullptr;
        // Example: switching from graphic A to graphic B raises B's count by one and lowers A's by
        // one; setting the same graphic again changes neither.
        if (newGraphic && newGraphic != oldGraphic) newGraphic->set_useCount(newGraphic->get_useCount() + 1);
        if (oldGraphic && oldGraphic != newGraphic) oldGraphic->set_useCount(oldGraphic->get_useCount() - 1);
        bar.frontFrames = frames;
        const auto f = frames ? frames->get_frame() : nullptr;
        // _frontFrame is a copy that is reused across calls; clearing the frames destroys it.
        if (f)
            bar._frontFrame = f->copyTo(bar._frontFrame);
        else
            bar._frontFrame = OrbDestroyUtil::destroy(bar._frontFrame);
        // The new image is clipped to the current value at once.
        if (f) bar.updateFilledBar();
    }
    // The bar's pixels are its cached images.
    BitmapRef setPixels(OrbBar&, BitmapRef bitmap) const override { return bitmap; }
    // The empty image is the sprite's frames and is drawn by OrbSprite::draw, so there is nothing
    // to paint here.
    void paintEmpty(OrbBar&) const override {}
    void paintFilled(OrbBar& bar, const Rectangle& rect, const Point&, double percentFill) const override {
        if (!bar.frontFrames || !bar._filledOrbRect) return;
        // The rectangle from updateFilledBar is rounded to whole pixels for the clip.
        bar._filledOrbRect->set(roundInt(rect.x), roundInt(rect.y), roundInt(rect.width),
                                roundInt(rect.height));
        const auto f = bar.frontFrames->get_frame();
        // The clip is refreshed only when percentFill converts to a positive int; otherwise
        // _frontFrame keeps its previous clip.
        if (f && runtime::toInt(percentFill) > 0)
            bar._frontFrame = f->clipTo(bar._filledOrbRect, bar._frontFrame);
    }
    void filledUpdated(OrbBar&) const override {}
    // The clipped part of the filled image, over the sprite, with the
    // sprite's transform.
    void drawOver(OrbBar& bar) const override {
        // Nothing is drawn if a transform piece is missing, the bar is transparent, its percent is
        // not positive, or the frame is absent or empty.
        if (!bar.scale || !bar.origin || !bar.offset || !bar._point) return;
        if (bar.alpha == 0 || bar.get_percent() <= 0 || !bar._frontFrame ||
            bar._frontFrame->type == OrbFrameKind::EMPTY)
            return;
        const auto cameras = bar.get_cameras();
        if (!cameras) return;
        // Where the clipped part is shown relative to where it lies in the
        // filled image: nothing but the centred fills move it.
        double shiftX = 0;
        double shiftY = 0;
        // Example: an outside-in fill of 58 on a 200-pixel bar has its point at 29 and its clip at
        // 0, so the clip is drawn 29 pixels to the right; every other direction gives a shift of
        // 0, because point and clip share the same x and y.
        if (bar._filledBarPoint && bar._filledOrbRect) {
            shiftX = bar._filledBarPoint->x - bar._filledOrbRect->x;
            shiftY = bar._filledBarPoint->y - bar._filledOrbRect->y;
        }
        auto& point = bar._point;
        auto& matrix = bar._matrix;
        // Each camera that shows the bar gets its own matrix: frame preparation with flips, then
        // the shift, origin, scale and rotation, then the screen position plus origin.
        for (std::size_t i = 0; i < cameras->size(); ++i) {
            const auto camera = (*cameras)[i];
            if (!camera || !camera->visible || !camera->exists || !bar.isOnScreen(camera)) continue;
            bar.getScreenPosition(point, camera);
            point->set(point->x - bar.offset->x, point->y - bar.offset->y);
            bar._frontFrame->prepareMatrix(matrix, 0, bar.flipX, bar.flipY);
            // The shift lies in the unflipped picture, so a flip turns it round.
            matrix.translate(bar.flipX ? -shiftX : shiftX, bar.flipY ? -shiftY : shiftY);
            matrix.translate(-bar.origin->x, -bar.origin->y);
            matrix.scale(bar.scale->x, bar.scale->y);
            if (bar.angle != 0) {
                // Sine and cosine are cached on the bar and recomputed only while _angleChanged is
                // set.
                if (bar._angleChanged) {
                    const double radians = kPi / 180 * bar.angle;
                    bar._sinAngle = std::sin(radians);
                    bar._cosAngle = std::cos(radians);
                    bar._angleChanged = false;
                }
                matrix.rotateByCosSin(bar._cosAngle, bar._sinAngle);
            }
            point->set(point->x + bar.origin->x, point->y + bar.origin->y);
            // Pixel-perfect cameras get whole-pixel positions, so the filled part lines up with
            // the sprite.
            if (bar.isPixelPerfectRender(camera)) point->set(std::floor(point->x), std::floor(point->y));
            matrix.translate(point->x, point->y);
            camera->drawPixels(bar._frontFrame, nullptr,
                               {.matrix = matrix,
                                .transform = bar.colorTransform.get(),
                                .blend = bar.blend,
                                .smoothing = bar.antialiasing,
                                .shader = bar.shader});
        }
    }
};

const OrbBarImages& OrbBarImages::painted() {
    // The strategy classes declare no fields, so one instance of each, made on first use, serves
    // every bar, and all state is read from the bar passed in.
    static const Painted images;
    return images;
}

const OrbBarImages& OrbBarImages::batched() {
    static const Batched images;
    return images;
}

// --- parent, update and life cycle -------------------------------------------------

void OrbBar::updateValueFromParent() { set_value(runtime::Reflect::number(parent, parentVariable)); }

void OrbBar::update(double elapsed) {
    if (!parent.isNull()) {
        // The field is re-read only when it is missing or differs from value, so an unchanged
        // value neither redraws nor fires callbacks again.
        const runtime::Dynamic property = runtime::Reflect::field(parent, parentVariable);
        if (property.isNull() || property.toNumber() != value) updateValueFromParent();
        // The update of the value may have destroyed the bar.
        if (!fixedPosition && !parent.isNull()) {
            // Unless fixedPosition is set, the bar follows the parent's x and y plus
            // positionOffset.
            const double ox = positionOffset ? positionOffset->x : 0;
            const double oy = positionOffset ? positionOffset->y : 0;
            set_x(runtime::Reflect::number(parent, "x") + ox);
            set_y(runtime::Reflect::number(parent, "y") + oy);
        }
    }
    OrbSprite::update(elapsed);
}

void OrbBar::destroy() {
    // positionOffset and _filledOrbRect go back to their pools with put, and both bitmaps are
    // disposed.
    positionOffset = OrbDestroyUtil::put(positionOffset);
    _frontFrame = OrbDestroyUtil::destroy(_frontFrame);
    if (frontFrames) {
        // The use count taken in setFrontFrames is given back here, so the cache's count stays
        // balanced.
        if (const auto g = frontFrames->get_parent()) g->set_useCount(g->get_useCount() - 1);
        frontFrames = nullptr;
    }
    _filledOrbRect = OrbDestroyUtil::put(_filledOrbRect);
    _emptyBarRect.reset();
    _zeroOffset.reset();
    _emptyBar = OrbDestroyUtil::dispose(_emptyBar);
    _filledBar = OrbDestroyUtil::dispose(_filledBar);
    // With _filledBarRect and _filledBarPoint reset, set_value and updateFilledBar stop drawing
    // after destroy.
    _filledBarRect.reset();
    _filledBarPoint.reset();
    // parent is cleared before OrbSprite::destroy, so update stops following it once a callback
    // has destroyed the bar.
    parent = nullptr;
    emptyCallback = nullptr;
    filledCallback = nullptr;
    OrbSprite::destroy();
}

std::string OrbBar::toString() {
    // Prints the range values and the current value for debugging.
    return util::OrbStringUtil::getDebugString({
        LabelValuePair::weak("min", min),
        LabelValuePair::weak("max", max),
        LabelValuePair::weak("range", range),
        LabelValuePair::weak("%", pct),
        LabelValuePair::weak("px/%", pxPerPercent),
        LabelValuePair::weak("value", value),
    });
}

RUNTIME_REGISTRATION(orb_ui_OrbBar) {
    // value goes through set_value, so a script write clamps, fires callbacks and redraws, and
    // percent is read-only; min, max and range are plain fields, so writing them from a script
    // does not call setRange.
    runtime::Type::define<OrbBar>("orb.ui.OrbBar")
        .property("value", &OrbBar::value, &OrbBar::set_value)
        .property("percent", &OrbBar::get_percent)
        .field("min", &OrbBar::min)
        .field("max", &OrbBar::max)
        .field("range", &OrbBar::range)
        .field("pct", &OrbBar::pct)
        .field("pxPerPercent", &OrbBar::pxPerPercent)
        .field("numDivisions", &OrbBar::numDivisions)
        .field("killOnEmpty", &OrbBar::killOnEmpty)
        .field("fixedPosition", &OrbBar::fixedPosition)
        .field("barWidth", &OrbBar::barWidth)
        .field("barHeight", &OrbBar::barHeight);
}

}  // namespace orb::ui
