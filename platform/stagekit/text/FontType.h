#pragma once
// The values of Font.fontType.
namespace stagekit::text {

struct FontType {
    static constexpr const char* DEVICE = "device";
    static constexpr const char* EMBEDDED = "embedded";
    static constexpr const char* EMBEDDED_CFF = "embeddedCFF";
};

}  // namespace stagekit::text
