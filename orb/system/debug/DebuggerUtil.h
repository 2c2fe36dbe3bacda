#pragma once
// The one look of every text label of the debugger windows: the debugger
// font, one line without wrapping, sized to its text from the left, not
// selectable, coloured and faded by one engine colour (0xAARRGGBB): the text
// takes the RGB part and the whole field the alpha byte as its opacity, so an
// alpha byte of 0 gives an invisible field. Static functions only.
#include <memory>

#include "stagekit/display/BitmapData.h"
#include "stagekit/text/TextField.h"

namespace orb::system::debug {

class DebuggerUtil {
public:
    DebuggerUtil() = delete;

    static constexpr int DEFAULT_COLOR = static_cast<int>(0xFFFFFFFFu);
    static constexpr int DEFAULT_SIZE = 12;

    // A new, empty text field with the debugger look.
    static std::shared_ptr<stagekit::text::TextField> createTextField(double x = 0, double y = 0,
                                                                      int color = DEFAULT_COLOR,
                                                                      int size = DEFAULT_SIZE);

    // Gives the field (of any text-field class) the debugger look and returns
    // that same object. It sets no text and adds the field nowhere.
    template <class Field>
    static std::shared_ptr<Field> initTextField(const std::shared_ptr<Field>& textField, double x = 0,
                                                double y = 0, int color = DEFAULT_COLOR,
                                                int size = DEFAULT_SIZE) {
        if (textField) applyLook(*textField, x, y, color, size);
        return textField;
    }

    // The bitmap itself, unchanged (null stays null).
    static std::shared_ptr<stagekit::display::BitmapData> fixSize(
        const std::shared_ptr<stagekit::display::BitmapData>& bitmap) {
        return bitmap;
    }

    // The text colour (RGB) and the field's opacity (alpha byte / 255) of a colour.
    static int textColorOf(int color) { return color & 0xFFFFFF; }
    static double opacityOf(int color) { return ((static_cast<unsigned>(color) >> 24) & 0xFF) / 255.0; }

private:
    static void applyLook(stagekit::text::TextField& field, double x, double y, int color, int size);
};

}  // namespace orb::system::debug
