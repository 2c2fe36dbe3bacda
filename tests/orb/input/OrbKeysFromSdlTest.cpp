// A key press through the whole real path: an SDL event in SDL's queue (on
// the dummy video driver, and again on the X display), the
// event pump, the platform's input records, the stage's "keyDown", and the
// engine's keyboard, which reads it as just pressed in the next step.
#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "InputFixture.h"
#include "native/sdl/Events.h"
#include "native/sdl/Video.h"
#include "orb/OrbState.h"
#include "stagekit/ui/StageInput.h"

namespace {

using orb::OrbG;
using orb::input::keyboard::OrbKey;
using S = orb::input::OrbInputStatus;

struct WatchW : orb::OrbState {
    ORB_CLASS(WatchW, orb::OrbState)
    void update(double elapsed) override {
        seen->push_back(OrbG::keys->find(OrbKey::W)->current);
        orb::OrbState::update(elapsed);
    }
    std::vector<int>* seen = nullptr;
};

void push(Uint32 type) {
    SDL_Event e;
    SDL_zero(e);
    e.type = type;
    e.key.keysym.sym = SDLK_w;
    e.key.keysym.scancode = SDL_SCANCODE_W;
    SDL_PushEvent(&e);
}

TEST(KeysFromSdl, APushedKeyIsPressedInTheNextStep) {
    native::sdl::Video::ensure();
#ifndef ORB_TEST_HEADLESS
    // Built to run on the X display: SDL's real video driver, not the dummy one.
    EXPECT_FALSE(native::sdl::Video::headless()) << native::sdl::Video::driver();
#endif
    input_test::forgetEngineInputs();
    auto stage = stagekit::display::Stage::create(nullptr, 640, 360);
    stagekit::ui::StageInput::attach(stage);
    std::vector<int> seen;
    int now = 0;
    auto game = orb::OrbGame::make(
        640, 360,
        [&seen] {
            auto s = WatchW::make();
            s->seen = &seen;
            return std::static_pointer_cast<orb::OrbState>(s);
        },
        60, 60, true);
    game->getTimer = [&now] { return now; };
    stage->addChild(game);
    auto frame = [&] {
        native::sdl::Events::poll([](const native::sdl::WindowEvent&) {});
        now += 17;
        stage->frame();
    };

    frame();
    push(SDL_KEYDOWN);
    frame();
    frame();
    push(SDL_KEYUP);
    frame();
    frame();
    EXPECT_EQ(seen,
              (std::vector<int>{S::RELEASED, S::JUST_PRESSED, S::PRESSED, S::JUST_RELEASED, S::RELEASED}));

    stagekit::ui::StageInput::detach();
    input_test::forgetEngineInputs();
    OrbG::game = nullptr;
}

}  // namespace
