/*
 * Turns a UTF-32 text with a style index per character into positioned lines of glyphs, and
 * answers geometry queries about the result. layout() runs the stages in order: start() resets the
 * per-character arrays and takes over the caller's styles, the line breaker marks break
 * opportunities, shape() gives each character an advance and collects its glyphs, breakIntoLines()
 * cuts paragraphs into lines and records each character's pen, placeGlyphs() files glyphs under
 * their lines, and stackLines() sets each line's y. align() is a separate pass that sets each
 * line's x and justification extra from the field width; charLeft, glyphX, charAtPoint and charBox
 * read those values, so it has to run before them. Glyph vectors of old lines are kept and reused
 * by later layouts.
 */
#include "stagekit/text/TextLayout.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "native/text/FontFace.h"
#include "native/text/LineBreaker.h"

namespace stagekit::text {

namespace LB = native::text::LineBreaker;

namespace {

// C0 controls, DEL and the C1 range, plus the line and paragraph separators; tab falls in C0, but
// both callers handle it before this test.
bool isControl(char32_t c) { return c < 0x20 || (c >= 0x7F && c < 0xA0) || c == 0x2028 || c == 0x2029; }

// The text as the shaper sees it, into `s`: tabs as spaces, control
// characters and line breaks as zero-width spaces (no glyph, no advance).
void shapingText(const std::u32string& text, std::u32string& s) {
    // Working on a copy leaves text_ intact, and since no character is added or removed, index i
    // of the shaped text is still character i, so shaper clusters index text_ directly.
    s = text;
    for (auto& c : s) {
        if (c == U'\t') {
            c = U' ';
        } else if (isControl(c)) {
            c = 0x200B;
        }
    }
}

// A tab advances four times what the shaper gave it, which is a space's advance because
// shapingText turns tabs into spaces.
constexpr double kTabSpaces = 4;

}  // namespace

double TextLayout::Style::ascent() const {
    // Without a face the metrics are fixed fractions of the em: at size 12, ascent 9.6 and descent
    // 2.4.
    if (!face) return size * 0.8;
    const auto& m = face->metrics();
    // Font units scale by size over unitsPerEm: an ascender of 800 in a 1000-unit em at size 12
    // gives 9.6.
    return size * m.ascender / m.unitsPerEm;
}

double TextLayout::Style::descent() const {
    if (!face) return size * 0.2;
    const auto& m = face->metrics();
    // The descender is negated, so one lying below the baseline (negative in font units) gives a
    // positive descent.
    return size * -m.descender / m.unitsPerEm;
}

bool TextLayout::Style::sameShaping(const Style& o) const {
    // Only these fields split a shaping run; styles that differ in anything else are shaped
    // together in one call.
    return face == o.face && size == o.size && kerning == o.kerning && letterSpacing == o.letterSpacing;
}

void TextLayout::layout(const std::u32string& text, const std::vector<std::uint32_t>& styleOf,
                        std::vector<Style>& styles, const Style& emptyStyle,
                        std::optional<double> wrapWidth) {
    // start() installs the text and styles every later stage indexes, and returns where emptyStyle
    // sits among them.
    const std::uint32_t emptyIndex = start(text, styleOf, styles, emptyStyle);
    // An empty text still gets one line, sized by emptyStyle, so line queries have a line to
    // report; the zero pushed to justifiable_ keeps that vector at one entry per line.
    if (text_.empty()) {
        Line& line = addLine();
        line.ascent = emptyStyle.ascent();
        line.descent = emptyStyle.descent();
        line.paragraphStyle = emptyIndex;
        justifiable_.push_back(0);
        return;
    }
    // The stages feed each other in this order: shape fills the advances, breakIntoLines reads
    // them and fills the pens, placeGlyphs needs both the lines and the pens, and stackLines needs
    // every line's metrics.
    LB::breaks(text_, lineBreaks_);
    for (auto b : lineBreaks_) breaks_.push_back(static_cast<std::uint8_t>(b));
    shape(glyphs_);
    breakIntoLines(wrapWidth);
    placeGlyphs(glyphs_);
    stackLines();
}

TextLayout::Line& TextLayout::addLine() {
    std::vector<Glyph> glyphs;
    // A new line takes a glyph vector left over from an earlier layout when one is available,
    // keeping its capacity instead of allocating again.
    if (!spareGlyphLists_.empty()) {
        glyphs = std::move(spareGlyphLists_.back());
        spareGlyphLists_.pop_back();
    }
    Line& line = lines_.emplace_back();
    line.glyphs = std::move(glyphs);
    return line;
}

std::uint32_t TextLayout::start(const std::u32string& text, const std::vector<std::uint32_t>& styleOf,
                                std::vector<Style>& styles, const Style& emptyStyle) {
    text_ = text;
    styleOf_ = styleOf;
    // A style list shorter than the text is padded with index 0.
    styleOf_.resize(text_.size(), 0);
    // The swap hands the caller back the previous style vector, emptied but with its capacity,
    // ready to be filled next time.
    styles_.swap(styles);
    styles.clear();
    // emptyStyle is appended last, and any character whose index lies outside the caller's styles
    // is pointed at it.
    styles_.push_back(emptyStyle);
    const auto emptyIndex = static_cast<std::uint32_t>(styles_.size() - 1);
    for (auto& s : styleOf_) {
        if (s >= styles_.size()) s = emptyIndex;
    }
    for (auto& line : lines_) {
        line.glyphs.clear();
        spareGlyphLists_.push_back(std::move(line.glyphs));
    }
    lines_.clear();
    breaks_.clear();
    justifiable_.clear();
    const std::size_t n = text_.size();
    advance_.assign(n, 0);
    penX_.assign(n, 0);
    spaces_.assign(n, 0);
    lineOf_.assign(n, 0);
    textWidth_ = 0;
    textHeight_ = 0;
    // Clearing this makes inkTop() measure afresh for the new text.
    inkTopKnown_ = false;
    return emptyIndex;
}

// Advances per character, shaped per run of one style with the whole text as
// context (kerning and joining see the neighbours). Glyphs of one character
// (a base and its marks) follow each other from its pen; their x is relative
// to it until placeGlyphs().
void TextLayout::shape(std::vector<Glyph>& glyphs) {
    const std::size_t n = text_.size();
    shapingText(text_, shaped_);
    const std::u32string& shaped = shaped_;
    glyphs.clear();
    for (std::size_t a = 0; a < n;) {
        // A run grows while each next character shapes like the run's first, so every stretch of
        // one face, size, kerning and spacing goes to the shaper in a single call.
        std::size_t b = a + 1;
        while (b < n && styles_[styleOf_[b]].sameShaping(styles_[styleOf_[a]])) ++b;
        const Style& st = styles_[styleOf_[a]];
        if (st.face) {
            auto& out = shapedGlyphs_;
            st.face->shape(shaped, a, b, st.size, st.kerning, out);
            std::uint32_t cluster = std::numeric_limits<std::uint32_t>::max();
            double within = 0;
            for (const auto& g : out) {
                if (g.cluster >= n) continue;
                // within is a glyph's x relative to its character's pen; glyphs of one cluster add
                // up their advances, so a second glyph after one advancing 6 sits at 6 plus its
                // own offset.
                if (g.cluster != cluster) {
                    cluster = g.cluster;
                    within = 0;
                }
                const double x = within + g.xOffset;
                within += g.xAdvance;
                // A character's advance is the sum of the advances of all its glyphs.
                advance_[g.cluster] += g.xAdvance;
                const char32_t c = text_[g.cluster];
                // Spaces, tabs, line breaks, controls and zero-width spaces keep their advance but
                // get no glyph to draw.
                if (isControl(c) || c == U' ' || c == 0x200B) continue;
                Glyph pg;
                pg.index = g.glyph;
                pg.x = x;
                pg.y = -g.yOffset;
                pg.style = styleOf_[g.cluster];
                pg.character = g.cluster;
                glyphs.push_back(pg);
            }
        }
        // A tab becomes four times its space advance, every other control takes no room, and
        // everything else, tab included, gains the style's letterSpacing; a run whose style has no
        // face gets no glyphs, so its characters advance by letterSpacing alone.
        for (std::size_t i = a; i < b; ++i) {
            const char32_t c = text_[i];
            if (c == U'\t') advance_[i] *= kTabSpaces;
            if (isControl(c) && c != U'\t') {
                advance_[i] = 0;
            } else {
                advance_[i] += st.letterSpacing;
            }
        }
        a = b;
    }
}

// Each paragraph (up to and with a hard line break) is laid out on its own;
// a text that ends with a line break has an empty last line.
void TextLayout::breakIntoLines(std::optional<double> wrapWidth) {
    const std::size_t n = text_.size();
    for (std::size_t p = 0; p < n;) {
        // A paragraph ends at a hard-break character that the breaker also marks Must; paraEnd
        // includes that character in the paragraph, while q, the content end, keeps it out of the
        // width.
        std::size_t q = p;
        while (q < n &&
               !(LB::isHardBreak(text_[q]) && breaks_[q] == static_cast<std::uint8_t>(LB::Break::Must)))
            ++q;
        const std::size_t paraEnd = q < n ? q + 1 : n;
        layoutParagraph(p, q, paraEnd, wrapWidth);
        p = paraEnd;
    }
    // The text is not empty here (layout() returned earlier for empty text), so n - 1 is valid; a
    // trailing break adds an empty line past the last character, with begin and end both n.
    if (LB::isHardBreak(text_[n - 1])) {
        Line& line = addLine();
        line.begin = line.end = n;
        const Style& st = styles_[styleOf_[n - 1]];
        line.ascent = st.ascent();
        line.descent = st.descent();
        line.paragraphStyle = styleOf_[n - 1];
        justifiable_.push_back(0);
    }
}

// Every character learns its line, and every glyph moves to its character's
// pen on that line.
void TextLayout::placeGlyphs(std::vector<Glyph>& glyphs) {
    const std::size_t n = text_.size();
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        for (std::size_t c = lines_[i].begin; c < lines_[i].end && c < n; ++c)
            lineOf_[c] = static_cast<std::uint32_t>(i);
    }
    for (auto& g : glyphs) {
        // Until now a glyph's x was relative to its character's pen; adding the pen makes it
        // relative to the line's start, before alignment.
        g.x += penX_[g.character];
        lines_[lineOf_[g.character]].glyphs.push_back(g);
    }
}

// Lines one under the other from the gutter down, each followed by its
// paragraph's leading; the text's size is the extent of the lines.
void TextLayout::stackLines() {
    // Example: two lines of height 14 with leading 2 start at GUTTER and GUTTER + 16, and
    // textHeight is 14 + 2 + 14 = 30, because the last line's leading is not counted.
    double y = GUTTER;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        Line& line = lines_[i];
        line.y = y;
        line.leading = styles_[line.paragraphStyle].leading;
        y += line.height() + line.leading;
        textHeight_ += line.height() + (i + 1 < lines_.size() ? line.leading : 0);
        const Style& ps = styles_[line.paragraphStyle];
        // textWidth is the widest line plus its paragraph's margins and indents, that is, the room
        // the text needs apart from the gutters.
        const double extent = line.width + ps.leftMargin + ps.rightMargin + ps.blockIndent +
                              (line.firstOfParagraph ? ps.indent : 0);
        textWidth_ = std::max(textWidth_, extent);
    }
}

void TextLayout::layoutParagraph(std::size_t p, std::size_t contentEnd, std::size_t paraEnd,
                                 std::optional<double> wrapWidth) {
    const std::uint32_t paraStyle = styleOf_[p];
    const Style& ps = styles_[paraStyle];
    // Without a wrap width the available width is infinite, so nothing breaks; with one, the
    // gutters, margins and block indent are taken off, and the indent as well on a paragraph's
    // first line.
    auto available = [&](bool first) {
        if (!wrapWidth) return std::numeric_limits<double>::infinity();
        return *wrapWidth - 2 * GUTTER - ps.leftMargin - ps.rightMargin - ps.blockIndent -
               (first ? ps.indent : 0);
    };

    std::size_t lineStart = p;
    bool first = true;
    double w = 0;
    std::size_t lastBreak = std::string::npos;
    for (std::size_t i = p; i < contentEnd;) {
        const double a = advance_[i];
        // A line breaks only before a non-space character that would overflow it, so trailing
        // spaces can run past the edge and hang, and a line's first character stays even when it
        // overflows on its own. The 1e-9 keeps a line that fits exactly, give or take rounding,
        // whole.
        if (wrapWidth && i > lineStart && !LB::isSpace(text_[i]) && w + a > available(first) + 1e-9) {
            std::size_t breakAt;
            // Example: at width 50 with every advance 10, "ab cde" overflows at e (50 + 10); if
            // the breaker allows a break at the space (index 2), the line is "ab " and the next
            // line starts at c, measured again from zero.
            if (lastBreak != std::string::npos && lastBreak >= lineStart && lastBreak < i) {
                breakAt = lastBreak + 1;
            } else {
                // No break opportunity: split the word, never before a mark.
                breakAt = i;
                while (breakAt > lineStart + 1 && LB::isMark(text_[breakAt])) --breakAt;
            }
            emitLine(lineStart, breakAt, breakAt, true, first, paraStyle);
            lineStart = breakAt;
            first = false;
            i = breakAt;
            w = 0;
            lastBreak = std::string::npos;
            continue;
        }
        w += a;
        // An Allow at i is taken as a break after character i, which is why breakAt is lastBreak +
        // 1.
        if (breaks_[i] == static_cast<std::uint8_t>(LB::Break::Allow)) lastBreak = i;
        ++i;
    }
    // The paragraph's last line is hard and includes the break character, though contentEnd keeps
    // that character out of the pens and the width.
    emitLine(lineStart, paraEnd, contentEnd, false, first, paraStyle);
}

void TextLayout::emitLine(std::size_t begin, std::size_t end, std::size_t contentEnd, bool soft, bool first,
                          std::uint32_t paraStyle) {
    Line& line = addLine();
    line.begin = begin;
    line.end = end;
    line.firstOfParagraph = first;
    line.endsParagraph = !soft;
    line.paragraphStyle = paraStyle;
    // stop is where content ends: the hard-break character closing a paragraph is on the line but
    // adds no advance.
    const std::size_t stop = std::min(end, contentEnd);
    // Spaces at the end of a wrapped line hang: they do not count.
    std::size_t visibleEnd = stop;
    if (soft) {
        while (visibleEnd > begin && LB::isSpace(text_[visibleEnd - 1])) --visibleEnd;
    }
    double pen = 0;
    std::uint32_t spaces = 0;
    // penX_ is each character's pen from the line's start, and spaces_ is the count of visible
    // spaces before it, which justification multiplies by spaceExtra; a hanging space gets a pen
    // but is not counted.
    for (std::size_t c = begin; c < end; ++c) {
        penX_[c] = pen;
        spaces_[c] = spaces;
        if (c < stop) pen += advance_[c];
        if (c < visibleEnd && text_[c] == U' ') ++spaces;
    }
    double width = 0;
    for (std::size_t c = begin; c < visibleEnd; ++c) width += advance_[c];
    line.width = width;
    double asc = 0, desc = 0;
    // Ascent and descent are the largest over every character on the line, the hard break
    // included, so the tallest style sets the line's height.
    for (std::size_t c = begin; c < end; ++c) {
        const Style& st = styles_[styleOf_[c]];
        asc = std::max(asc, st.ascent());
        desc = std::max(desc, st.descent());
    }
    line.ascent = asc;
    line.descent = desc;
    // The spaces counted for justification: those between visible words.
    // A trailing space of the last visible word is not one of them.
    if (spaces > 0 && visibleEnd > begin && text_[visibleEnd - 1] == U' ') --spaces;
    line.spaceExtra = 0;
    justifiable_.push_back(spaces);
}

void TextLayout::align(double fieldWidth) {
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        Line& line = lines_[i];
        const Style& ps = styles_[line.paragraphStyle];
        const double indent = line.firstOfParagraph ? ps.indent : 0;
        const double left = GUTTER + ps.leftMargin + ps.blockIndent + indent;
        const double avail =
            fieldWidth - 2 * GUTTER - ps.leftMargin - ps.rightMargin - ps.blockIndent - indent;
        const double slack = avail - line.width;
        double offset = 0;
        line.spaceExtra = 0;
        switch (ps.align) {
            case TextFormatAlign::CENTER:
                offset = std::max(0.0, slack / 2);
                break;
            case TextFormatAlign::RIGHT:
            case TextFormatAlign::END:
                offset = std::max(0.0, slack);
                break;
            case TextFormatAlign::JUSTIFY: {
                const std::uint32_t n = i < justifiable_.size() ? justifiable_[i] : 0;
                // JUSTIFY spreads the slack over the line's counted spaces (36 over 3 gives 12
                // each), but not on a paragraph's last line, which keeps no offset, as do LEFT,
                // START and any other value.
                if (!line.endsParagraph && n > 0 && slack > 0) line.spaceExtra = slack / n;
                break;
            }
            default:
                break;
        }
        line.x = left + offset;
    }
}

std::optional<double> TextLayout::inkTop() const {
    // The result is cached until the next start(); the smallest y wins because y grows downward.
    if (inkTopKnown_) return inkTop_;
    std::optional<double> top;
    for (const Line& line : lines_) {
        const double baseline = line.drawnBaseline();
        for (const Glyph& g : line.glyphs) {
            const Style& st = styles_[g.style];
            if (!st.face) continue;
            const std::optional<int> rise = st.face->glyphTop(g.index);
            if (!rise) continue;
            // A glyph top rising 900 units of a 1000-unit em at size 12 lies 10.8 above its
            // baseline.
            double y = baseline + g.y - st.size * *rise / st.face->metrics().unitsPerEm;
            // Synthetic bold strokes the outline half its line width wider.
            if (st.syntheticBold) y -= st.size / 36.0;
            if (!top || y < *top) top = y;
        }
    }
    inkTopKnown_ = true;
    inkTop_ = top;
    return top;
}

std::size_t TextLayout::lineOfChar(std::size_t index) const {
    if (index < lineOf_.size()) return lineOf_[index];
    // An index past the text, such as a caret after the last character, falls on the last line;
    // with no lines it falls on 0.
    return lines_.empty() ? 0 : lines_.size() - 1;
}

int TextLayout::lineAtY(double y) const {
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const Line& l = lines_[i];
        // Each line owns the band down to the next line's top, its leading included; the last
        // line's band ends at its own bottom, and points above the first line or below the last
        // give -1.
        const double bottom = l.y + l.height() + (i + 1 < lines_.size() ? l.leading : 0);
        if (y >= l.y && y < bottom) return static_cast<int>(i);
    }
    return -1;
}

double TextLayout::charLeft(std::size_t index) const {
    if (index >= text_.size() || lines_.empty()) return GUTTER;
    const Line& l = lines_[lineOf_[index]];
    // The pen plus one spaceExtra for each justified space before the character, so in justified
    // text each word shifts right by the gaps before it.
    return l.x + penX_[index] + spaces_[index] * l.spaceExtra;
}

double TextLayout::glyphX(const Line& line, const Glyph& g) const {
    return line.x + g.x + spaces_[g.character] * line.spaceExtra;
}

int TextLayout::charAtPoint(double x, double y) const {
    const int li = lineAtY(y);
    if (li < 0) return -1;
    const Line& l = lines_[static_cast<std::size_t>(li)];
    for (std::size_t c = l.begin; c < l.end && c < text_.size(); ++c) {
        // Hard breaks have no area to hit; a space in a justified line is widened by spaceExtra,
        // so the gaps between words hit the space.
        if (LB::isHardBreak(text_[c])) continue;
        const double left = charLeft(c);
        double w = advance_[c];
        if (text_[c] == U' ') w += l.spaceExtra;
        if (x >= left && x < left + w) return static_cast<int>(c);
    }
    return -1;
}

std::optional<TextLayout::Box> TextLayout::charBox(std::size_t index) const {
    // A hard break has no box; any other character's box spans the full height of its line, not
    // just its glyph.
    if (index >= text_.size() || LB::isHardBreak(text_[index])) return std::nullopt;
    const Line& l = lines_[lineOf_[index]];
    Box b;
    b.x = charLeft(index);
    b.y = l.y;
    b.width = advance_[index] + (text_[index] == U' ' ? l.spaceExtra : 0);
    b.height = l.height();
    return b;
}

}  // namespace stagekit::text
