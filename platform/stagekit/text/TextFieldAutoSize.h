#pragma once
// The values of TextField.autoSize: whether and from which edge a field
// resizes itself to its text.
namespace stagekit::text {

struct TextFieldAutoSize {
    static constexpr int CENTER = 0;  // grows both ways, the centre stays
    static constexpr int LEFT = 1;    // the left edge stays
    static constexpr int NONE = 2;    // the size stays as set
    static constexpr int RIGHT = 3;   // the right edge stays
};

}  // namespace stagekit::text
