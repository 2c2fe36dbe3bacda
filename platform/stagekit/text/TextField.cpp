/*
 * Implements a text field display object that stores its text as UTF-32 code points, alongside a
 * per-character index into a small table of distinct TextFormats. Edits, format changes and box
 * setters go through changed(), which marks layout dirty and raises the revision; ensureLayout
 * runs lazily from every getter and from drawing, turning each format into a layout style with a
 * chosen face, laying out the text, applying auto-size and alignment. A change of the font
 * registry's generation also forces a new layout. Drawing goes through a Painter: background,
 * clipped glyph runs grouped by style, underlines, then border, each colour passed through the
 * colour transform.
 */
#include "stagekit/text/TextField.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <string_view>
#include <utility>

#include "native/text/FontConfig.h"
#include "native/text/FontFace.h"
#include "native/text/GlyphPainter.h"
#include "native/text/LineBreaker.h"
#include "runtime/Exception.h"
#include "runtime/Registration.h"
#include "runtime/Type.h"
#include "runtime/Utf8.h"
#include "stagekit/display/Painter.h"
#include "stagekit/text/Font.h"
#include "stagekit/text/TextFormatAlign.h"

namespace stagekit::text {

namespace {

// What a field's text looks like when nothing else is said.
TextFormat builtinDefault() {
    // The fields set below follow the constructor's, so the default format carries explicit values
    // for them rather than leaving them unset.
    TextFormat f(std::string("_serif"), 12.0, 0, false, false, false, std::string(), std::string(),
                 TextFormatAlign::LEFT, 0.0, 0.0, 0.0, 0.0);
    f.blockIndent = 0.0;
    f.letterSpacing = 0.0;
    f.kerning = true;
    f.tabStops = std::vector<int>{};
    return f;
}

RUNTIME_REGISTRATION(stagekit_text_TextField) {
    runtime::Type::define<TextField>("stagekit.text.TextField")
        .super<display::DisplayObject>()
        .factory([] { return TextField::create(); })
        .property("text", &TextField::get_text, &TextField::set_text)
        .property("width", &TextField::get_width, &TextField::set_width)
        .property("height", &TextField::get_height, &TextField::set_height)
        .property("textWidth", &TextField::get_textWidth)
        .property("textHeight", &TextField::get_textHeight);
}

// Decodes into `out`, which keeps its room.
void decodeInto(std::string_view s, std::u32string& out) {
    // clear() keeps the string's capacity, so set_text decoding into text_ reuses its storage.
    out.clear();
    // Utf8::next reads one code point and moves pos past its bytes.
    for (std::size_t pos = 0; pos < s.size();) out.push_back(runtime::Utf8::next(s, pos));
}

std::u32string toU32(const std::string& s) {
    std::u32string out;
    decodeInto(s, out);
    return out;
}

std::string toUtf8(std::u32string_view s) {
    std::string out;
    // At least one byte per code point, so this is a lower bound on the size.
    out.reserve(s.size());
    for (const char32_t cp : s) out += runtime::Utf8::encode(cp);
    return out;
}

// Installed faces by file and index, found without copying the path.
struct FileKeyLess {
    using is_transparent = void;
    // Transparent, so find() can take a pair whose path is a string_view and no std::string is
    // built for a lookup.
    template <class A, class B>
    bool operator()(const A& a, const B& b) const {
        return std::pair(std::string_view(a.first), a.second) <
               std::pair(std::string_view(b.first), b.second);
    }
};

std::shared_ptr<native::text::FontFace> deviceFace(const native::text::FontConfig::FontFile& file) {
    // Installed faces are read once and kept for the process.
    static auto* cache =
        new std::map<std::pair<std::string, int>, std::shared_ptr<native::text::FontFace>, FileKeyLess>();
    // On a hit the path is never copied; only a miss stores a copy of it in the key.
    auto it = cache->find(std::pair(std::string_view(file.path), file.index));
    if (it != cache->end()) return it->second;
    auto face = native::text::FontFace::fromFile(file.path, file.index);
    cache->emplace(std::pair(file.path, file.index), face);
    return face;
}

struct FaceChoice {
    std::shared_ptr<native::text::FontFace> face;
    bool syntheticBold = false;
    bool syntheticItalic = false;
};

// Synthetic flags are set only when the style is asked for and the face lacks it: bold asked of an
// already bold face gives syntheticBold false. A null face leaves both flags false.
FaceChoice withStyle(std::shared_ptr<native::text::FontFace> face, bool bold, bool italic) {
    FaceChoice c;
    c.syntheticBold = bold && face && !face->isBold();
    c.syntheticItalic = italic && face && !face->isItalic();
    c.face = std::move(face);
    return c;
}

bool sameName(const std::string& a, const std::string& b) {
    // Case-insensitive byte comparison with the four-iterator std::equal, so names of different
    // lengths never match.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

// With embedded fonts: a registered font by name first (another registered
// face of its family when bold or italic is asked for and exists), then an
// installed face. Without: an installed face of that family first, then a
// registered font. Then whatever fontconfig chooses for the name (it always
// finds a face when any font is installed), then the first registered font:
// text is never left without a face while any face exists.
FaceChoice chooseFace(const std::string& name, bool bold, bool italic, bool embedFonts) {
    auto registered = [&]() -> FaceChoice {
        auto font = Font::findRegistered(name);
        if (!font || !font->face()) return {};
        auto face = font->face();
        // The registered face's style differs from the one asked for: take a registered face of
        // the same family with exactly that style if one exists, else keep this face and let
        // withStyle mark the missing style as synthetic.
        if (bold != face->isBold() || italic != face->isItalic()) {
            for (const auto& f : Font::enumerateFonts(false)) {
                const auto& ff = f->face();
                if (ff && ff->familyName() == face->familyName() && ff->isBold() == bold &&
                    ff->isItalic() == italic) {
                    face = ff;
                    break;
                }
            }
        }
        return withStyle(face, bold, italic);
    };
    auto device = [&](bool exactFamily) -> FaceChoice {
        auto file = native::text::FontConfig::match(name, bold, italic);
        if (!file) return {};
        // An exact match rejects a fontconfig substitute from another family, except for names
        // starting with "_" (such as "_serif"), which accept whatever family fontconfig returns.
        if (exactFamily && !name.starts_with("_") && !sameName(file->family, name)) return {};
        return withStyle(deviceFace(*file), bold, italic);
    };
    FaceChoice c = embedFonts ? registered() : device(true);
    if (!c.face) c = embedFonts ? device(true) : registered();
    // Last attempt through fontconfig: any face it returns for the name, whatever its family.
    if (!c.face) c = device(false);
    if (!c.face) {
        // Still nothing: the first registered font that has a face, in registration order.
        for (const auto& f : Font::enumerateFonts(false)) {
            if (f->face()) return withStyle(f->face(), bold, italic);
        }
    }
    return c;
}

}  // namespace

TextField::TextField() : defaultFormat_(builtinDefault()) {}

std::shared_ptr<TextField> TextField::create() {
    auto t = std::make_shared<TextField>();
    t->construct();
    return t;
}

void TextField::construct() {}

// relayout false only raises the revision, so the field is repainted but keeps its lines.
void TextField::changed(bool relayout) {
    if (relayout) dirty_ = true;
    ++revision_;
}

std::uint32_t TextField::formatIndex(const TextFormat& f) {
    // Equal formats share one entry, so every character holds the index of the first equal format
    // in the table.
    for (std::size_t i = 0; i < formats_.size(); ++i) {
        if (formats_[i] == f) return static_cast<std::uint32_t>(i);
    }
    // Keep the table small: drop formats no character uses any more.
    if (formats_.size() >= 64) {
        std::vector<TextFormat> kept;
        std::vector<std::uint32_t> remap(formats_.size(), 0);
        std::vector<bool> used(formats_.size(), false);
        for (auto i : formatOf_) used[i] = true;
        for (std::size_t i = 0; i < formats_.size(); ++i) {
            if (used[i]) {
                remap[i] = static_cast<std::uint32_t>(kept.size());
                kept.push_back(formats_[i]);
            }
        }
        for (auto& i : formatOf_) i = remap[i];
        formats_ = std::move(kept);
        ++compactions_;
    }
    formats_.push_back(f);
    return static_cast<std::uint32_t>(formats_.size() - 1);
}

// --- text ---

std::string TextField::get_text() const { return toUtf8(text_); }

bool TextField::hasText(std::string_view text) const {
    // Compares UTF-8 text with the stored code points without decoding into a new string: "ab"
    // against stored "abc" ends the loop with i at 2, not 3, and gives false.
    std::size_t pos = 0, i = 0;
    for (; pos < text.size(); ++i) {
        if (i >= text_.size() || runtime::Utf8::next(text, pos) != text_[i]) return false;
    }
    return i == text_.size();
}

std::string TextField::set_text(const std::string& text) {
    decodeInto(text, text_);
    // While the table is small, the old text's formats stay in it: a text
    // set again and again in the same few formats finds them there.
    if (formats_.size() > 8) formats_.clear();
    const std::uint32_t f = formatIndex(defaultFormat_);
    formatOf_.assign(text_.size(), f);
    clampSelection();
    changed();
    // Returns the argument as given, not a re-encoding of the decoded text.
    return text;
}

// Expects at <= removeEnd <= text size; text and format indices are replaced in step, so formatOf_
// keeps exactly one entry per character.
void TextField::insertText(std::size_t at, std::size_t removeEnd, const std::u32string& s,
                           std::uint32_t fmt) {
    text_.replace(at, removeEnd - at, s);
    formatOf_.erase(formatOf_.begin() + static_cast<std::ptrdiff_t>(at),
                    formatOf_.begin() + static_cast<std::ptrdiff_t>(removeEnd));
    formatOf_.insert(formatOf_.begin() + static_cast<std::ptrdiff_t>(at), s.size(), fmt);
    clampSelection();
    changed();
}

void TextField::appendText(const std::string& text) {
    // Appended text continues the last character's format; an empty field uses the default format.
    const std::uint32_t f = text_.empty() ? formatIndex(defaultFormat_) : formatOf_.back();
    insertText(text_.size(), text_.size(), toU32(text), f);
}

void TextField::replaceText(int beginIndex, int endIndex, const std::string& text) {
    const int n = get_length();
    // Indices are clamped and the end is never before the beginning: (-3, 100) on 10 characters
    // gives 0..10, and (5, 2) becomes an insertion at 5.
    const auto b = static_cast<std::size_t>(std::clamp(beginIndex, 0, n));
    const auto e = static_cast<std::size_t>(std::clamp(endIndex, static_cast<int>(b), n));
    std::uint32_t f;
    // The new text takes the format of the first replaced character, else of the character before
    // it, else the default format.
    if (b < text_.size()) {
        f = formatOf_[b];
    } else if (b > 0) {
        f = formatOf_[b - 1];
    } else {
        f = formatIndex(defaultFormat_);
    }
    insertText(b, e, toU32(text), f);
}

// --- formats ---

std::shared_ptr<TextFormat> TextField::get_defaultTextFormat() const { return defaultFormat_.clone(); }

std::shared_ptr<TextFormat> TextField::set_defaultTextFormat(const std::shared_ptr<TextFormat>& format) {
    if (format) {
        // Merged into the default only: existing characters keep their formats, and only an empty
        // field, whose line height follows the default, needs a new layout.
        defaultFormat_.merge(*format);
        if (text_.empty()) changed();  // the empty line's height follows the default format
    }
    return format;
}

void TextField::setTextFormat(const std::shared_ptr<TextFormat>& format, int beginIndex, int endIndex) {
    if (!format || text_.empty()) return;
    const int n = get_length();
    int b = beginIndex, e = endIndex;
    // Both indices negative covers the whole text, a negative begin starts at 0, and a negative
    // end takes the single character at begin: on 5 characters (2, -1) becomes 2..3, and (7, 9)
    // becomes 5..5 and changes nothing.
    if (b < 0 && e < 0) {
        b = 0;
        e = n;
    } else if (b < 0) {
        b = 0;
    } else if (e < 0) {
        e = b + 1;
    }
    b = std::min(b, n);
    e = std::clamp(e, b, n);
    if (b >= e) return;
    // Characters in a row that share a format share the merged one too.
    std::uint32_t from = 0, to = 0;
    bool known = false;
    for (int i = b; i < e; ++i) {
        std::uint32_t& index = formatOf_[static_cast<std::size_t>(i)];
        if (!known || index != from) {
            from = index;
            merged_ = formats_[from];
            merged_.merge(*format);
            const std::uint64_t compactionsBefore = compactions_;
            to = formatIndex(merged_);
            // A compaction renumbered the indices still to come.
            known = compactions_ == compactionsBefore;
        }
        index = to;
    }
    changed();
}

std::shared_ptr<TextFormat> TextField::getTextFormat(int beginIndex, int endIndex) const {
    // An empty field reports its default format.
    if (text_.empty()) return defaultFormat_.clone();
    const int n = get_length();
    int b = beginIndex, e = endIndex;
    if (b < 0 && e < 0) {
        b = 0;
        e = n;
    } else if (b < 0) {
        b = 0;
    } else if (e < 0) {
        e = b + 1;
    }
    // At least one character is always examined: on 4 characters (10, -1) becomes 3..4, the last
    // character.
    b = std::min(b, n - 1);
    e = std::clamp(e, b + 1, n);
    auto out = formats_[formatOf_[static_cast<std::size_t>(b)]].clone();
    // The first character's format is narrowed by each further character's through intersect.
    for (int i = b + 1; i < e; ++i) out->intersect(formats_[formatOf_[static_cast<std::size_t>(i)]]);
    return out;
}

// A default format with no colour reads as 0.
int TextField::get_textColor() const { return defaultFormat_.color.value_or(0); }

int TextField::set_textColor(int color) {
    // Only the 24 RGB bits are kept; the same colour goes into the default format and, through a
    // colour-only format, into the existing text.
    color &= 0xFFFFFF;
    defaultFormat_.color = color;
    if (!text_.empty()) {
        TextFormat c;
        c.color = color;
        setTextFormat(std::make_shared<TextFormat>(c));
    }
    changed(false);
    return color;
}

// --- box ---

double TextField::get_width() const {
    ensureLayout();
    return width_;
}

double TextField::set_width(double v) {
    // NaN, infinite or negative widths become 0.
    if (!std::isfinite(v) || v < 0) v = 0;
    width_ = v;
    // Line breaks depend on the width only with word wrap; otherwise a layout that is still
    // current only needs its lines aligned to the new width.
    changed(wordWrap_);
    if (!wordWrap_ && !dirty_) layout_.align(width_);
    return width_;
}

double TextField::get_height() const {
    ensureLayout();
    return height_;
}

double TextField::set_height(double v) {
    if (!std::isfinite(v) || v < 0) v = 0;
    // Lays out first, so that a pending auto-size layout cannot overwrite the height being set;
    // the height alone needs no new layout, only a repaint.
    ensureLayout();
    height_ = v;
    redraw();
    return height_;
}

int TextField::set_autoSize(int v) {
    // Only CENTER through RIGHT are accepted; any other value becomes NONE.
    if (v < TextFieldAutoSize::CENTER || v > TextFieldAutoSize::RIGHT) v = TextFieldAutoSize::NONE;
    if (v != autoSize_) {
        autoSize_ = v;
        changed();
    }
    return autoSize_;
}

bool TextField::set_wordWrap(bool v) {
    if (v != wordWrap_) {
        wordWrap_ = v;
        changed();
    }
    return wordWrap_;
}

bool TextField::set_embedFonts(bool v) {
    if (v != embedFonts_) {
        embedFonts_ = v;
        changed();
    }
    return embedFonts_;
}

// These three only store the value; they neither lay out again nor repaint.
bool TextField::set_multiline(bool v) { return multiline_ = v; }
bool TextField::set_selectable(bool v) { return selectable_ = v; }
double TextField::set_sharpness(double v) { return sharpness_ = v; }

bool TextField::set_background(bool v) {
    redraw();
    return background_ = v;
}

int TextField::set_backgroundColor(int v) {
    redraw();
    // Only the 24 RGB bits are stored.
    return backgroundColor_ = v & 0xFFFFFF;
}

bool TextField::set_border(bool v) {
    redraw();
    return border_ = v;
}

int TextField::set_borderColor(int v) {
    redraw();
    return borderColor_ = v & 0xFFFFFF;
}

// Negative limits become 0.
int TextField::set_maxChars(int v) { return maxChars_ = v < 0 ? 0 : v; }

// --- layout ---

TextLayout::Style TextField::resolve(const TextFormat& f) const {
    TextLayout::Style s;
    // Used when a format names no font.
    static const std::string serif = "_serif";
    const auto face =
        chooseFace(f.font ? *f.font : serif, f.bold.value_or(false), f.italic.value_or(false), embedFonts_);
    s.face = face.face;
    s.syntheticBold = face.syntheticBold;
    s.syntheticItalic = face.syntheticItalic;
    // Unset size means 12; NaN, infinite, zero or negative sizes become 0.
    const double size = f.size.value_or(12);
    s.size = std::isfinite(size) && size > 0 ? size : 0;
    s.color = f.color.value_or(0) & 0xFFFFFF;
    s.underline = f.underline.value_or(false);
    s.kerning = f.kerning.value_or(true);
    // Unset or non-finite numbers become 0. Margins and block indent are also kept at 0 or above,
    // while indent and leading may be negative.
    auto finite = [](std::optional<double> v) { return v && std::isfinite(*v) ? *v : 0.0; };
    s.letterSpacing = finite(f.letterSpacing);
    s.align = f.align.value_or(TextFormatAlign::LEFT);
    s.leftMargin = std::max(0.0, finite(f.leftMargin));
    s.rightMargin = std::max(0.0, finite(f.rightMargin));
    s.indent = finite(f.indent);
    s.blockIndent = std::max(0.0, finite(f.blockIndent));
    s.leading = finite(f.leading);
    return s;
}

void TextField::ensureLayout() {
    const unsigned gen = Font::registryGeneration();
    // Registering or forgetting fonts can change the face a format resolves to, so a new
    // generation forces a new layout even when nothing in the field changed.
    if (gen != fontGeneration_) dirty_ = true;
    if (!dirty_) return;
    // One more for the layout's own style of an empty line.
    styles_.clear();
    styles_.reserve(formats_.size() + 1);
    for (const auto& f : formats_) styles_.push_back(resolve(f));
    // The default format is resolved separately and gives the style of an empty line; a wrap width
    // is passed only when word wrap is on.
    layout_.layout(text_, formatOf_, styles_, resolve(defaultFormat_),
                   wordWrap_ ? std::optional<double>(width_) : std::nullopt);
    if (autoSize_ != TextFieldAutoSize::NONE) {
        // Without word wrap the box takes the text width plus a gutter on each side, and x moves
        // to keep the box's centre or right edge in place: shrinking from 100 to 50 shifts x by 25
        // for CENTER and 50 for RIGHT, and LEFT leaves x alone.
        if (!wordWrap_) {
            const double w = layout_.textWidth() + 2 * TextLayout::GUTTER;
            if (autoSize_ == TextFieldAutoSize::CENTER) {
                set_x(get_x() + (width_ - w) / 2);
            } else if (autoSize_ == TextFieldAutoSize::RIGHT) {
                set_x(get_x() + width_ - w);
            }
            width_ = w;
        }
        // When auto-sizing, the height follows the text whether or not it wraps.
        height_ = layout_.textHeight() + 2 * TextLayout::GUTTER;
    }
    // Aligning happens after the width is final, so auto-sized lines align within their new box.
    layout_.align(width_);
    dirty_ = false;
    fontGeneration_ = gen;
    // A new layout is new content, so anything keyed on the revision gets repainted.
    ++revision_;
}

const TextLayout& TextField::layout() {
    ensureLayout();
    return layout_;
}

double TextField::get_textWidth() {
    ensureLayout();
    return layout_.textWidth();
}

double TextField::get_textHeight() {
    ensureLayout();
    return layout_.textHeight();
}

int TextField::get_numLines() {
    ensureLayout();
    return static_cast<int>(layout_.lines().size());
}

namespace {
const TextLayout::Line& lineAt(const TextLayout& l, int i, const char* what) {
    // An out-of-range index throws, naming the method that was called.
    if (i < 0 || static_cast<std::size_t>(i) >= l.lines().size())
        throw runtime::Exception(std::string("TextField.") + what + ": line index " + std::to_string(i) +
                                 " is out of range");
    return l.lines()[static_cast<std::size_t>(i)];
}
}  // namespace

TextLineMetrics TextField::getLineMetrics(int lineIndex) {
    ensureLayout();
    const auto& line = lineAt(layout_, lineIndex, "getLineMetrics");
    TextLineMetrics m;
    m.x = line.x;
    m.width = line.width;
    m.ascent = line.ascent;
    m.descent = line.descent;
    m.leading = line.leading;
    // The line height is ascent plus descent plus leading, so a negative leading makes it smaller
    // than the glyphs.
    m.height = line.ascent + line.descent + line.leading;
    return m;
}

std::optional<double> TextField::inkTop() {
    ensureLayout();
    return layout_.inkTop();
}

int TextField::getLineIndexOfChar(int charIndex) {
    ensureLayout();
    // Indices outside the text give -1 rather than throwing.
    if (charIndex < 0 || charIndex >= get_length()) return -1;
    return static_cast<int>(layout_.lineOfChar(static_cast<std::size_t>(charIndex)));
}

int TextField::getLineIndexAtPoint(double x, double y) {
    ensureLayout();
    // Only x is checked against the box here; y is left to the layout's lineAtY.
    if (x < 0 || x >= width_) return -1;
    return layout_.lineAtY(y);
}

int TextField::getCharIndexAtPoint(double x, double y) {
    ensureLayout();
    return layout_.charAtPoint(x, y);
}

int TextField::getLineOffset(int lineIndex) {
    ensureLayout();
    return static_cast<int>(lineAt(layout_, lineIndex, "getLineOffset").begin);
}

int TextField::getLineLength(int lineIndex) {
    ensureLayout();
    const auto& line = lineAt(layout_, lineIndex, "getLineLength");
    return static_cast<int>(line.end - line.begin);
}

std::string TextField::getLineText(int lineIndex) {
    ensureLayout();
    const auto& line = lineAt(layout_, lineIndex, "getLineText");
    return toUtf8(std::u32string_view(text_).substr(line.begin, line.end - line.begin));
}

std::optional<geom::Rectangle> TextField::getCharBoundaries(int charIndex) {
    ensureLayout();
    // A negative index gives no box; other indices are left to charBox, which may also give none.
    if (charIndex < 0) return std::nullopt;
    auto b = layout_.charBox(static_cast<std::size_t>(charIndex));
    if (!b) return std::nullopt;
    return geom::Rectangle(b->x, b->y, b->width, b->height);
}

// Runs after every text change so the selection stays within 0..length; it does not order the two
// ends.
void TextField::clampSelection() {
    const int n = get_length();
    selectionBegin_ = std::clamp(selectionBegin_, 0, n);
    selectionEnd_ = std::clamp(selectionEnd_, 0, n);
}

void TextField::setSelection(int beginIndex, int endIndex) {
    selectionBegin_ = beginIndex;
    selectionEnd_ = endIndex;
    clampSelection();
    // The selection is kept with begin before end.
    if (selectionEnd_ < selectionBegin_) std::swap(selectionBegin_, selectionEnd_);
}

// --- drawing ---

namespace {
// A colour through the transform as the painter's source.
void setColour(display::Painter& p, int rgb, const geom::ColorTransform& ct) {
    // The colour is made opaque and passed through the transform; the 0xAARRGGBB result is split
    // into four channels from 0 to 1, so the transform alone decides the alpha.
    const std::uint32_t c = ct.apply(0xFF000000u | static_cast<std::uint32_t>(rgb & 0xFFFFFF));
    p.setColor(((c >> 16) & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0, (c & 0xFF) / 255.0, (c >> 24) / 255.0);
}
}  // namespace

void TextField::drawTo(display::Painter& p, double alpha) {
    geom::ColorTransform ct;
    // NaN or infinite alpha draws nothing; other values are clamped to 0..1.
    ct.alphaMultiplier = std::isfinite(alpha) ? std::clamp(alpha, 0.0, 1.0) : 0.0;
    drawTo(p, ct);
}

void TextField::drawTo(display::Painter& p, const geom::ColorTransform& ct) {
    ensureLayout();
    p.save();
    // The background is painted before the clip is set, so it always fills the whole box.
    if (background_) {
        setColour(p, backgroundColor_, ct);
        p.newPath();
        p.rectangle(0, 0, width_, height_);
        p.fill();
    }
    p.save();
    p.newPath();
    // Glyphs that rise above their font's ascender (accents on capitals) may
    // reach over the box's top; their ink is kept, the rest stays in the box.
    const double top = std::min(0.0, std::floor(layout_.inkTop().value_or(0)));
    p.rectangle(0, top, width_, height_ - top);
    p.clip();

    const auto& styles = layout_.styles();
    // Room for a run of glyphs, kept by the drawing thread.
    thread_local std::vector<native::text::GlyphPainter::Glyph> run;
    for (const auto& line : layout_.lines()) {
        // Whole-pixel baselines and line starts keep text crisp; glyphs keep
        // their exact advances from there.
        const double baseline = line.drawnBaseline();
        // Moves the line start to the nearest whole pixel: an x of 10.4 gives a shift of -0.4, and
        // 10.6 gives +0.4.
        const double shift = std::floor(line.x + 0.5) - line.x;
        std::size_t i = 0;
        const auto& gs = line.glyphs;
        while (i < gs.size()) {
            const std::uint32_t st = gs[i].style;
            run.clear();
            std::size_t j = i;
            // Consecutive glyphs with the same style form one run, painted with a single
            // GlyphPainter call.
            for (; j < gs.size() && gs[j].style == st; ++j) {
                run.push_back({gs[j].index, layout_.glyphX(line, gs[j]) + shift, baseline + gs[j].y});
            }
            const auto& style = styles[st];
            // Runs whose style has no face are skipped, and so are runs whose colour comes out
            // fully transparent.
            if (style.face) {
                const std::uint32_t c =
                    ct.apply(0xFF000000u | static_cast<std::uint32_t>(style.color & 0xFFFFFF));
                native::text::GlyphPainter::Style ps;
                ps.size = style.size;
                ps.rgb = c & 0xFFFFFF;
                ps.alpha = (c >> 24) / 255.0;
                ps.syntheticBold = style.syntheticBold;
                ps.syntheticItalic = style.syntheticItalic;
                if (ps.alpha > 0) native::text::GlyphPainter::paint(p, *style.face, ps, run);
            }
            i = j;
        }
        // Underlines under each underlined character.
        for (std::size_t c = line.begin; c < line.end && c < text_.size(); ++c) {
            const auto& style = styles[formatOf_[c]];
            // Characters that are hard line breaks get no underline.
            if (!style.underline || native::text::LineBreaker::isHardBreak(text_[c])) continue;
            // Without a face the underline sits at a tenth of the size below the baseline, and its
            // thickness is the size over 16, at least 1. With a face the font's metrics are scaled
            // to the size: at size 16 and 1000 units per em, a position of -100 gives an offset of
            // 1.6 and a thickness of 50 gives 0.8, raised to 1.
            double pos = style.size * 0.1, thick = std::max(1.0, style.size / 16);
            if (style.face) {
                const auto& m = style.face->metrics();
                pos = -style.size * m.underlinePosition / m.unitsPerEm;
                thick = std::max(1.0, style.size * m.underlineThickness / m.unitsPerEm);
            }
            setColour(p, style.color, ct);
            p.newPath();
            p.rectangle(layout_.charLeft(c) + shift, std::floor(baseline + pos), layout_.charAdvance(c),
                        std::round(thick));
            p.fill(false);
        }
    }
    // The clip ends before the border, which is drawn within the box anyway.
    p.restore();
    if (border_) {
        setColour(p, borderColor_, ct);
        p.newPath();
        // Half-pixel offsets put a one-pixel stroke exactly on pixel centres around the box's
        // inner edge.
        p.rectangle(0.5, 0.5, std::max(0.0, width_ - 1), std::max(0.0, height_ - 1));
        // A one-pixel frame with square corners.
        display::Painter::StrokeStyle line;
        line.cap = display::Painter::LineCap::Butt;
        line.join = display::Painter::LineJoin::Miter;
        line.miterLimit = 10;
        p.stroke(line);
    }
    p.restore();
}

bool TextField::getContentBounds(geom::Rectangle& out) const {
    ensureLayout();
    // Layout comes first because auto-size may change width_ and height_.
    out = geom::Rectangle(0, 0, width_, height_);
    return true;
}

bool TextField::getPaintBounds(geom::Rectangle& out) const {
    ensureLayout();
    // Paint bounds reach above the box by the same amount as the clip in drawTo, so ink over the
    // top is included.
    const double top = std::min(0.0, std::floor(layout_.inkTop().value_or(0)));
    out = geom::Rectangle(0, top, width_, height_ - top);
    return true;
}

bool TextField::hitTestContent(double localX, double localY) const {
    ensureLayout();
    // Hits count anywhere in the box, not only on glyphs.
    return localX >= 0 && localY >= 0 && localX < width_ && localY < height_;
}

void TextField::drawContent(display::Painter& p, const geom::ColorTransform& ct) { drawTo(p, ct); }

std::uint64_t TextField::contentVersion() const {
    // Lays out first, so a pending layout raises the revision before it is reported and a cache of
    // the old content is not reused.
    ensureLayout();
    return revision_;
}

void TextField::drawToPixels(std::uint32_t* pixels, int width, int height, int stride, double a, double b,
                             double c, double d, double tx, double ty, double alpha) {
    // Nothing is drawn for a null buffer, an empty size, or rows shorter than four bytes per
    // pixel.
    if (!pixels || width <= 0 || height <= 0 || stride < width * 4) return;
    display::Painter p(pixels, width, height, stride);
    p.setMatrix({a, b, c, d, tx, ty});
    drawTo(p, alpha);
    // Drawing goes to the painter first; flush is called after drawTo, once the field is fully
    // painted.
    p.flush();
}

}  // namespace stagekit::text
