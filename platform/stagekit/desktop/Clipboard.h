#pragma once
// The system clipboard's text (UTF-8), for copy and paste in text inputs.
#include <string>

namespace stagekit::desktop::Clipboard {

// The clipboard's text; empty when it holds none or no display is open.
std::string getText();
void setText(const std::string& text);

}  // namespace stagekit::desktop::Clipboard
