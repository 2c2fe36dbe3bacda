#pragma once
// The system pointer: shown or hidden over the window.
#include "runtime/Func.h"

namespace stagekit::ui {

class Mouse {
public:
    static void show();
    static void hide();
    static bool isVisible();
    // Replaces how the cursor is shown or hidden (SDL's system cursor by
    // default); tests install a recorder. Null restores the default.
    static void setBackend(runtime::Func<void(bool)> apply);
};

}  // namespace stagekit::ui
