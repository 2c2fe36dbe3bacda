/*
 * Fixed strings that Font::get_fontStyle returns, chosen from the face's bold and italic flags.
 */
#pragma once
// The values of Font.fontStyle.
namespace stagekit::text {

struct FontStyle {
    static constexpr const char* REGULAR = "regular";
    static constexpr const char* BOLD = "bold";
    static constexpr const char* ITALIC = "italic";
    static constexpr const char* BOLD_ITALIC = "boldItalic";
};

}  // namespace stagekit::text
