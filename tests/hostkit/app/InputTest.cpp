// Input delivered by the main loop's event pump to the receiver as the
// neutral records of hostkit::app::Input.
#include "hostkit/app/Input.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "native/sdl/Events.h"
#include "native/sdl/Video.h"

namespace {

using hostkit::app::InputEvent;
using Kind = InputEvent::Kind;

TEST(HostInput, PolledEventsReachTheReceiverWithEveryField) {
    // SDL's event queue must be up before any event is pushed or polled.
    native::sdl::Video::ensure();
    std::vector<InputEvent> got;
    hostkit::app::Input::deliverTo([&](const InputEvent& e) { got.push_back(e); });

    SDL_Event key;
    // Fields left unset stay zero, so only those set here reach the conversion.
    SDL_zero(key);
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_w;
    key.key.keysym.scancode = SDL_SCANCODE_W;
    key.key.keysym.mod = KMOD_LSHIFT;
    // Any nonzero repeat is expected to come out as repeat true.
    key.key.repeat = 1;
    SDL_PushEvent(&key);
    SDL_Event text;
    SDL_zero(text);
    text.type = SDL_TEXTINPUT;
    SDL_strlcpy(text.text.text, "\xc3\xa9", sizeof text.text.text);
    SDL_PushEvent(&text);
    SDL_Event wheel;
    SDL_zero(wheel);
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = 2;
    SDL_PushEvent(&wheel);
    // Polling drains the queue. Input goes to the receiver, and the window-event callback here
    // ignores what it gets.
    native::sdl::Events::poll([](const native::sdl::WindowEvent&) {});

    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0].kind, Kind::KeyDown);
    // keyCode and charCode are both expected to be 87 for SDLK_w held with left shift.
    EXPECT_EQ(got[0].keyCode, 87);
    EXPECT_EQ(got[0].charCode, 87);
    EXPECT_TRUE(got[0].shift);
    EXPECT_TRUE(got[0].repeat);
    EXPECT_EQ(got[1].kind, Kind::TextInput);
    EXPECT_EQ(got[1].text, "\xc3\xa9");
    EXPECT_EQ(got[2].kind, Kind::MouseWheel);
    EXPECT_EQ(got[2].delta, 2);

    // A null receiver stops delivery.
    hostkit::app::Input::deliverTo(nullptr);
    // The same key event is pushed again. With no receiver, got is expected to stay at three.
    SDL_PushEvent(&key);
    native::sdl::Events::poll([](const native::sdl::WindowEvent&) {});
    EXPECT_EQ(got.size(), 3u);
}

}  // namespace
