// Gamepads end to end: SDL's virtual joysticks through the application's main
// loop and the stage to the gamepad manager.
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "hostkit/app/Application.h"
#include "hostkit/app/Window.h"
#include "orb/input/OrbInputStatus.h"
#include "orb/input/gamepad/OrbGamepadControlId.h"
#include "orb/input/gamepad/OrbGamepadManager.h"
#include "runtime/Clock.h"
#include "stagekit/display/Stage.h"
#include "stagekit/ui/GameInput.h"

namespace {

using hostkit::app::Application;
using orb::input::OrbInputStatus;
using orb::input::gamepad::OrbGamepadControlId;
using orb::input::gamepad::OrbGamepadManager;

class GamepadSdl : public ::testing::Test {
protected:
    void SetUp() override {
        // The dummy driver's window never has the focus, and SDL drops pad
        // input for unfocused programs unless told otherwise.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        clock.install();
        Application::setWait([this](double ms) { clock.advance(ms); });
        runtime::Dynamic ctx = runtime::Dynamic::record({{"hardware", false}});
        runtime::Dynamic rec = runtime::Dynamic::record({{"width", 32}, {"height", 32}, {"title", "pads"}});
        rec.asRecord().set("context", ctx);
        app.createWindow(rec);
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
        stagekit::ui::GameInput::reset();
        stage = stagekit::display::Stage::create(app.window.get());
        manager = OrbGamepadManager::make();
    }
    void TearDown() override {
        manager->destroy();
        for (int idx : attached)
            if (idx >= 0) SDL_JoystickDetachVirtual(idx);
        pump();
        stage.reset();
        stagekit::ui::GameInput::reset();
        Application::setWait(nullptr);
    }
    // A few turns of the main loop: events reach the stage, then one game step.
    void pump() {
        for (int i = 0; i < 3; ++i) app.step();
        if (manager) manager->update();
    }
    int attach() {
        const int idx = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6, 15, 0);
        attached.push_back(idx);
        return idx;
    }
    SDL_Joystick* joystick(int deviceIndex) {
        return SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(deviceIndex));
    }

    runtime::Clock::Manual clock{0};
    Application app;
    std::shared_ptr<stagekit::display::Stage> stage;
    std::shared_ptr<OrbGamepadManager> manager;
    std::vector<int> attached;
};

TEST_F(GamepadSdl, PadsKeepTheirSlotsAndTheirOwnInput) {
    const int first = attach();
    ASSERT_GE(first, 0) << SDL_GetError();
    pump();
    const int second = attach();
    ASSERT_GE(second, 0);
    pump();
    ASSERT_EQ(manager->get_numActiveGamepads(), 2);
    auto padA = manager->getActiveGamepad(0);
    auto padB = manager->getActiveGamepad(1);
    ASSERT_TRUE(padA && padB);

    // Button A and the left stick pushed right on the second pad only.
    SDL_Joystick* js = joystick(second);
    ASSERT_NE(js, nullptr);
    SDL_JoystickSetVirtualButton(js, SDL_CONTROLLER_BUTTON_A, 1);
    SDL_JoystickSetVirtualAxis(js, SDL_CONTROLLER_AXIS_LEFTX, 32767);
    pump();
    EXPECT_TRUE(padB->checkStatus(OrbGamepadControlId::A, OrbInputStatus::JUST_PRESSED));
    EXPECT_TRUE(padB->checkStatus(OrbGamepadControlId::LEFT_STICK_RIGHT, OrbInputStatus::JUST_PRESSED));
    EXPECT_GT(padB->analog->value->get_LEFT_STICK_X(), 0.99);
    EXPECT_FALSE(padA->pressed->get_ANY());
    EXPECT_EQ(manager->getFirstActiveGamepad(), padB);

    // The first pad goes away: the second keeps its slot and its input.
    ASSERT_EQ(SDL_JoystickDetachVirtual(first), 0);
    attached[0] = -1;
    pump();
    EXPECT_EQ(manager->getActiveGamepad(0), nullptr);
    EXPECT_EQ(manager->getActiveGamepad(1), padB);
    EXPECT_FALSE(padA->connected);
    SDL_JoystickSetVirtualButton(js, SDL_CONTROLLER_BUTTON_A, 0);
    pump();
    EXPECT_TRUE(padB->checkStatus(OrbGamepadControlId::A, OrbInputStatus::JUST_RELEASED));

    // A third pad takes the freed slot.
    const int third = attach();
    ASSERT_GE(third, 0);
    pump();
    auto padC = manager->getActiveGamepad(0);
    ASSERT_NE(padC, nullptr);
    EXPECT_NE(padC, padA);
    EXPECT_EQ(padC->id, 0);
    EXPECT_EQ(manager->get_numActiveGamepads(), 2);
}

}  // namespace
