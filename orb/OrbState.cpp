#include "orb/OrbState.h"

#include "orb/OrbG.h"
#include "orb/OrbGame.h"
#include "orb/OrbSubState.h"
#include "orb/system/frontEnds/CameraFrontEnd.h"
#include "orb/system/frontEnds/InputFrontEnd.h"
#include "runtime/Construct.h"
#include "runtime/Registration.h"
#include "runtime/Type.h"

namespace orb {

// The hub's two state operations live with the state they hand over, below
// the hub: the splash and the debugger's tools, which rank under the hub,
// switch and read the state through them. They need only the game's declared
// fields and the state.
void OrbG::switchState(std::shared_ptr<OrbState> nextState) {
    if (!game) return;
    if (!game->_state || game->_state->switchTo(nextState)) game->_requestedState = std::move(nextState);
}

std::shared_ptr<OrbState> OrbG::get_state() { return game ? game->_state : nullptr; }

void OrbState::construct(std::optional<int> maxSize) {
    _requestSubStateReset = false;
    persistentDraw = true;
    destroySubStates = true;
    persistentUpdate = false;
    OrbTypedGroup::construct(maxSize.value_or(0));
}

void OrbState::create() {}

void OrbState::openSubState(std::shared_ptr<OrbSubState> requested) {
    _requestSubStateReset = true;
    _requestedSubState = std::move(requested);
}

void OrbState::closeSubState() { _requestSubStateReset = true; }

void OrbState::onResize(int, int) {}
void OrbState::onFocus() {}
void OrbState::onFocusLost() {}

bool OrbState::switchTo(const std::shared_ptr<OrbState>&) { return true; }

int OrbState::get_bgColor() { return OrbG::cameras->get_bgColor(); }

int OrbState::set_bgColor(int value) { return OrbG::cameras->set_bgColor(value); }

std::shared_ptr<OrbState::SubStateSignal> OrbState::get_subStateOpened() {
    if (!_subStateOpened) _subStateOpened = SubStateSignal::make();
    return _subStateOpened;
}

std::shared_ptr<OrbState::SubStateSignal> OrbState::get_subStateClosed() {
    if (!_subStateClosed) _subStateClosed = SubStateSignal::make();
    return _subStateClosed;
}

void OrbState::tryUpdate(double elapsed) {
    // Hold the chain while walking it: a request may close and destroy a link.
    std::shared_ptr<OrbState> s = self<OrbState>();
    while (s) {
        if (s->persistentUpdate || !s->subState) s->update(elapsed);
        if (s->_requestSubStateReset) {
            s->_requestSubStateReset = false;
            s->resetSubState();
        }
        s = s->subState;
    }
}

void OrbState::resetSubState() {
    // Asking again for the substate that is already open keeps it open: it is
    // neither closed nor destroyed, only told again that it was opened.
    const bool reopen = subState && subState == _requestedSubState;
    if (subState && !reopen) {
        auto closing = subState;
        if (closing->closeCallback) closing->closeCallback();
        if (_subStateClosed) _subStateClosed->dispatch(closing);
        if (destroySubStates) closing->destroy();
    }
    subState = _requestedSubState;
    _requestedSubState = nullptr;
    if (subState) {
        auto opening = subState;
        if (!persistentUpdate) OrbG::inputs->onStateSwitch();
        opening->_parentState = this;
        if (!opening->_created) {
            opening->_created = true;
            opening->create();
        }
        if (opening->openCallback) opening->openCallback();
        if (_subStateOpened) _subStateOpened->dispatch(opening);
    }
}

void OrbState::draw() {
    if (persistentDraw || !subState) OrbTypedGroup::draw();
    if (subState) subState->draw();
}

void OrbState::destroy() {
    util::OrbDestroyUtil::destroy(_subStateOpened);
    util::OrbDestroyUtil::destroy(_subStateClosed);
    if (subState) {
        subState->destroy();
        subState = nullptr;
    }
    OrbTypedGroup::destroy();
}

RUNTIME_REGISTRATION(orb_OrbState) {
    runtime::Type::define<OrbState>("orb.OrbState")
        .field("persistentUpdate", &OrbState::persistentUpdate)
        .field("persistentDraw", &OrbState::persistentDraw)
        .field("destroySubStates", &OrbState::destroySubStates)
        .property("bgColor", &OrbState::get_bgColor, &OrbState::set_bgColor);
}

}  // namespace orb
