#pragma once
// A text field: a display object showing text with per-character formats,
// laid out in a box with a 2-pixel gutter on each side, measured (textWidth,
// textHeight, line metrics), hit-tested, and drawn with a painter (by both the
// software renderer and BitmapData.draw, through drawContent).
//
// Indices (ranges, caret, selection, lengths) count code points of the
// UTF-8 text. A new field is 100 x 100, not auto-sized, not wrapped, and its
// default format is "_serif" at 12 pixels in black, aligned left.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "stagekit/display/InteractiveObject.h"
#include "stagekit/geom/ColorTransform.h"
#include "stagekit/geom/Rectangle.h"
#include "stagekit/text/TextFieldAutoSize.h"
#include "stagekit/text/TextFormat.h"
#include "stagekit/text/TextLayout.h"
#include "stagekit/text/TextLineMetrics.h"

namespace stagekit::text {

class TextField : public display::InteractiveObject {
public:
    TextField();
    static std::shared_ptr<TextField> create();
    void construct();

    // --- text ---
    std::string get_text() const;
    // True when the field holds exactly this UTF-8 text (compared as decoded,
    // without copying).
    bool hasText(std::string_view text) const;
    // Replaces the text; all of it takes the default format.
    std::string set_text(const std::string& text);
    int get_length() const { return static_cast<int>(text_.size()); }
    // Adds text at the end, in the format of the last character.
    void appendText(const std::string& text);
    // Replaces [begin, end) (clamped), the new text in the format of the
    // first replaced character (or of the one before, or the default).
    void replaceText(int beginIndex, int endIndex, const std::string& text);

    // --- formats ---
    // A copy of the default format (every attribute set).
    std::shared_ptr<TextFormat> get_defaultTextFormat() const;
    // The set attributes of `format` replace those of the default format;
    // text already in the field keeps its formats.
    std::shared_ptr<TextFormat> set_defaultTextFormat(const std::shared_ptr<TextFormat>& format);
    // Applies the attributes that `format` sets: to the whole text without
    // indices, to the one character at beginIndex without endIndex, else to
    // [beginIndex, endIndex). Indices are clamped; an empty text is left alone.
    void setTextFormat(const std::shared_ptr<TextFormat>& format, int beginIndex = -1, int endIndex = -1);
    // The attributes shared by the whole range (those that differ are unset).
    std::shared_ptr<TextFormat> getTextFormat(int beginIndex = -1, int endIndex = -1) const;
    // The default format's colour; setting it colours the whole text.
    int get_textColor() const;
    int set_textColor(int color);

    // --- box ---
    // The field's box in its own coordinates (scale not applied). Setting
    // them resizes the box; the text is not scaled. An auto-sized field
    // centred or aligned right moves (x) as it resizes.
    double get_width() const;
    double set_width(double v);
    double get_height() const;
    double set_height(double v);
    int get_autoSize() const { return autoSize_; }
    int set_autoSize(int v);
    bool get_wordWrap() const { return wordWrap_; }
    bool set_wordWrap(bool v);
    bool get_multiline() const { return multiline_; }
    bool set_multiline(bool v);
    // True: fonts are looked up among registered fonts first. Either way an
    // unknown name falls back to an installed face, so text always shows.
    bool get_embedFonts() const { return embedFonts_; }
    bool set_embedFonts(bool v);
    bool get_selectable() const { return selectable_; }
    bool set_selectable(bool v);
    double get_sharpness() const { return sharpness_; }
    double set_sharpness(double v);
    bool get_background() const { return background_; }
    bool set_background(bool v);
    int get_backgroundColor() const { return backgroundColor_; }
    int set_backgroundColor(int v);
    bool get_border() const { return border_; }
    bool set_border(bool v);
    int get_borderColor() const { return borderColor_; }
    int set_borderColor(int v);
    int get_maxChars() const { return maxChars_; }
    int set_maxChars(int v);

    // --- measures ---
    double get_textWidth();
    double get_textHeight();
    int get_numLines();
    // Line measures; throws runtime::Exception for an index out of range.
    TextLineMetrics getLineMetrics(int lineIndex);
    int getLineIndexOfChar(int charIndex);
    // -1 when the point (in the field's coordinates) is on no line / char.
    int getLineIndexAtPoint(double x, double y);
    int getCharIndexAtPoint(double x, double y);
    int getLineOffset(int lineIndex);
    int getLineLength(int lineIndex);
    std::string getLineText(int lineIndex);
    // A character's box in the field's coordinates; nothing for an index out
    // of range or a line break.
    std::optional<geom::Rectangle> getCharBoundaries(int charIndex);
    // The highest point of the glyphs' ink as drawn, in the field's
    // coordinates; nothing when the text has no ink. Below the top gutter
    // for most text, above it (at or above 0) where glyphs rise over their
    // font's ascender, as the accents of capitals do in some fonts. The
    // field draws that ink above its box too, so a field drawn into a bitmap
    // lower down shows it whole.
    std::optional<double> inkTop();

    // --- selection ---
    int get_caretIndex() const { return selectionEnd_; }
    int get_selectionBeginIndex() const { return selectionBegin_; }
    int get_selectionEndIndex() const { return selectionEnd_; }
    void setSelection(int beginIndex, int endIndex);

    // --- drawing ---
    // The current layout (made when something changed).
    const TextLayout& layout();
    // Draws background, border and text in the field's own coordinates (the
    // box from (0, 0) to (width, height), content clipped to it, except for
    // glyph ink rising above its top: see inkTop) with a painter, under its
    // current transformation, with an extra alpha.
    void drawTo(display::Painter& painter, double alpha = 1);
    // The same with every colour through a colour transform.
    void drawTo(display::Painter& painter, const geom::ColorTransform& ct);
    // The same into premultiplied ARGB32 pixels (`stride` bytes a row), the
    // field's coordinates mapped to pixels by (a, b, c, d, tx, ty):
    // px = a x + c y + tx, py = b x + d y + ty.
    void drawToPixels(std::uint32_t* pixels, int width, int height, int stride, double a, double b, double c,
                      double d, double tx, double ty, double alpha = 1);
    // Grows whenever what drawTo would draw changes.
    std::uint64_t get_revision() const { return contentVersion(); }

    // Display object hooks: the box is the content.
    bool getContentBounds(geom::Rectangle& out) const override;
    // The box, reaching up to the ink of glyphs that rise above it.
    bool getPaintBounds(geom::Rectangle& out) const override;
    bool hitTestContent(double localX, double localY) const override;
    void drawContent(display::Painter& painter, const geom::ColorTransform& ct) override;
    std::uint64_t contentVersion() const override;

private:
    std::uint32_t formatIndex(const TextFormat& f);
    void changed(bool relayout = true);
    void redraw() { ++revision_; }
    void clampSelection();
    void ensureLayout();
    void ensureLayout() const { const_cast<TextField*>(this)->ensureLayout(); }
    TextLayout::Style resolve(const TextFormat& f) const;
    void insertText(std::size_t at, std::size_t removeEnd, const std::u32string& s, std::uint32_t fmt);

    std::u32string text_;
    std::vector<std::uint32_t> formatOf_;
    std::vector<TextFormat> formats_;  // distinct complete formats used by the text
    TextFormat defaultFormat_;
    double width_ = 100, height_ = 100;
    int autoSize_ = TextFieldAutoSize::NONE;
    bool wordWrap_ = false, multiline_ = false, embedFonts_ = false, selectable_ = true;
    double sharpness_ = 0;
    bool background_ = false, border_ = false;
    int backgroundColor_ = 0xFFFFFF, borderColor_ = 0;
    int maxChars_ = 0;
    int selectionBegin_ = 0, selectionEnd_ = 0;

    TextLayout layout_;
    // Room kept between layouts: the styles handed to the layout, and a
    // format being merged.
    std::vector<TextLayout::Style> styles_;
    TextFormat merged_;
    // Times the format table was compacted (its indices renumbered).
    std::uint64_t compactions_ = 0;
    bool dirty_ = true;
    unsigned fontGeneration_ = 0;
    std::uint64_t revision_ = 1;
};

}  // namespace stagekit::text
