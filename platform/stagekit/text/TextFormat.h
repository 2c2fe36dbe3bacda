#pragma once
// A set of character and paragraph attributes. Every attribute is optional:
// one left unset leaves that attribute of the text as it is when the format
// is applied over a range, and a field's default format fills unset ones
// with the field's own defaults.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/Object.h"

namespace stagekit::text {

class TextFormat : public runtime::Object {
public:
    TextFormat() = default;
    TextFormat(std::optional<std::string> font, std::optional<double> size = std::nullopt,
               std::optional<int> color = std::nullopt, std::optional<bool> bold = std::nullopt,
               std::optional<bool> italic = std::nullopt, std::optional<bool> underline = std::nullopt,
               std::optional<std::string> url = std::nullopt,
               std::optional<std::string> target = std::nullopt, std::optional<int> align = std::nullopt,
               std::optional<double> leftMargin = std::nullopt,
               std::optional<double> rightMargin = std::nullopt, std::optional<double> indent = std::nullopt,
               std::optional<double> leading = std::nullopt);

    static std::shared_ptr<TextFormat> create(
        std::optional<std::string> font = std::nullopt, std::optional<double> size = std::nullopt,
        std::optional<int> color = std::nullopt, std::optional<bool> bold = std::nullopt,
        std::optional<bool> italic = std::nullopt, std::optional<bool> underline = std::nullopt,
        std::optional<std::string> url = std::nullopt, std::optional<std::string> target = std::nullopt,
        std::optional<int> align = std::nullopt, std::optional<double> leftMargin = std::nullopt,
        std::optional<double> rightMargin = std::nullopt, std::optional<double> indent = std::nullopt,
        std::optional<double> leading = std::nullopt);

    // Font name: a registered font's name, a device name ("_sans", "_serif",
    // "_typewriter") or an installed family.
    std::optional<std::string> font;
    std::optional<double> size;  // em size in pixels
    std::optional<int> color;    // 0xRRGGBB
    std::optional<bool> bold;
    std::optional<bool> italic;
    std::optional<bool> underline;
    std::optional<std::string> url;
    std::optional<std::string> target;
    std::optional<int> align;  // TextFormatAlign
    std::optional<double> leftMargin;
    std::optional<double> rightMargin;
    std::optional<double> indent;       // first line of each paragraph
    std::optional<double> blockIndent;  // every line
    std::optional<double> leading;      // extra space between lines
    std::optional<double> letterSpacing;
    std::optional<bool> kerning;
    std::optional<std::vector<int>> tabStops;

    std::shared_ptr<TextFormat> clone() const;
    // Sets every attribute that `other` sets; leaves the others.
    void merge(const TextFormat& other);
    // Unsets every attribute in which `other` differs (what a range of mixed
    // formats reports).
    void intersect(const TextFormat& other);
    bool operator==(const TextFormat& other) const;
};

}  // namespace stagekit::text
