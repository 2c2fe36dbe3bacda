// Translated input reaching the stage as events.
#include "stagekit/ui/StageInput.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hostkit/app/Input.h"
#include "stagekit/display/Sprite.h"
#include "stagekit/display/Stage.h"
#include "stagekit/events/KeyboardEvent.h"
#include "stagekit/events/MouseEvent.h"
#include "stagekit/events/TextEvent.h"
#include "stagekit/events/TouchEvent.h"
#include "stagekit/ui/GameInput.h"

namespace {

using hostkit::app::InputEvent;
using Kind = InputEvent::Kind;
using namespace stagekit;

// The event gets the given kind, and every other field keeps InputEvent's default, so each test
// sets only the fields its kind uses.
InputEvent ev(Kind k) {
    InputEvent e;
    e.kind = k;
    return e;
}

// Every listener on the stage appends one line per event. The expected list follows the order of
// the apply calls, so each event is dispatched in the order it was applied.
TEST(StageInput, KeysPointerTouchAndTextBecomeStageEvents) {
    auto stage = display::Stage::create(nullptr, 200, 100);
    std::vector<std::string> log;
    for (const char* type : {"keyDown", "keyUp"}) {
        stage->addEventListener(type, [&log](events::Event& e) {
            auto& k = static_cast<events::KeyboardEvent&>(e);
            log.push_back(e.type + " " + std::to_string(k.keyCode) + " " + std::to_string(k.charCode) +
                          (k.shiftKey ? " shift" : ""));
        });
    }
    for (const char* type : {"mouseDown", "mouseUp", "rightMouseDown", "mouseWheel", "mouseLeave"}) {
        stage->addEventListener(type, [&log](events::Event& e) {
            std::string line = e.type;
            // The cast is checked because mouseLeave does not arrive as a MouseEvent; only events
            // that are MouseEvents add a position and a wheel delta.
            if (auto* m = dynamic_cast<events::MouseEvent*>(&e))
                line += " " + std::to_string(int(m->stageX)) + "," + std::to_string(int(m->stageY)) + " " +
                        std::to_string(m->delta);
            log.push_back(line);
        });
    }
    for (const char* type : {"touchBegin", "touchEnd"}) {
        stage->addEventListener(type, [&log](events::Event& e) {
            auto& t = static_cast<events::TouchEvent&>(e);
            log.push_back(e.type + " " + std::to_string(t.touchPointID) + " " +
                          std::to_string(int(t.stageX)));
        });
    }
    stage->addEventListener("textInput", [&log](events::Event& e) {
        log.push_back("textInput " + static_cast<events::TextEvent&>(e).text);
    });

    InputEvent down = ev(Kind::KeyDown);
    down.keyCode = 87;
    down.charCode = 87;
    down.shift = true;
    ui::StageInput::apply(*stage, down);
    // The release is a copy of the press, so both lines carry the same codes and the shift flag.
    InputEvent up = down;
    up.kind = Kind::KeyUp;
    ui::StageInput::apply(*stage, up);

    // No listener waits for mouseMove, so the move adds no line. It only sets the pointer at
    // 12,34.
    InputEvent move = ev(Kind::MouseMove);
    move.x = 12;
    move.y = 34;
    ui::StageInput::apply(*stage, move);
    InputEvent press = move;
    press.kind = Kind::MouseDown;
    ui::StageInput::apply(*stage, press);
    press.kind = Kind::MouseUp;
    ui::StageInput::apply(*stage, press);
    // Button 2 becomes rightMouseDown rather than mouseDown.
    InputEvent right = move;
    right.kind = Kind::MouseDown;
    right.button = 2;
    ui::StageInput::apply(*stage, right);
    // The wheel event sets no coordinates, yet it is logged at 12,34, the last pointer position.
    InputEvent wheel = ev(Kind::MouseWheel);
    wheel.delta = -3;
    ui::StageInput::apply(*stage, wheel);
    ui::StageInput::apply(*stage, ev(Kind::MouseLeave));

    // The touch id and x carry into both begin and end because the end reuses the same event.
    InputEvent touch = ev(Kind::TouchBegin);
    touch.touchId = 4;
    touch.x = 50;
    touch.y = 60;
    ui::StageInput::apply(*stage, touch);
    touch.kind = Kind::TouchEnd;
    ui::StageInput::apply(*stage, touch);

    InputEvent text = ev(Kind::TextInput);
    // The UTF-8 text, non-ASCII character included, reaches the listener unchanged.
    text.text = "Zoë";
    ui::StageInput::apply(*stage, text);

    const std::vector<std::string> expected = {
        "keyDown 87 87 shift",    "keyUp 87 87 shift",   "mouseDown 12,34 0", "mouseUp 12,34 0",
        "rightMouseDown 12,34 0", "mouseWheel 12,34 -3", "mouseLeave",        "touchBegin 4 50",
        "touchEnd 4 50",          "textInput Zoë"};
    EXPECT_EQ(log, expected);
}

// With focus set on a child sprite, that sprite's own listener receives the typed text.
TEST(StageInput, TextGoesToTheFocusedObject) {
    auto stage = display::Stage::create(nullptr, 100, 100);
    auto field = std::make_shared<display::Sprite>();
    stage->addChild(field);
    stage->set_focus(field.get());
    std::string got;
    field->addEventListener("textInput",
                            [&got](events::Event& e) { got += static_cast<events::TextEvent&>(e).text; });
    InputEvent text = ev(Kind::TextInput);
    text.text = "ab";
    ui::StageInput::apply(*stage, text);
    EXPECT_EQ(got, "ab");
}

// Pad events feed GameInput's shared device list, so the list is reset before and after to keep
// this device out of other tests.
TEST(StageInput, PadEventsUpdateTheDeviceList) {
    ui::GameInput::reset();
    auto stage = display::Stage::create(nullptr, 100, 100);
    InputEvent add = ev(Kind::PadAdded);
    add.pad = 0;
    add.padName = "Nintendo Switch Pro Controller";
    ui::StageInput::apply(*stage, add);
    InputEvent button = ev(Kind::PadControl);
    button.pad = 0;
    button.control = 7;
    button.value = 1;
    ui::StageInput::apply(*stage, button);
    auto d = ui::GameInput::getDeviceAt(0);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->name, "Nintendo Switch Pro Controller");
    // Control 7 is one of the standard controls, so it can be read at its own index at once.
    EXPECT_DOUBLE_EQ(d->getControlAt(7)->value, 1);
    // The removal event is built inline. Once applied, slot 0 is empty.
    ui::StageInput::apply(*stage, [] {
        InputEvent r;
        r.kind = Kind::PadRemoved;
        r.pad = 0;
        return r;
    }());
    EXPECT_EQ(ui::GameInput::getDeviceAt(0), nullptr);
    ui::GameInput::reset();
}

}  // namespace
