#pragma once
// The system pointer: shown or hidden over the window.
#include "runtime/Func.h"

namespace stagekit::ui {

class Mouse {
public:
    static void show();
    static void hide();
    static bool isVisible();
    // The window layer installs what actually shows or hides the cursor.
    static void setBackend(runtime::Func<void(bool)> apply);
};

}  // namespace stagekit::ui
