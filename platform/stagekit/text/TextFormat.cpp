/*
 * Implements TextFormat's construction, copying and its attribute-wise operations, all driven by
 * one walker, eachAttribute, that hands a per-attribute operation each pair of matching optionals.
 * merge overwrites with whatever the other format sets, intersect unsets whatever differs, and
 * operator== needs every pair to compare equal, so an unset attribute equals only another unset
 * one. The type is also registered with the runtime under its dotted name, with a factory
 * returning a format whose attributes are all unset.
 */
#include "stagekit/text/TextFormat.h"

#include "runtime/Registration.h"
#include "runtime/Type.h"

namespace stagekit::text {

namespace {

// A set source overwrites the target, whether or not the target was set; an unset source leaves
// the target untouched.
template <class T>
void mergeOne(std::optional<T>& into, const std::optional<T>& from) {
    if (from) into = from;
}

RUNTIME_REGISTRATION(stagekit_text_TextFormat) {
    runtime::Type::define<TextFormat>("stagekit.text.TextFormat").factory([] {
        return TextFormat::create();
    });
}
// std::optional compares an unset value as unequal to any set one, so the result stays set only
// when both sides hold the same value: sizes 12 and 14 become unset, "_serif" and "_serif" stay,
// and an unset side always unsets.
template <class T>
void intersectOne(std::optional<T>& into, const std::optional<T>& other) {
    if (into != other) into.reset();
}

// Applies `op` to each attribute pair of two formats.
template <class A, class B, class Op>
void eachAttribute(A& a, B& b, Op op) {
    // merge, intersect and == each see only the attributes named here, so an attribute added to
    // TextFormat but left out of this list would take no part in any of them.
    op(a.font, b.font);
    op(a.size, b.size);
    op(a.color, b.color);
    op(a.bold, b.bold);
    op(a.italic, b.italic);
    op(a.underline, b.underline);
    op(a.url, b.url);
    op(a.target, b.target);
    op(a.align, b.align);
    op(a.leftMargin, b.leftMargin);
    op(a.rightMargin, b.rightMargin);
    op(a.indent, b.indent);
    op(a.blockIndent, b.blockIndent);
    op(a.leading, b.leading);
    op(a.letterSpacing, b.letterSpacing);
    op(a.kerning, b.kerning);
    op(a.tabStops, b.tabStops);
}
}  // namespace

// blockIndent, letterSpacing, kerning and tabStops are not parameters; they start unset and can
// only be set through their fields.
TextFormat::TextFormat(std::optional<std::string> font_, std::optional<double> size_,
                       std::optional<int> color_, std::optional<bool> bold_, std::optional<bool> italic_,
                       std::optional<bool> underline_, std::optional<std::string> url_,
                       std::optional<std::string> target_, std::optional<int> align_,
                       std::optional<double> leftMargin_, std::optional<double> rightMargin_,
                       std::optional<double> indent_, std::optional<double> leading_)
    : font(std::move(font_)),
      size(size_),
      color(color_),
      bold(bold_),
      italic(italic_),
      underline(underline_),
      url(std::move(url_)),
      target(std::move(target_)),
      align(align_),
      leftMargin(leftMargin_),
      rightMargin(rightMargin_),
      indent(indent_),
      leading(leading_) {}

std::shared_ptr<TextFormat> TextFormat::create(std::optional<std::string> font, std::optional<double> size,
                                               std::optional<int> color, std::optional<bool> bold,
                                               std::optional<bool> italic, std::optional<bool> underline,
                                               std::optional<std::string> url,
                                               std::optional<std::string> target, std::optional<int> align,
                                               std::optional<double> leftMargin,
                                               std::optional<double> rightMargin,
                                               std::optional<double> indent, std::optional<double> leading) {
    return std::make_shared<TextFormat>(std::move(font), size, color, bold, italic, underline, std::move(url),
                                        std::move(target), align, leftMargin, rightMargin, indent, leading);
}

std::shared_ptr<TextFormat> TextFormat::clone() const { return std::make_shared<TextFormat>(*this); }

void TextFormat::merge(const TextFormat& other) {
    eachAttribute(*this, other, [](auto& a, const auto& b) { mergeOne(a, b); });
}

void TextFormat::intersect(const TextFormat& other) {
    eachAttribute(*this, other, [](auto& a, const auto& b) { intersectOne(a, b); });
}

bool TextFormat::operator==(const TextFormat& other) const {
    bool same = true;
    // After a mismatch the remaining pairs are still visited, but nothing turns same back to true.
    eachAttribute(*this, other, [&](const auto& a, const auto& b) { same = same && a == b; });
    return same;
}

}  // namespace stagekit::text
