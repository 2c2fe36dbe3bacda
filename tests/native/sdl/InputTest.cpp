// SDL input records translated into the display layer's key codes, pointer,
// touch and gamepad events, and handed by the event pump to the installed sink.
#include "native/sdl/Input.h"

#include <SDL.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "native/sdl/Events.h"
#include "native/sdl/Video.h"
#include "tests/support/ScratchDir.h"

namespace {

using native::sdl::InputEvent;
namespace Input = native::sdl::Input;
using Kind = InputEvent::Kind;

SDL_Event key(Uint32 type, SDL_Keycode sym, SDL_Scancode sc, Uint16 mod = KMOD_NONE) {
    SDL_Event e;
    SDL_zero(e);
    e.type = type;
    e.key.keysym.sym = sym;
    e.key.keysym.scancode = sc;
    e.key.keysym.mod = mod;
    return e;
}

TEST(Input, KeyCodesAndCharCodes) {
    struct Case {
        const char* what;
        SDL_Keycode sym;
        SDL_Scancode sc;
        Uint16 mod;
        int keyCode, charCode, location;
    };
    const Case cases[] = {
        {"a", SDLK_a, SDL_SCANCODE_A, KMOD_NONE, 65, 97, 0},
        {"shift+w", SDLK_w, SDL_SCANCODE_W, KMOD_LSHIFT, 87, 87, 0},
        {"caps s", SDLK_s, SDL_SCANCODE_S, KMOD_CAPS, 83, 83, 0},
        {"ctrl+z keeps its letter", SDLK_z, SDL_SCANCODE_Z, KMOD_LCTRL, 90, 122, 0},
        {"alt+d keeps its letter", SDLK_d, SDL_SCANCODE_D, KMOD_LALT, 68, 100, 0},
        {"non-Latin layout falls back to the scancode", 0x0444, SDL_SCANCODE_A, KMOD_NONE, 65, 97, 0},
        {"digit 1", SDLK_1, SDL_SCANCODE_1, KMOD_NONE, 49, 49, 0},
        {"digit 0", SDLK_0, SDL_SCANCODE_0, KMOD_NONE, 48, 48, 0},
        {"shift+1", SDLK_1, SDL_SCANCODE_1, KMOD_LSHIFT, 49, 33, 0},
        {"keypad 7", SDLK_KP_7, SDL_SCANCODE_KP_7, KMOD_NUM, 103, 55, 3},
        {"keypad enter", SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, KMOD_NONE, 13, 13, 3},
        {"enter", SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_NONE, 13, 13, 0},
        {"escape", SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, KMOD_NONE, 27, 27, 0},
        {"space", SDLK_SPACE, SDL_SCANCODE_SPACE, KMOD_NONE, 32, 32, 0},
        {"backspace", SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, KMOD_NONE, 8, 8, 0},
        {"left shift", SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, KMOD_NONE, 16, 0, 1},
        {"right ctrl", SDLK_RCTRL, SDL_SCANCODE_RCTRL, KMOD_NONE, 17, 0, 2},
        {"left arrow", SDLK_LEFT, SDL_SCANCODE_LEFT, KMOD_NONE, 37, 0, 0},
        {"down arrow", SDLK_DOWN, SDL_SCANCODE_DOWN, KMOD_NONE, 40, 0, 0},
        {"F1", SDLK_F1, SDL_SCANCODE_F1, KMOD_NONE, 112, 0, 0},
        {"F12", SDLK_F12, SDL_SCANCODE_F12, KMOD_NONE, 123, 0, 0},
        {"windows", SDLK_LGUI, SDL_SCANCODE_LGUI, KMOD_NONE, 15, 0, 1},
        {"print screen", SDLK_PRINTSCREEN, SDL_SCANCODE_PRINTSCREEN, KMOD_NONE, 301, 0, 0},
        {"menu", SDLK_APPLICATION, SDL_SCANCODE_APPLICATION, KMOD_NONE, 302, 0, 0},
        {"semicolon", SDLK_SEMICOLON, SDL_SCANCODE_SEMICOLON, KMOD_NONE, 186, 59, 0},
        {"quote", SDLK_QUOTE, SDL_SCANCODE_APOSTROPHE, KMOD_NONE, 222, 39, 0},
        {"delete", SDLK_DELETE, SDL_SCANCODE_DELETE, KMOD_NONE, 46, 127, 0},
        {"keypad 0", SDLK_KP_0, SDL_SCANCODE_KP_0, KMOD_NUM, 96, 48, 3},
        {"keypad *", SDLK_KP_MULTIPLY, SDL_SCANCODE_KP_MULTIPLY, KMOD_NONE, 106, 42, 3},
        {"keypad period", SDLK_KP_PERIOD, SDL_SCANCODE_KP_PERIOD, KMOD_NUM, 110, 46, 3},
        {"shift+semicolon", SDLK_SEMICOLON, SDL_SCANCODE_SEMICOLON, KMOD_LSHIFT, 186, 58, 0},
        {"slash", SDLK_SLASH, SDL_SCANCODE_SLASH, KMOD_NONE, 191, 47, 0},
        {"tab", SDLK_TAB, SDL_SCANCODE_TAB, KMOD_NONE, 9, 9, 0},
        {"page up", SDLK_PAGEUP, SDL_SCANCODE_PAGEUP, KMOD_NONE, 33, 0, 0},
        {"right alt", SDLK_RALT, SDL_SCANCODE_RALT, KMOD_NONE, 18, 0, 2},
        {"num lock", SDLK_NUMLOCKCLEAR, SDL_SCANCODE_NUMLOCKCLEAR, KMOD_NONE, 144, 0, 0},
        {"unknown key", SDLK_VOLUMEUP, SDL_SCANCODE_VOLUMEUP, KMOD_NONE, 0, 0, 0},
    };
    for (const Case& c : cases) {
        for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
            InputEvent out;
            ASSERT_TRUE(Input::translate(key(type, c.sym, c.sc, c.mod), out)) << c.what;
            EXPECT_EQ(out.kind, type == SDL_KEYDOWN ? Kind::KeyDown : Kind::KeyUp) << c.what;
            EXPECT_EQ(out.keyCode, c.keyCode) << c.what;
            EXPECT_EQ(out.charCode, c.charCode) << c.what;
            EXPECT_EQ(out.keyLocation, c.location) << c.what;
        }
    }
}

TEST(Input, EveryLetterHasItsCharacterOnDownAndUp) {
    for (int i = 0; i < 26; ++i) {
        for (Uint16 mod : {KMOD_NONE, KMOD_LCTRL, KMOD_LALT, KMOD_LSHIFT}) {
            InputEvent down, up;
            Input::translate(key(SDL_KEYDOWN, SDLK_a + i, static_cast<SDL_Scancode>(SDL_SCANCODE_A + i), mod),
                             down);
            Input::translate(key(SDL_KEYUP, SDLK_a + i, static_cast<SDL_Scancode>(SDL_SCANCODE_A + i), mod),
                             up);
            EXPECT_NE(down.charCode, 0) << char('a' + i);
            EXPECT_EQ(down.charCode, up.charCode) << char('a' + i);
            EXPECT_EQ(down.keyCode, 65 + i);
        }
    }
}

TEST(Input, RepeatAndModifiers) {
    SDL_Event e = key(SDL_KEYDOWN, SDLK_d, SDL_SCANCODE_D, KMOD_LSHIFT | KMOD_RCTRL);
    e.key.repeat = 1;
    InputEvent out;
    ASSERT_TRUE(Input::translate(e, out));
    EXPECT_TRUE(out.repeat);
    EXPECT_TRUE(out.shift);
    EXPECT_TRUE(out.ctrl);
    EXPECT_FALSE(out.alt);
}

TEST(Input, MouseButtonsWheelAndLeave) {
    struct {
        Uint8 button;
        Uint32 type;
        bool translated;
        Kind kind;
        int index;
    } cases[] = {
        {SDL_BUTTON_LEFT, SDL_MOUSEBUTTONDOWN, true, Kind::MouseDown, 0},
        {SDL_BUTTON_MIDDLE, SDL_MOUSEBUTTONDOWN, true, Kind::MouseDown, 1},
        {SDL_BUTTON_RIGHT, SDL_MOUSEBUTTONUP, true, Kind::MouseUp, 2},
        {SDL_BUTTON_X1, SDL_MOUSEBUTTONDOWN, false, Kind::MouseDown, 0},
    };
    for (auto& c : cases) {
        SDL_Event e;
        SDL_zero(e);
        e.type = c.type;
        e.button.button = c.button;
        e.button.x = 30;
        e.button.y = 40;
        InputEvent out;
        ASSERT_EQ(Input::translate(e, out), c.translated) << int(c.button);
        if (!c.translated) continue;
        EXPECT_EQ(out.kind, c.kind);
        EXPECT_EQ(out.button, c.index);
        EXPECT_DOUBLE_EQ(out.x, 30);
        EXPECT_DOUBLE_EQ(out.y, 40);
    }

    SDL_Event touchMouse;
    SDL_zero(touchMouse);
    touchMouse.type = SDL_MOUSEBUTTONDOWN;
    touchMouse.button.button = SDL_BUTTON_LEFT;
    touchMouse.button.which = SDL_TOUCH_MOUSEID;
    InputEvent ignored;
    EXPECT_FALSE(Input::translate(touchMouse, ignored)) << "touches arrive as touch events only";

    SDL_Event wheel;
    SDL_zero(wheel);
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = 2;
    InputEvent w;
    ASSERT_TRUE(Input::translate(wheel, w));
    EXPECT_EQ(w.kind, Kind::MouseWheel);
    EXPECT_EQ(w.delta, 2);
    wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    ASSERT_TRUE(Input::translate(wheel, w));
    EXPECT_EQ(w.delta, -2);

    SDL_Event leave;
    SDL_zero(leave);
    leave.type = SDL_WINDOWEVENT;
    leave.window.event = SDL_WINDOWEVENT_LEAVE;
    InputEvent l;
    ASSERT_TRUE(Input::translate(leave, l));
    EXPECT_EQ(l.kind, Kind::MouseLeave);
}

SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e;
    SDL_zero(e);
    e.type = type;
    e.tfinger.touchId = 7;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    e.tfinger.pressure = 0.5f;
    return e;
}

TEST(Input, TouchIdsThroughBeginMoveEnd) {
    Input::resetPads();
    Input::setTouchArea(1000, 500);
    InputEvent a, b, m, endA, c;
    ASSERT_TRUE(Input::translate(finger(SDL_FINGERDOWN, 0x7FFFFFFF12345678LL, 0.5f, 0.5f), a));
    ASSERT_TRUE(Input::translate(finger(SDL_FINGERDOWN, 99, 0.1f, 0.2f), b));
    EXPECT_EQ(a.kind, Kind::TouchBegin);
    EXPECT_NE(a.touchId, b.touchId);
    EXPECT_TRUE(a.primary);
    EXPECT_FALSE(b.primary);
    EXPECT_DOUBLE_EQ(a.x, 500);
    EXPECT_DOUBLE_EQ(a.y, 250);
    EXPECT_FLOAT_EQ(static_cast<float>(a.pressure), 0.5f);

    ASSERT_TRUE(Input::translate(finger(SDL_FINGERMOTION, 99, 0.2f, 0.2f), m));
    EXPECT_EQ(m.kind, Kind::TouchMove);
    EXPECT_EQ(m.touchId, b.touchId);
    EXPECT_NEAR(m.x, 200, 1e-4);

    ASSERT_TRUE(Input::translate(finger(SDL_FINGERUP, 0x7FFFFFFF12345678LL, 0.5f, 0.5f), endA));
    EXPECT_EQ(endA.kind, Kind::TouchEnd);
    EXPECT_EQ(endA.touchId, a.touchId);
    // The lifted finger's id is free again; motion of an unknown finger is dropped.
    ASSERT_TRUE(Input::translate(finger(SDL_FINGERDOWN, 5, 0.f, 0.f), c));
    EXPECT_EQ(c.touchId, a.touchId);
    InputEvent stray;
    EXPECT_FALSE(Input::translate(finger(SDL_FINGERMOTION, 12345, 0.f, 0.f), stray));
    Input::resetPads();
}

// The main loop's event pump hands every polled input event to the installed
// sink, with every field translated.
TEST(Input, PolledEventsReachTheInstalledSinkWithEveryField) {
    native::sdl::Video::ensure();
    std::vector<InputEvent> got;
    Input::install([&](const InputEvent& e) { got.push_back(e); });

    SDL_Event down = key(SDL_KEYDOWN, SDLK_w, SDL_SCANCODE_W, KMOD_LSHIFT);
    down.key.repeat = 1;
    SDL_PushEvent(&down);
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
    native::sdl::Events::poll([](const native::sdl::WindowEvent&) {});

    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0].kind, Kind::KeyDown);
    EXPECT_EQ(got[0].keyCode, 87);
    EXPECT_EQ(got[0].charCode, 87);
    EXPECT_TRUE(got[0].shift);
    EXPECT_TRUE(got[0].repeat);
    EXPECT_EQ(got[1].kind, Kind::TextInput);
    EXPECT_EQ(got[1].text, "\xc3\xa9");
    EXPECT_EQ(got[2].kind, Kind::MouseWheel);
    EXPECT_EQ(got[2].delta, 2);

    // A null sink stops delivery.
    Input::install(nullptr);
    SDL_PushEvent(&down);
    native::sdl::Events::poll([](const native::sdl::WindowEvent&) {});
    EXPECT_EQ(got.size(), 3u);
}

// A mapping file is read only when it is a regular file of at most 1 MiB,
// whether SDL_GAMECONTROLLERCONFIG_FILE names it or it is added from the
// storage folder: a pipe, a folder or a larger file is named on stderr in one
// line and ignored at once, and a good file's mappings are known. Each case
// runs in a child process, killed after a cap well beyond any honest start,
// since a start that waits on a pipe never returns.
TEST(InputMappingFiles, OnlyRegularFilesWithinTheirBoundAreRead) {
    const std::filesystem::path dir = orbtest::scratchDir("pad-mappings");
    std::filesystem::create_directories(dir);
    const std::string pipe = (dir / "pipe.txt").string(), large = (dir / "large.txt").string(),
                      good = (dir / "good.txt").string(), missing = (dir / "missing.txt").string(),
                      log = (dir / "stderr.txt").string();
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    { std::ofstream(large).put('#'); }
    ASSERT_EQ(::truncate(large.c_str(), off_t(2) << 20), 0);  // sparse: costs nothing
    const char* guid = "03000000aa0b0000cc0d000000000000";
    { std::ofstream(good) << guid << ",Test Pad,a:b0,b:b1,leftx:a0,lefty:a1,platform:Linux,\n"; }
    struct Case {
        std::string path, reason;  // reason: "" for a file that is read
        bool byName;               // named by the variable, else added from the storage folder
    };
    const Case cases[] = {
        {pipe, "not a regular file", true},
        {pipe, "not a regular file", false},
        {large, "larger than 1048576 bytes", true},
        {large, "larger than 1048576 bytes", false},
        {dir.string(), "it is a folder, not a file", true},
        {missing, "No such file or directory", true},
        {missing, "", false},  // an absent storage file is no fault
        {good, "", true},
        {good, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path + (c.byName ? " named" : " added"));
        int done[2];  // the child's end closes when it exits
        ASSERT_EQ(::pipe(done), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(done[0]);
            // A start of its own, whatever this process started before.
            for (int i = 0; i < 16 && SDL_WasInit(SDL_INIT_GAMECONTROLLER); ++i)
                SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
            int err = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            ::dup2(err, 2);
            if (c.byName) {
                ::setenv("SDL_GAMECONTROLLERCONFIG_FILE", c.path.c_str(), 1);
                Input::install([](const InputEvent&) {});
            } else {
                ::unsetenv("SDL_GAMECONTROLLERCONFIG_FILE");
                Input::install([](const InputEvent&) {});
                Input::addMappingsFile(c.path);
            }
            char* mapping = SDL_GameControllerMappingForGUID(SDL_JoystickGetGUIDFromString(guid));
            std::_Exit(mapping ? 10 : 11);
        }
        ::close(done[1]);
        pollfd end{done[0], POLLIN, 0};
        if (::poll(&end, 1, 30000) == 0) {
            ADD_FAILURE() << "the start waits on the mapping file";
            ::kill(child, SIGKILL);
        }
        ::close(done[0]);
        int status = 0;
        ::waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, c.path == good ? 10 : 11);
        std::ifstream in(log);
        const std::string said((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(said,
                  c.reason.empty() ? "" : "Gamepad mappings: " + c.path + " is ignored: " + c.reason + "\n");
    }
    std::filesystem::remove_all(dir);
}

// Gamepads through SDL's virtual joysticks, which SDL maps as game controllers.
class Gamepads : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS), 0) << SDL_GetError();
        Input::resetPads();
        drain();
    }
    void TearDown() override {
        Input::resetPads();
        for (int idx : attached)
            if (idx >= 0) SDL_JoystickDetachVirtual(idx);
        drain();
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
    // The input records of every pending SDL event.
    std::vector<InputEvent> drain() {
        std::vector<InputEvent> out;
        SDL_PumpEvents();
        SDL_GameControllerUpdate();
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            InputEvent ev;
            if (Input::translate(e, ev)) out.push_back(ev);
            if (e.type == SDL_CONTROLLERDEVICEREMOVED && ev.kind == Kind::PadRemoved)
                closed.push_back(ev.pad);
        }
        return out;
    }
    int attach() {
        int idx = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6, 15, 0);
        attached.push_back(idx);
        return idx;
    }
    static const InputEvent* find(const std::vector<InputEvent>& v, Kind k) {
        for (auto& e : v)
            if (e.kind == k) return &e;
        return nullptr;
    }
    std::vector<int> attached;
    std::vector<int> closed;
};

TEST_F(Gamepads, AddedPressedMovedRemovedWithStableSlots) {
    int first = attach();
    ASSERT_GE(first, 0) << SDL_GetError();
    auto ev = drain();
    const InputEvent* added = find(ev, Kind::PadAdded);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->pad, 0);
    EXPECT_FALSE(added->padId.empty());

    int second = attach();
    ASSERT_GE(second, 0);
    ev = drain();
    added = find(ev, Kind::PadAdded);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->pad, 1);

    // Button A of the second pad, its left stick and its trigger.
    SDL_Joystick* js = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(second));
    ASSERT_NE(js, nullptr);
    SDL_JoystickSetVirtualButton(js, SDL_CONTROLLER_BUTTON_A, 1);
    SDL_JoystickSetVirtualAxis(js, SDL_CONTROLLER_AXIS_LEFTX, -32768);
    SDL_JoystickSetVirtualAxis(js, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
    ev = drain();
    bool sawA = false, sawX = false, sawTrigger = false;
    for (auto& e : ev) {
        if (e.kind != Kind::PadControl) continue;
        EXPECT_EQ(e.pad, 1);
        if (e.control == 6) sawA = e.value == 1;
        if (e.control == 0) sawX = e.value == -1;
        if (e.control == 5) sawTrigger = e.value == 1;
    }
    EXPECT_TRUE(sawA);
    EXPECT_TRUE(sawX);
    EXPECT_TRUE(sawTrigger);

    // Removing the first pad leaves the second in its slot, and a new pad
    // takes the free one.
    ASSERT_EQ(SDL_JoystickDetachVirtual(first), 0);
    attached[0] = -1;
    ev = drain();
    const InputEvent* removed = find(ev, Kind::PadRemoved);
    ASSERT_NE(removed, nullptr);
    EXPECT_EQ(removed->pad, 0);
    for (int slot : closed) Input::closeSlotForTest(slot);

    SDL_JoystickSetVirtualButton(js, SDL_CONTROLLER_BUTTON_B, 1);
    ev = drain();
    const InputEvent* b = find(ev, Kind::PadControl);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->pad, 1) << "the second pad keeps its slot";

    int third = attach();
    ASSERT_GE(third, 0);
    ev = drain();
    added = find(ev, Kind::PadAdded);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->pad, 0) << "a new pad takes the first free slot";
}

TEST_F(Gamepads, TriggersReadZeroAtRestAndOneFullyPressed) {
    int idx = attach();
    ASSERT_GE(idx, 0) << SDL_GetError();
    drain();
    SDL_Joystick* js = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(idx));
    ASSERT_NE(js, nullptr);
    for (auto [raw, expected] : {std::pair{32767, 1.0}, std::pair{-32768, 0.0}}) {
        SDL_JoystickSetVirtualAxis(js, SDL_CONTROLLER_AXIS_TRIGGERLEFT, static_cast<Sint16>(raw));
        auto ev = drain();
        const InputEvent* t = nullptr;
        for (auto& e : ev)
            if (e.kind == Kind::PadControl && e.control == 4) t = &e;
        ASSERT_NE(t, nullptr) << raw;
        EXPECT_DOUBLE_EQ(t->value, expected) << raw;
    }
}

}  // namespace
