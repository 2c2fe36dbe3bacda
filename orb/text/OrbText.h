#pragma once
// A sprite showing text: a display-layer text field rendered into the
// sprite's own cached graphic (keys "text", "text1", ...), so the text is
// drawn, moved, scaled, faded and batched like any other sprite. It keeps the
// text, its base format, per-range formats and a border (shadow or outline
// copies of the text in the border colour).
//
// Rendering is lazy: setters only record the change and raise _regen; the
// bitmap is rebuilt by regenGraphic the next time it is needed (draw, frame
// computation, width or height read, hitbox update), so any number of
// changes between two frames costs one rebuild. The bitmap is the text
// field's width (rounded up) by its text height (rounded up) plus 4; every
// copy of the text is drawn one pixel up and to the left. Where glyphs rise
// above that box (accents on capitals in some fonts), the bitmap has rows
// for them above the box and is drawn that much higher: the text keeps its
// size and place. When the bitmap's size changes, a graphic that only this
// text shows takes the new size in place
// (same key, bitmap and frames; its storage grows only past the largest size
// it has had); a graphic loaded from elsewhere, shown by another sprite, cut
// into other frames or disposed is replaced by a new one of the text's own.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "orb/OrbSprite.h"
#include "orb/math/OrbPoint.h"
#include "orb/text/OrbTextBorderStyle.h"
#include "orb/text/OrbTextFormatRange.h"

namespace stagekit::display {
class BitmapData;
}
namespace stagekit::geom {
class ColorTransform;
}
namespace stagekit::text {
class TextField;
class TextFormat;
}  // namespace stagekit::text

namespace orb::text {

class OrbText : public OrbSprite {
    ORB_CLASS(OrbText, OrbSprite)

    using TextFormatRef = std::shared_ptr<stagekit::text::TextFormat>;

    // A field width of 0 or less gives an auto-sized, unwrapped field; a
    // positive one a fixed-width, wrapped field. A null or empty text shows
    // as one blank line. The first rebuild happens here.
    void construct(double x = 0, double y = 0, double fieldWidth = 0,
                   std::optional<std::string> text = std::nullopt, int size = 8, bool embeddedFont = true);

    // Font (an asset id of a font, a registered font's name, or with
    // embeddedFont false a system font name; null keeps the default font
    // when embedded, else the current font), size, colour (0xAARRGGBB),
    // alignment ("left", "center", "right", "justify"; null keeps it), border
    // style (null is NONE) and border colour. Border size and quality go back
    // to 1.
    OrbText& setFormat(std::optional<std::string> font = std::nullopt, int size = 8, int color = -1,
                       std::optional<std::string> alignment = std::nullopt,
                       std::optional<OrbTextBorderStyle> borderStyle = std::nullopt, int borderColor = 0,
                       bool embeddedFont = true);

    // --- overridable by text inputs -----------------------------------------
    virtual std::string set_text(const std::string& value);
    virtual int set_size(int value);

    // --- format -------------------------------------------------------------
    std::string set_font(const std::optional<std::string>& value);
    std::string set_systemFont(const std::string& value);
    double get_fieldWidth();
    double set_fieldWidth(double value);
    bool set_autoSize(bool value);
    bool set_wordWrap(bool value);
    std::optional<std::string> set_alignment(const std::optional<std::string>& value);
    int set_color(int value) override;

    // --- border -------------------------------------------------------------
    OrbTextBorderStyle set_borderStyle(OrbTextBorderStyle value);
    int set_borderColor(int value);
    double set_borderSize(double value);
    // Clamped to [0, 1].
    double set_borderQuality(double value);

    // --- rebuilding ---------------------------------------------------------
    // Rebuilds the bitmap when _regen is raised and the sprite has a field.
    void regenGraphic();
    // Draws the text field onto target through _matrix, one pixel up and to
    // the left. Virtual so that a subclass can watch or change every copy.
    virtual void drawTextFieldTo(stagekit::display::BitmapData& target);
    // Copies font, bold, italic, size, colour, leading and (when withAlign)
    // the alignment, set or unset as they are.
    void copyTextFormat(const stagekit::text::TextFormat& from, stagekit::text::TextFormat& to,
                        bool withAlign = true);
    // Formats the whole text from the default format, then each range, in
    // the text's colours or (useBorderColor) the border colours.
    void applyFormats(const TextFormatRef& format, bool useBorderColor = false);
    // Draws the border copies of the current style.
    void applyBorderStyle();

    // --- sprite overrides ---------------------------------------------------
    void destroy() override;
    void draw() override;
    double get_width() override;
    double get_height() override;
    void updateHitbox() override;
    void drawFrame(bool force = false) override;
    void updateColorTransform() override;
    void calcFrame(bool runOnCpp = false) override;
    GraphicRef set_graphic(GraphicRef value) override;
    FramesRef set_frames(FramesRef value) override;

    std::string text;
    OrbTextBorderStyle borderStyle = OrbTextBorderStyle::NONE;
    // 0xAARRGGBB; an alpha below 255 draws the border through _borderPixels.
    int borderColor = 0;
    double borderSize = 1;
    double borderQuality = 1;
    std::shared_ptr<stagekit::text::TextField> textField;
    // Where the text itself goes after a shadow, in border sizes back from
    // the last shadow copy.
    math::OrbPointRef shadowOffset;

    TextFormatRef _defaultFormat;
    TextFormatRef _formatAdjusted;
    std::vector<std::shared_ptr<OrbTextFormatRange>> _formatRanges;
    std::string _font;
    bool _regen = true;
    std::shared_ptr<stagekit::display::BitmapData> _borderPixels;
    std::shared_ptr<stagekit::geom::ColorTransform> _borderColorTransform;
    bool _hasBorderAlpha = false;
    // Rows of _inkRoomGraphic above the text's box, for glyph ink that rises
    // over the field's top (accents on capitals in some fonts): that graphic
    // is drawn that much higher, so the box stays in place. 0 for text whose
    // ink fits the box. A subclass that draws the field into a graphic of
    // its own sets both for it.
    int _inkRoom = 0;
    std::weak_ptr<graphics::OrbGraphic> _inkRoomGraphic;

private:
    // The field's default format becomes _defaultFormat, which is then
    // applied to the whole text.
    void reapplyDefaultFormat();
    // Where the next copy goes: the scratch bitmap for a translucent border.
    stagekit::display::BitmapData* copyTarget();
    bool _rebuilding = false;
    // The graphic the last rebuild made: only that one is drawn into again.
    std::weak_ptr<graphics::OrbGraphic> _textGraphic;
};

}  // namespace orb::text
