#include "stagekit/ui/Mouse.h"

namespace stagekit::ui {

namespace {
bool gVisible = true;
runtime::Func<void(bool)>& backend() {
    static auto* f = new runtime::Func<void(bool)>();
    return *f;
}
}  // namespace

void Mouse::show() {
    gVisible = true;
    if (backend()) backend()(true);
}

void Mouse::hide() {
    gVisible = false;
    if (backend()) backend()(false);
}

bool Mouse::isVisible() { return gVisible; }

void Mouse::setBackend(runtime::Func<void(bool)> apply) {
    backend() = std::move(apply);
    if (backend()) backend()(gVisible);
}

}  // namespace stagekit::ui
