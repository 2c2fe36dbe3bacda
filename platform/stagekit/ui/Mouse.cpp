#include "stagekit/ui/Mouse.h"

#include "native/sdl/Input.h"

namespace stagekit::ui {

namespace {
bool gVisible = true;
runtime::Func<void(bool)>& backend() {
    static auto* f = new runtime::Func<void(bool)>();
    return *f;
}

// Without an installed back end the system cursor is shown or hidden
// (nothing happens before video is up).
void apply(bool visible) {
    if (backend()) {
        backend()(visible);
        return;
    }
    native::sdl::Input::showCursor(visible);
}

}  // namespace

void Mouse::show() {
    gVisible = true;
    apply(true);
}

void Mouse::hide() {
    gVisible = false;
    apply(false);
}

bool Mouse::isVisible() { return gVisible; }

void Mouse::setBackend(runtime::Func<void(bool)> apply) {
    backend() = std::move(apply);
    if (backend()) backend()(gVisible);
}

}  // namespace stagekit::ui
