#include "orb/text/OrbText.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "orb/OrbG.h"
#include "orb/OrbRenderTarget.h"
#include "orb/graphics/frames/OrbImageFrame.h"
#include "orb/system/OrbAssets.h"
#include "orb/system/frontEnds/BitmapFrontEnd.h"
#include "orb/text/OrbTextAlign.h"
#include "orb/util/OrbDestroyUtil.h"
#include "runtime/Int.h"
#include "runtime/Registration.h"
#include "runtime/Type.h"
#include "stagekit/display/BitmapData.h"
#include "stagekit/geom/ColorTransform.h"
#include "stagekit/geom/Matrix.h"
#include "stagekit/text/Font.h"
#include "stagekit/text/TextField.h"
#include "stagekit/text/TextFieldAutoSize.h"
#include "stagekit/text/TextFormat.h"
#include "stagekit/utils/Assets.h"

namespace orb::text {

using stagekit::display::BitmapData;
using stagekit::text::TextField;
using stagekit::text::TextFieldAutoSize;
using stagekit::text::TextFormat;
using util::OrbDestroyUtil;

namespace {

// The vertical room added below the text's own height.
constexpr int kGutter = 4;

// Clears a flag when the scope ends, however it ends.
struct FlagScope {
    explicit FlagScope(bool& f) : flag(f) { flag = true; }
    ~FlagScope() { flag = false; }
    bool& flag;
};

}  // namespace

// --- construction ------------------------------------------------------------

void OrbText::construct(double x_, double y_, double fieldWidth, std::optional<std::string> text_, int size,
                        bool embeddedFont) {
    OrbSprite::construct(x_, y_);

    // An empty field would be one pixel high; a blank line keeps the sprite
    // one line high.
    const bool blank = !text_ || text_->empty();
    set_text(blank ? std::string() : *text_);
    const std::string fieldText = blank ? std::string(1, ' ') : *text_;

    textField = TextField::create();
    textField->set_selectable(false);
    textField->set_multiline(true);
    textField->set_wordWrap(true);

    _defaultFormat = TextFormat::create(std::nullopt, size, 0xFFFFFF);
    set_font(system::OrbAssets::FONT_DEFAULT);
    _formatAdjusted = TextFormat::create();

    textField->set_defaultTextFormat(_defaultFormat);
    textField->set_text(fieldText);
    set_fieldWidth(fieldWidth);
    textField->set_embedFonts(embeddedFont);
    textField->set_sharpness(100);
    textField->set_height(10);

    set_allowCollisions(0);
    set_moves(false);

    drawFrame();
    shadowOffset = math::OrbPoint::get(1, 1);
}

OrbText& OrbText::setFormat(std::optional<std::string> font, int size, int color_,
                            std::optional<std::string> alignment,
                            std::optional<OrbTextBorderStyle> borderStyle_, int borderColor_,
                            bool embeddedFont) {
    const OrbTextBorderStyle style = borderStyle_.value_or(OrbTextBorderStyle::NONE);
    if (embeddedFont)
        set_font(font);
    else if (font)
        set_systemFont(*font);
    set_size(size);
    set_color(color_);
    if (alignment) set_alignment(alignment);
    set_borderStyle(style);
    set_borderColor(borderColor_);
    set_borderSize(1);
    set_borderQuality(1);
    reapplyDefaultFormat();
    _regen = true;
    return *this;
}

void OrbText::reapplyDefaultFormat() {
    if (!textField || !_defaultFormat) return;
    textField->set_defaultTextFormat(_defaultFormat);
    textField->setTextFormat(_defaultFormat);
}

// --- setters -----------------------------------------------------------------

std::string OrbText::set_text(const std::string& value) {
    text = value;
    if (textField) {
        const bool same = textField->hasText(value);
        textField->set_text(value);
        if (!same) _regen = true;
    }
    return value;
}

int OrbText::set_size(int value) {
    if (!_defaultFormat) return value;
    _defaultFormat->size = value;
    reapplyDefaultFormat();
    _regen = true;
    return value;
}

std::string OrbText::set_font(const std::optional<std::string>& value) {
    if (textField) textField->set_embedFonts(true);
    std::string name;
    if (!value) {
        name = system::OrbAssets::FONT_DEFAULT;
    } else if (stagekit::utils::Assets::exists(*value, "FONT")) {
        const auto font = stagekit::utils::Assets::getFont(*value);
        name = font ? font->get_fontName() : *value;
    } else {
        name = *value;
    }
    if (_defaultFormat) _defaultFormat->font = name;
    reapplyDefaultFormat();
    _regen = true;
    _font = name;
    return name;
}

std::string OrbText::set_systemFont(const std::string& value) {
    if (textField) textField->set_embedFonts(false);
    if (_defaultFormat) _defaultFormat->font = value;
    reapplyDefaultFormat();
    _regen = true;
    return value;
}

double OrbText::get_fieldWidth() { return textField ? textField->get_width() : 0; }

double OrbText::set_fieldWidth(double value) {
    if (!textField) return value;
    // NaN counts as no width: the field sizes itself.
    if (!(value > 0)) {
        set_wordWrap(false);
        textField->set_autoSize(TextFieldAutoSize::LEFT);
    } else {
        textField->set_autoSize(TextFieldAutoSize::NONE);
        set_wordWrap(true);
        textField->set_width(value);
    }
    _regen = true;
    return value;
}

bool OrbText::set_autoSize(bool value) {
    if (textField) {
        textField->set_autoSize(value ? TextFieldAutoSize::LEFT : TextFieldAutoSize::NONE);
        _regen = true;
    }
    return value;
}

bool OrbText::set_wordWrap(bool value) {
    if (textField && textField->get_wordWrap() != value) {
        textField->set_wordWrap(value);
        _regen = true;
    }
    return value;
}

std::optional<std::string> OrbText::set_alignment(const std::optional<std::string>& value) {
    if (_defaultFormat) _defaultFormat->align = OrbTextAlign::toStagekit(value);
    reapplyDefaultFormat();
    _regen = true;
    return value;
}

int OrbText::set_color(int value) {
    const int rgb = value & 0xFFFFFF;
    // The same colour with another alpha byte changes nothing: the text's
    // colour lives in its format, which has no alpha.
    if (_defaultFormat && _defaultFormat->color && *_defaultFormat->color == rgb) return color;
    if (_defaultFormat) _defaultFormat->color = rgb;
    color = value;
    reapplyDefaultFormat();
    _regen = true;
    return value;
}

OrbTextBorderStyle OrbText::set_borderStyle(OrbTextBorderStyle value) {
    if (value != borderStyle) _regen = true;
    return borderStyle = value;
}

int OrbText::set_borderColor(int value) {
    if (value != borderColor && borderStyle != OrbTextBorderStyle::NONE) _regen = true;
    borderColor = value;
    _hasBorderAlpha = (static_cast<std::uint32_t>(value) >> 24) / 255.0 < 1;
    return value;
}

double OrbText::set_borderSize(double value) {
    if (!(value == borderSize) && borderStyle != OrbTextBorderStyle::NONE) _regen = true;
    return borderSize = value;
}

double OrbText::set_borderQuality(double value) {
    // NaN counts as the lowest quality.
    value = std::isnan(value) ? 0 : std::clamp(value, 0.0, 1.0);
    if (value != borderQuality && borderStyle != OrbTextBorderStyle::NONE) _regen = true;
    return borderQuality = value;
}

// --- rebuilding --------------------------------------------------------------

void OrbText::regenGraphic() {
    if (!textField || !_regen || _rebuilding) return;
    // The rebuild reads the sprite's own height, which must not rebuild again.
    FlagScope rebuilding(_rebuilding);

    const int oldWidth = graphic ? graphic->width : 0;
    // The box of the last rebuild: its graphic less the rows above it.
    const int oldRoom = graphic && graphic == _inkRoomGraphic.lock() ? _inkRoom : 0;
    const int oldHeight = graphic ? graphic->height - oldRoom : kGutter;
    const int newWidth = runtime::toInt(std::ceil(textField->get_width()));
    const double textHeight = textField->get_textHeight();
    const int newHeight = textHeight == 0 ? oldHeight : runtime::toInt(std::ceil(textHeight)) + kGutter;
    // Glyphs that rise above their font's ascender (the accents of capitals
    // in some fonts) would be cut by the bitmap's top: the bitmap gets that
    // many rows more above the text's box, and is drawn that much higher,
    // so the text keeps its box and its place. The field is drawn one pixel
    // up, so its ink must start at its row 1. (Ink rising more than four
    // boxes high, which no real font has, is cut there.)
    const std::optional<double> inkTop = textField->get_length() > 0 ? textField->inkTop() : std::nullopt;
    int room = 0;
    if (textHeight == 0)
        room = oldRoom;
    else if (inkTop)
        room = runtime::toInt(std::clamp(1 - std::floor(*inkTop), 0.0, 4.0 * newHeight));
    _inkRoom = room;

    // Frames loaded from elsewhere are never drawn over: their graphic may be
    // shared by other sprites. The text then gets a graphic of its own.
    // A graphic whose bitmap was disposed (the cache was reset) is replaced too.
    const bool ownGraphic =
        graphic && graphic == _textGraphic.lock() && graphic->bitmap && !graphic->bitmap->isDisposed();
    if (newWidth != oldWidth || newHeight + room != (graphic ? graphic->height : kGutter) || !ownGraphic) {
        set_height(newHeight);
        // A graphic that only this text shows takes the new size in place
        // (same key, bitmap and frame; no new storage below the largest size
        // it has had), and the frame is set again as for a new graphic.
        // Otherwise the text gets a new graphic of its own.
        const int bitmapHeight = newHeight + room;
        const bool resized = ownGraphic && graphic->get_useCount() == 1 && frames &&
                             frames == graphic->_imageFrame &&
                             graphic->resizeInPlace(newWidth, bitmapHeight, 0);
        if (resized) {
            set_frames(frames);
        } else {
            const std::string key = OrbG::bitmap ? OrbG::bitmap->getUniqueKey("text") : "text";
            makeGraphic(newWidth, bitmapHeight, 0, false, key);
        }
        if (!graphic || !graphic->bitmap) {
            _inkRoom = 0;
            _regen = false;
            return;
        }
        _textGraphic = graphic;
        _inkRoomGraphic = graphic;
        if (room > 0) {
            // The frame took the bitmap's size; the sprite keeps the box's.
            set_height(newHeight);
            if (origin) origin->set(0.5 * newWidth, 0.5 * newHeight);
        }
        if (_hasBorderAlpha) {
            if (resized && _borderPixels && !_borderPixels->isDisposed()) {
                _borderPixels->setSize(newWidth, bitmapHeight, 0);
            } else {
                _borderPixels = OrbDestroyUtil::dispose(_borderPixels);
                _borderPixels = graphic->bitmap->clone();
            }
        }
        frameHeight = bitmapHeight;
        textField->set_height(1.2 * get_height());
        _flashRect.setTo(0, 0, newWidth, bitmapHeight);
    } else {
        graphic->bitmap->fillRect(_flashRect, 0);
        if (_hasBorderAlpha) {
            // A scratch bitmap left from another size would cut the border off.
            if (!_borderPixels || _borderPixels->get_width() != frameWidth ||
                _borderPixels->get_height() != frameHeight) {
                _borderPixels = OrbDestroyUtil::dispose(_borderPixels);
                _borderPixels = std::make_shared<BitmapData>(frameWidth, frameHeight, true, 0);
            } else {
                _borderPixels->fillRect(_flashRect, 0);
            }
        }
    }

    if (textField->get_length() > 0) {
        copyTextFormat(*_defaultFormat, *_formatAdjusted, true);
        _matrix.identity();
        // Every copy goes below the room for rising ink.
        if (room > 0) _matrix.translate(0, room);
        applyBorderStyle();
        if (_hasBorderAlpha && _borderPixels) {
            if (!_borderColorTransform)
                _borderColorTransform = std::make_shared<stagekit::geom::ColorTransform>();
            _borderColorTransform->alphaMultiplier = (static_cast<std::uint32_t>(borderColor) >> 24) / 255.0;
            _borderPixels->colorTransform(_borderPixels->get_rect(), *_borderColorTransform);
            graphic->bitmap->draw(*_borderPixels);
        }
        applyFormats(_formatAdjusted, false);
        drawTextFieldTo(*graphic->bitmap);
    }

    _regen = false;
    set_frame(frame);
}

void OrbText::drawTextFieldTo(BitmapData& target) {
    if (!textField) return;
    _matrix.translate(-1, -1);
    target.draw(*textField, static_cast<const stagekit::geom::Matrix&>(_matrix));
    _matrix.translate(1, 1);
}

void OrbText::copyTextFormat(const TextFormat& from, TextFormat& to, bool withAlign) {
    to.font = from.font;
    to.bold = from.bold;
    to.italic = from.italic;
    to.size = from.size;
    to.color = from.color;
    to.leading = from.leading;
    if (withAlign) to.align = from.align;
}

void OrbText::applyFormats(const TextFormatRef& format, bool useBorderColor) {
    if (!textField || !_defaultFormat || !format) return;
    copyTextFormat(*_defaultFormat, *format, false);
    format->color = useBorderColor ? std::optional<int>(borderColor & 0xFFFFFF) : _defaultFormat->color;
    textField->setTextFormat(format);
    // The count is read again after each range.
    for (std::size_t i = 0; i < _formatRanges.size(); ++i) {
        const auto& entry = _formatRanges[i];
        if (!entry || !entry->range || !entry->format || !entry->format->format) continue;
        const int length = textField->get_length();
        if (entry->range->start > length - 1) break;
        const auto& rangeFormat = *entry->format->format;
        copyTextFormat(rangeFormat, *format, false);
        format->color =
            useBorderColor ? std::optional<int>(entry->format->borderColor & 0xFFFFFF) : rangeFormat.color;
        textField->setTextFormat(format, entry->range->start, std::min(entry->range->end, length));
    }
}

BitmapData* OrbText::copyTarget() {
    if (_hasBorderAlpha && _borderPixels) return _borderPixels.get();
    return graphic && graphic->bitmap ? graphic->bitmap.get() : nullptr;
}

void OrbText::applyBorderStyle() {
    if (borderStyle == OrbTextBorderStyle::NONE) return;
    int iterations = runtime::toInt(borderSize * borderQuality);
    if (iterations <= 0) iterations = 1;
    const double delta = borderSize / iterations;

    applyFormats(_formatAdjusted, true);
    // Copies that lie wholly outside the bitmap show nothing: the rings stop
    // there (a huge border size would otherwise draw for ever).
    const double reach =
        (textField ? textField->get_width() + textField->get_height() : 0) + frameWidth + frameHeight + 2;
    const auto copy = [this] {
        if (auto* target = copyTarget()) drawTextFieldTo(*target);
    };
    const auto move = [this](double dx, double dy) { _matrix.translate(dx, dy); };

    if (!std::isfinite(delta)) return;
    switch (borderStyle) {
        case OrbTextBorderStyle::SHADOW: {
            int k = 0;
            for (; k < iterations && std::abs((k + 1) * delta) <= reach; ++k) {
                move(delta, delta);
                copy();
            }
            if (k < iterations) move((iterations - k) * delta, (iterations - k) * delta);
            const double backX = -borderSize * (shadowOffset ? shadowOffset->x : 1);
            const double backY = -borderSize * (shadowOffset ? shadowOffset->y : 1);
            if (std::isfinite(backX) && std::isfinite(backY)) move(backX, backY);
            break;
        }
        case OrbTextBorderStyle::OUTLINE:
            for (int k = 1; k <= iterations; ++k) {
                const double d = k * delta;
                if (std::abs(d) > reach) break;
                move(-d, -d);
                copy();
                move(d, 0);
                copy();
                move(d, 0);
                copy();
                move(0, d);
                copy();
                move(0, d);
                copy();
                move(-d, 0);
                copy();
                move(-d, 0);
                copy();
                move(0, -d);
                copy();
                move(d, 0);
            }
            break;
        case OrbTextBorderStyle::OUTLINE_FAST:
            for (int k = 1; k <= iterations; ++k) {
                const double d = k * delta;
                if (std::abs(d) > reach) break;
                move(-d, -d);
                copy();
                move(2 * d, 0);
                copy();
                move(0, 2 * d);
                copy();
                move(-2 * d, 0);
                copy();
                move(d, -d);
            }
            break;
        case OrbTextBorderStyle::NONE:
            break;
    }
}

// --- sprite overrides --------------------------------------------------------

void OrbText::destroy() {
    textField = nullptr;
    _font.clear();
    _defaultFormat = nullptr;
    _formatAdjusted = nullptr;
    shadowOffset = OrbDestroyUtil::put(shadowOffset);
    OrbSprite::destroy();
}

void OrbText::draw() {
    regenGraphic();
    if (_inkRoom == 0 || !offset || !origin || graphic != _inkRoomGraphic.lock()) {
        OrbSprite::draw();
        return;
    }
    // The rows above the box go above the sprite's place: the picture is
    // placed as if its box were all of it (offset and origin are the box's).
    const double offsetY = offset->y, originY = origin->y;
    offset->set(offset->x, offsetY + _inkRoom);
    origin->set(origin->x, originY + _inkRoom);
    OrbSprite::draw();
    if (offset) offset->set(offset->x, offsetY);
    if (origin) origin->set(origin->x, originY);
}

double OrbText::get_width() {
    regenGraphic();
    return width;
}

double OrbText::get_height() {
    regenGraphic();
    return height;
}

void OrbText::updateHitbox() {
    regenGraphic();
    OrbSprite::updateHitbox();
    if (_inkRoom == 0 || !offset || !origin || !scale || graphic != _inkRoomGraphic.lock()) return;
    // The hitbox is the text's box, without the rows above it.
    const int boxHeight = frameHeight - _inkRoom;
    set_height(std::abs(scale->y) * boxHeight);
    offset->set(offset->x, -0.5 * (get_height() - boxHeight));
    origin->set(origin->x, 0.5 * boxHeight);
}

void OrbText::drawFrame(bool force) {
    _regen = _regen || force;
    OrbSprite::drawFrame(_regen);
}

void OrbText::updateColorTransform() {
    if (!colorTransform) colorTransform = std::make_shared<stagekit::geom::ColorTransform>();
    // Only the alpha: the text's colour is in its format.
    colorTransform->alphaMultiplier = alpha;
    deriveUseColorTransform(alpha != 1);
    dirty = true;
}

void OrbText::calcFrame(bool runOnCpp) {
    if (!textField) return;
    OrbRenderTarget::steps().paintFrame(runOnCpp, [&] {
        regenGraphic();
        OrbSprite::calcFrame(runOnCpp);
    });
}

OrbText::GraphicRef OrbText::set_graphic(GraphicRef value) {
    const GraphicRef old = graphic;
    OrbSprite::set_graphic(value);
    if (OrbG::bitmap) OrbG::bitmap->removeIfNoUse(old);
    return value;
}

OrbText::FramesRef OrbText::set_frames(FramesRef value) {
    OrbSprite::set_frames(value);
    _regen = false;
    return value;
}

namespace {

runtime::Dynamic styleValue(OrbTextBorderStyle style) {
    return runtime::Dynamic::enumValue("orb.text.OrbTextBorderStyle", orbTextBorderStyleName(style), {},
                                       static_cast<int>(style));
}

// A style by enum value, by name or by index; anything else is NONE.
OrbTextBorderStyle styleFrom(const runtime::Dynamic& v) {
    if (v.kind() == runtime::Dynamic::Kind::Enum)
        return orbTextBorderStyleFromName(v.asEnum().constructor).value_or(OrbTextBorderStyle::NONE);
    if (v.isString()) return orbTextBorderStyleFromName(v.asString()).value_or(OrbTextBorderStyle::NONE);
    if (v.isNumber()) {
        const int i = v.asInt();
        if (i >= 0 && i <= 3) return static_cast<OrbTextBorderStyle>(i);
    }
    return OrbTextBorderStyle::NONE;
}

}  // namespace

RUNTIME_REGISTRATION(orb_text_OrbText) {
    runtime::Type::define<OrbText>("orb.text.OrbText")
        .property("text", &OrbText::text, &OrbText::set_text)
        .custom(
            "borderStyle",
            [](runtime::Object& o) { return styleValue(static_cast<OrbText&>(o).borderStyle); },
            [](runtime::Object& o, const runtime::Dynamic& v) {
                static_cast<OrbText&>(o).set_borderStyle(styleFrom(v));
            })
        .property("borderColor", &OrbText::borderColor, &OrbText::set_borderColor)
        .property("borderSize", &OrbText::borderSize, &OrbText::set_borderSize)
        .property("borderQuality", &OrbText::borderQuality, &OrbText::set_borderQuality)
        .property("fieldWidth", &OrbText::get_fieldWidth, &OrbText::set_fieldWidth)
        .field("textField", &OrbText::textField)
        .field("shadowOffset", &OrbText::shadowOffset)
        .field("_font", &OrbText::_font)
        .field("_regen", &OrbText::_regen)
        .field("_hasBorderAlpha", &OrbText::_hasBorderAlpha);
}

}  // namespace orb::text
