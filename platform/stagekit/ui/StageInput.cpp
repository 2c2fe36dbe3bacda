/*
 * Turns the host's input events into stage dispatches. Keyboard and mouse events update the
 * modifier state and then go to the stage's dispatch methods, touches go to dispatchTouch, and
 * text goes to the focused object. Gamepad events go to GameInput. attach installs the translating
 * callback with the native input layer, and detach removes it.
 */
#include "stagekit/ui/StageInput.h"

#include "hostkit/system/System.h"
#include "native/sdl/Input.h"
#include "stagekit/display/InteractiveObject.h"
#include "stagekit/display/Stage.h"
#include "stagekit/events/TextEvent.h"
#include "stagekit/events/TouchEvent.h"
#include "stagekit/ui/GameInput.h"

namespace stagekit::ui::StageInput {

using hostkit::app::InputEvent;
using Kind = InputEvent::Kind;

void apply(display::Stage& stage, const InputEvent& e) {
    switch (e.kind) {
        case Kind::KeyDown:
        case Kind::KeyUp:
            // Modifiers are set before each key or mouse dispatch, so listeners read the state
            // that belongs to this event. Touch and text events leave the modifiers unchanged.
            stage.setModifiers(e.ctrl, e.alt, e.shift);
            stage.dispatchKey(e.kind == Kind::KeyDown, e.keyCode, e.charCode, e.keyLocation);
            break;
        case Kind::MouseMove:
            stage.setModifiers(e.ctrl, e.alt, e.shift);
            stage.dispatchMouseMove(e.x, e.y);
            break;
        case Kind::MouseDown:
            stage.setModifiers(e.ctrl, e.alt, e.shift);
            stage.dispatchMouseDown(e.x, e.y, e.button);
            break;
        case Kind::MouseUp:
            stage.setModifiers(e.ctrl, e.alt, e.shift);
            stage.dispatchMouseUp(e.x, e.y, e.button);
            break;
        case Kind::MouseWheel:
            stage.setModifiers(e.ctrl, e.alt, e.shift);
            // The wheel is dispatched at the stage's last known pointer position, not at
            // coordinates taken from the event.
            stage.dispatchMouseWheel(stage.pointerX(), stage.pointerY(), e.delta);
            break;
        case Kind::MouseLeave: {
            // A leave becomes a plain "mouseLeave" event on the stage itself. An enter dispatches
            // nothing.
            events::Event leave("mouseLeave");
            stage.dispatchEvent(leave);
            break;
        }
        case Kind::MouseEnter:
            break;
        case Kind::TouchBegin:
            stage.dispatchTouch(events::TouchEvent::TOUCH_BEGIN, e.touchId, e.x, e.y, e.primary, e.pressure);
            break;
        case Kind::TouchMove:
            stage.dispatchTouch(events::TouchEvent::TOUCH_MOVE, e.touchId, e.x, e.y, e.primary, e.pressure);
            break;
        case Kind::TouchEnd:
            stage.dispatchTouch(events::TouchEvent::TOUCH_END, e.touchId, e.x, e.y, e.primary, e.pressure);
            break;
        case Kind::TextInput: {
            display::InteractiveObject* target = stage.get_focus();
            // With nothing focused, text input goes to the stage.
            if (!target) target = &stage;
            // Holds a strong reference for the length of the dispatch, so a listener that removes
            // the target does not destroy it mid-event.
            auto keep = target->weak_from_this().lock();
            events::TextEvent text(events::TextEvent::TEXT_INPUT, true, false, e.text);
            target->dispatchEvent(text);
            break;
        }
        // Gamepad events only update the GameInput tables and events, never the stage.
        case Kind::PadAdded:
            GameInput::deviceAdded(e.pad, e.padName, e.padId);
            break;
        case Kind::PadRemoved:
            GameInput::deviceRemoved(e.pad);
            break;
        case Kind::PadControl:
            GameInput::controlChanged(e.pad, e.control, e.value);
            break;
    }
}

void attach(const std::shared_ptr<display::Stage>& stage) {
    std::weak_ptr<display::Stage> weak = stage;
    // Touch coordinates are mapped to the stage's size as it is at attach time.
    native::sdl::Input::setTouchArea(stage->get_stageWidth(), stage->get_stageHeight());
    // The callback captures only a weak reference. It does not keep the stage alive, and events
    // arriving after the stage is gone are dropped.
    native::sdl::Input::install([weak](const InputEvent& e) {
        if (auto s = weak.lock()) apply(*s, e);
    });
    // A gamecontrollerdb.txt in the user's storage folder extends the
    // controller database (controllers plugged in later use it).
    std::string company = stage->metadata("company"), file = stage->metadata("file");
    // Both metadata values are needed to find the storage folder. Without either one, no mappings
    // file is added.
    if (!company.empty() && !file.empty()) {
        std::string dir = hostkit::system::System::storageDirectory(company, file);
        // The file name is joined without a separator, so the directory string must already end
        // with one.
        if (!dir.empty()) native::sdl::Input::addMappingsFile(dir + "gamecontrollerdb.txt");
    }
}

// Installs a null callback in place of the one attach installed.
void detach() { native::sdl::Input::install(nullptr); }

}  // namespace stagekit::ui::StageInput
