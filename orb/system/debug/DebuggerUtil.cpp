/*
 * Gives debugger text fields one look. createTextField makes a new field and passes it through
 * initTextField, which calls applyLook on any non-null field. applyLook places the field, makes it
 * one unwrapped, unselectable line in the embedded debugger font, and splits the colour between
 * the text and the field.
 */
#include "orb/system/debug/DebuggerUtil.h"

#include "orb/system/OrbAssets.h"
#include "stagekit/text/TextFieldAutoSize.h"
#include "stagekit/text/TextFormat.h"

namespace orb::system::debug {

std::shared_ptr<stagekit::text::TextField> DebuggerUtil::createTextField(double x, double y, int color,
                                                                         int size) {
    return initTextField(stagekit::text::TextField::create(), x, y, color, size);
}

void DebuggerUtil::applyLook(stagekit::text::TextField& field, double x, double y, int color, int size) {
    field.set_x(x);
    field.set_y(y);
    field.set_multiline(false);
    field.set_wordWrap(false);
    field.set_embedFonts(true);
    field.set_selectable(false);
    // Font, size and colour only; every other attribute stays unset.
    field.set_defaultTextFormat(
        stagekit::text::TextFormat::create(OrbAssets::FONT_DEBUGGER, size, textColorOf(color)));
    // Example: 0x80FF0000 gives red text on a field at opacity 128/255.
    field.set_alpha(opacityOf(color));
    field.set_autoSize(stagekit::text::TextFieldAutoSize::LEFT);
}

}  // namespace orb::system::debug
