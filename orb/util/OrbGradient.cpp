/*
 * Builds linear gradient descriptions and rasterises them. createGradientMatrix computes the fill
 * box, evenly spaced ratios and each colour's alpha. createGradientBitmapData fills a rectangle of
 * a Shape with that gradient and draws it into a new bitmap, through a reduced-height bitmap when
 * chunked. The sprite and overlay functions wrap that bitmap. Every entry point checks the chunk
 * size first.
 */
#include "orb/util/OrbGradient.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "orb/OrbSprite.h"
#include "orb/util/OrbColor.h"
#include "runtime/Exception.h"
#include "runtime/Int.h"
#include "stagekit/display/BitmapData.h"
#include "stagekit/display/Graphics.h"
#include "stagekit/display/Shape.h"

namespace orb::util {

using stagekit::display::BitmapData;

namespace {

void checkChunk(int chunkSize) {
    if (chunkSize < 1) throw runtime::Exception("OrbGradient: the chunk size must be at least 1");
}

}  // namespace

OrbGradientMatrix OrbGradient::createGradientMatrix(int width, int height, const std::vector<int>& colors,
                                                    int chunkSize, int rotation) {
    checkChunk(chunkSize);
    OrbGradientMatrix g;
    g.matrix.identity();
    // The box is height / chunk tall because the chunked path renders at that height and stretches
    // it back. Rotation is converted from degrees to radians.
    g.matrix.createGradientBox(std::max(width, 0), static_cast<double>(std::max(height, 0)) / chunkSize,
                               rotation * std::numbers::pi / 180, 0, 0);
    g.alpha.reserve(colors.size());
    // The fill takes colours and alphas in separate arrays, so each colour's alpha byte becomes a
    // fraction here.
    for (int c : colors) g.alpha.push_back(OrbColor::getAlpha(c) / 255.0);
    const int n = static_cast<int>(colors.size());
    // Zero, one or two colours all get the two ratios 0 and 255.
    if (n <= 2) {
        g.ratio = {0, 255};
    } else {
        // The step uses integer division, so the last gap takes the remainder. For example, 4
        // colours give step 85 and ratios 0, 85, 170, 255, while 5 colours give step 63 and ratios
        // 0, 63, 126, 189, 255.
        const int step = 255 / (n - 1);
        g.ratio.push_back(0);
        for (int i = 1; i <= n - 2; ++i) g.ratio.push_back(step * i);
        g.ratio.push_back(255);
    }
    return g;
}

OrbGradient::BitmapRef OrbGradient::createGradientBitmapData(int width, int height,
                                                             const std::vector<int>& colors, int chunkSize,
                                                             int rotation, bool interpolate) {
    checkChunk(chunkSize);
    width = std::max(width, 1);
    height = std::max(height, 1);
    const auto gradient = createGradientMatrix(width, height, colors, chunkSize, rotation);

    stagekit::display::Shape shape;
    auto& gfx = *shape.get_graphics();
    // Copies the int colours into unsigned values with the same bit patterns, the type the fill
    // call takes.
    std::vector<std::uint32_t> argb(colors.begin(), colors.end());
    std::vector<double> ratios(gradient.ratio.begin(), gradient.ratio.end());
    gfx.beginGradientFill(stagekit::display::GradientType::LINEAR, argb, gradient.alpha, ratios,
                          gradient.matrix, stagekit::display::SpreadMethod::PAD,
                          interpolate ? stagekit::display::InterpolationMethod::RGB
                                      : stagekit::display::InterpolationMethod::LINEAR_RGB,
                          0);
    gfx.drawRect(0, 0, width, static_cast<double>(height) / chunkSize);

    auto result = std::make_shared<BitmapData>(width, height, true, 0);
    if (chunkSize == 1) {
        result->draw(shape, std::nullopt, std::nullopt, {}, std::nullopt, false);
        return result;
    }
    // Rendered at 1 / chunk of the height, then stretched row by row into bands.
    BitmapData small(width, height / chunkSize, true, 0);
    small.draw(shape, std::nullopt, std::nullopt, {}, std::nullopt, false);
    result->draw(small, stagekit::geom::Matrix(1, 0, 0, chunkSize, 0, 0), std::nullopt, {}, std::nullopt,
                 false);
    const int stretched = small.get_height() * chunkSize;
    // With no colours, the leftover rows are filled with 0, transparent black.
    const int last = colors.empty() ? 0 : colors.back();
    result->fillRect(stagekit::geom::Rectangle(0, stretched, width, height - stretched),
                     static_cast<std::uint32_t>(last));
    return result;
}

std::shared_ptr<OrbSprite> OrbGradient::createGradientOrbSprite(int width, int height,
                                                                const std::vector<int>& colors, int chunkSize,
                                                                int rotation, bool interpolate) {
    auto bitmap = createGradientBitmapData(width, height, colors, chunkSize, rotation, interpolate);
    auto sprite = OrbSprite::make(0, 0);
    sprite->set_pixels(bitmap);
    return sprite;
}

OrbGradient::BitmapRef OrbGradient::overlayGradientOnBitmapData(const BitmapRef& dest, int width, int height,
                                                                const std::vector<int>& colors, int destX,
                                                                int destY, int chunkSize, int rotation,
                                                                bool interpolate) {
    checkChunk(chunkSize);
    if (!dest) return dest;
    // Clipped to the destination so the copy never runs past its size. createGradientBitmapData
    // then raises a size of 0 to 1.
    width = std::min(width, dest->get_width());
    height = std::min(height, dest->get_height());
    auto source = createGradientBitmapData(width, height, colors, chunkSize, rotation, interpolate);
    dest->copyPixels(*source, source->get_rect(), stagekit::geom::Point(destX, destY), nullptr, nullptr,
                     true);
    // Only dest is kept, so the temporary gradient bitmap is disposed at once.
    source->dispose();
    return dest;
}

}  // namespace orb::util
