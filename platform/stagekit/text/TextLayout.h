#pragma once
// The layout of a text field's text: shaping (HarfBuzz), line breaking
// (Unicode rules through libunibreak), line metrics and alignment. A pure
// model: characters with fully resolved styles in, lines and positioned
// glyphs out. Coordinates are the field's own, with the 2-pixel gutter on
// each side: the first line's top is at y = 2 and unaligned text starts at
// x = 2.
//
// Metrics: a line is as high as the largest ascent plus the largest descent
// of its characters' fonts at their sizes; lines are `leading` apart (the
// paragraph's leading); textHeight adds the lines' heights and the leading
// between them. textWidth is the widest line (margins and indents included,
// white space that hangs at a wrapped line's end excluded).
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "stagekit/text/TextFormatAlign.h"

#include "native/text/FontFace.h"
#include "native/text/LineBreaker.h"

namespace stagekit::text {

class TextLayout {
public:
    static constexpr double GUTTER = 2;

    // One resolved character style (no attribute left unset).
    struct Style {
        std::shared_ptr<native::text::FontFace> face;  // null: nothing is drawn
        double size = 12;
        int color = 0;
        bool underline = false;
        bool kerning = true;
        bool syntheticBold = false;    // drawn thicker: the face has no bold of its own
        bool syntheticItalic = false;  // drawn slanted
        double letterSpacing = 0;
        // Paragraph attributes, taken from a paragraph's first character.
        int align = TextFormatAlign::LEFT;
        double leftMargin = 0, rightMargin = 0, indent = 0, blockIndent = 0, leading = 0;

        double ascent() const;
        double descent() const;
        bool sameShaping(const Style& o) const;
    };

    struct Glyph {
        std::uint32_t index = 0;      // glyph index in the style's face
        double x = 0;                 // pen x from the line's left edge, before justification
        double y = 0;                 // offset from the baseline, y down
        std::uint32_t style = 0;      // index into the styles
        std::uint32_t character = 0;  // index of the character it stands for
    };

    struct Line {
        std::size_t begin = 0, end = 0;  // characters [begin, end), its line break included
        double x = GUTTER;               // left edge of the content, alignment applied
        double y = GUTTER;               // top of the line
        double width = 0;                // content width
        double ascent = 0, descent = 0, leading = 0;
        double spaceExtra = 0;  // added after each space by justification
        bool firstOfParagraph = true;
        bool endsParagraph = true;  // false for a line that was wrapped
        std::uint32_t paragraphStyle = 0;
        std::vector<Glyph> glyphs;

        double height() const { return ascent + descent; }
        double baseline() const { return y + ascent; }
        // The baseline as drawn: on a whole pixel, so that text stays crisp.
        double drawnBaseline() const { return std::floor(baseline() + 0.5); }
    };

    struct Box {
        double x = 0, y = 0, width = 0, height = 0;
    };

    // Lays out `text`; styleOf gives each character's style (same length as
    // the text), emptyStyle the metrics of a line without characters. With
    // wrapWidth (the field's width), lines wrap at break opportunities inside
    // wrapWidth - 4 - margins; a word longer than a line breaks inside.
    // The styles are taken over: `styles` comes back holding the room of the
    // last layout's styles, for the caller to fill again. Laid out again, a
    // text keeps the room of its lines, glyphs and per-character tables.
    void layout(const std::u32string& text, const std::vector<std::uint32_t>& styleOf,
                std::vector<Style>& styles, const Style& emptyStyle, std::optional<double> wrapWidth);
    // Aligns every line within a field of that width.
    void align(double fieldWidth);

    const std::vector<Line>& lines() const { return lines_; }
    const std::vector<Style>& styles() const { return styles_; }
    const std::u32string& text() const { return text_; }
    double textWidth() const { return textWidth_; }
    double textHeight() const { return textHeight_; }
    // The highest point of the glyphs' ink as drawn (on the drawn baselines),
    // in field coordinates; nothing when no glyph has ink. The line metrics
    // come from the faces' ascenders, and some glyphs rise above them (the
    // accents of capitals): their ink may reach into the top gutter and
    // above the field's box.
    std::optional<double> inkTop() const;

    // The line holding a character (the last line for the text's length).
    std::size_t lineOfChar(std::size_t index) const;
    // The line at a y in field coordinates, or -1 outside every line.
    int lineAtY(double y) const;
    // The character under a point in field coordinates, or -1.
    int charAtPoint(double x, double y) const;
    // The box of a character in field coordinates; nothing for an index out
    // of range or a line break.
    std::optional<Box> charBox(std::size_t index) const;
    // Left x of a character in field coordinates (justification included).
    double charLeft(std::size_t index) const;
    double charAdvance(std::size_t index) const { return index < advance_.size() ? advance_[index] : 0; }
    // A glyph's pen x in field coordinates (alignment and justification applied).
    double glyphX(const Line& line, const Glyph& g) const;

private:
    // The steps of layout(), in order. start() takes the text and its styles
    // and clears the last layout; it gives the index of the empty style.
    std::uint32_t start(const std::u32string& text, const std::vector<std::uint32_t>& styleOf,
                        std::vector<Style>& styles, const Style& emptyStyle);
    void shape(std::vector<Glyph>& glyphs);
    void breakIntoLines(std::optional<double> wrapWidth);
    void placeGlyphs(std::vector<Glyph>& glyphs);
    void stackLines();
    void layoutParagraph(std::size_t p, std::size_t contentEnd, std::size_t paraEnd,
                         std::optional<double> wrapWidth);
    void emitLine(std::size_t begin, std::size_t end, std::size_t contentEnd, bool soft, bool first,
                  std::uint32_t paraStyle);
    // A new last line, its glyph list taken from the room of an earlier one.
    Line& addLine();

    std::u32string text_;
    std::vector<std::uint32_t> styleOf_;
    std::vector<Style> styles_;
    std::vector<Line> lines_;
    std::vector<double> advance_;             // per character
    std::vector<double> penX_;                // per character, from its line's left edge
    std::vector<std::uint32_t> spaces_;       // per character: justifiable spaces before it on its line
    std::vector<std::uint32_t> lineOf_;       // per character
    std::vector<std::uint8_t> breaks_;        // per character: LineBreaker::Break
    std::vector<std::uint32_t> justifiable_;  // per line: spaces that justification widens
    // Room kept between layouts: emptied glyph lists of earlier lines, the
    // text as the shaper sees it, the glyphs before they go to their lines,
    // and the shaper's and line breaker's output.
    std::vector<std::vector<Glyph>> spareGlyphLists_;
    std::u32string shaped_;
    std::vector<Glyph> glyphs_;
    std::vector<native::text::ShapedGlyph> shapedGlyphs_;
    std::vector<native::text::LineBreaker::Break> lineBreaks_;
    double textWidth_ = 0;
    double textHeight_ = 0;
    // inkTop's answer, worked out on the first question after a layout.
    mutable bool inkTopKnown_ = false;
    mutable std::optional<double> inkTop_;
};

}  // namespace stagekit::text
