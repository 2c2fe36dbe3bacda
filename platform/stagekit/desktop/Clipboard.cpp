/*
 * Forwards clipboard text reads and writes to the SDL input layer, adding no processing.
 */
#include "stagekit/desktop/Clipboard.h"

#include "native/sdl/Input.h"

namespace stagekit::desktop::Clipboard {

std::string getText() { return native::sdl::Input::clipboardText(); }

void setText(const std::string& text) { native::sdl::Input::setClipboardText(text); }

}  // namespace stagekit::desktop::Clipboard
