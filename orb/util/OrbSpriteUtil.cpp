/*
 * Draws rectangles on one shared off-screen vector surface and renders it into a sprite's pixels.
 * drawRect clears the surface, sets the outline and fill, draws, then calls updateSpriteGraphic,
 * which renders whatever the surface holds and marks the sprite dirty.
 */
#include "orb/util/OrbSpriteUtil.h"

#include "orb/OrbSprite.h"
#include "stagekit/display/BitmapData.h"
#include "stagekit/display/Graphics.h"
#include "stagekit/display/Sprite.h"

namespace orb::util {

stagekit::display::Sprite& OrbSpriteUtil::flashGfxSprite() {
    // Made on first call and kept for the process, so every drawing shares this one surface.
    static const auto sprite = std::make_shared<stagekit::display::Sprite>();
    return *sprite;
}

stagekit::display::Graphics& OrbSpriteUtil::flashGfx() { return *flashGfxSprite().get_graphics(); }

std::shared_ptr<OrbSprite> OrbSpriteUtil::drawRect(const std::shared_ptr<OrbSprite>& sprite, double x,
                                                   double y, double width, double height,
                                                   std::uint32_t fillColor, OrbLineStyle* lineStyle,
                                                   OrbDrawStyle* drawStyle) {
    auto& gfx = flashGfx();
    gfx.clear();
    if (lineStyle) {
        // Colours are ARGB with alpha in the top byte: 0x80FF0000 gives red at 128/255 alpha. No
        // colour means opaque black. Missing fields are written back into the caller's style.
        const std::uint32_t color = lineStyle->color.value_or(0xFF000000u);
        if (!lineStyle->thickness) lineStyle->thickness = 1;
        if (!lineStyle->pixelHinting) lineStyle->pixelHinting = false;
        if (!lineStyle->miterLimit) lineStyle->miterLimit = 3;
        gfx.lineStyle(*lineStyle->thickness, color & 0xFFFFFFu, static_cast<double>(color >> 24) / 255.0,
                      *lineStyle->pixelHinting, lineStyle->scaleMode, lineStyle->capsStyle,
                      lineStyle->jointStyle, *lineStyle->miterLimit);
    }
    // A fill of 0 skips the fill, so only the outline is drawn.
    if (fillColor != 0) gfx.beginFill(fillColor & 0xFFFFFFu, static_cast<double>(fillColor >> 24) / 255.0);
    gfx.drawRect(x, y, width, height);
    gfx.endFill();
    return updateSpriteGraphic(sprite, drawStyle);
}

std::shared_ptr<OrbSprite> OrbSpriteUtil::updateSpriteGraphic(const std::shared_ptr<OrbSprite>& sprite,
                                                              OrbDrawStyle* drawStyle) {
    OrbDrawStyle local;
    OrbDrawStyle& style = drawStyle ? *drawStyle : local;
    if (!style.smoothing) style.smoothing = false;
    // Smoothing is already filled into the caller's style when a null sprite is returned.
    if (!sprite) return sprite;
    if (auto pixels = sprite->get_pixels())
        pixels->draw(flashGfxSprite(), style.matrix, style.colorTransform, style.blendMode, style.clipRect,
                     *style.smoothing);
    sprite->dirty = true;
    return sprite;
}

}  // namespace orb::util
