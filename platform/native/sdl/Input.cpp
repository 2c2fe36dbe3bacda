#include "native/sdl/Input.h"

#include <SDL.h>

#include <algorithm>
#include <iostream>
#include <map>
#include <vector>

#include "native/sdl/Video.h"
#include "runtime/Exception.h"
#include "runtime/File.h"
#include "runtime/Shown.h"

namespace native::sdl::Input {

namespace {

Sink& sink() {
    static auto* s = new Sink();
    return *s;
}

double touchW = 0, touchH = 0;

// Window units to drawable pixels for the event's window (1 when unknown).
void pixelScale(std::uint32_t windowId, double& sx, double& sy) {
    sx = sy = 1;
    SDL_Window* w = windowId ? SDL_GetWindowFromID(windowId) : nullptr;
    if (!w) return;
    int ww = 0, wh = 0, dw = 0, dh = 0;
    SDL_GetWindowSize(w, &ww, &wh);
    SDL_GL_GetDrawableSize(w, &dw, &dh);
    if (ww > 0 && wh > 0 && dw > 0 && dh > 0) {
        sx = static_cast<double>(dw) / ww;
        sy = static_cast<double>(dh) / wh;
    }
}

void touchArea(std::uint32_t windowId, double& w, double& h) {
    w = touchW;
    h = touchH;
    SDL_Window* win = windowId ? SDL_GetWindowFromID(windowId) : nullptr;
    if (!win) return;
    int dw = 0, dh = 0;
    SDL_GL_GetDrawableSize(win, &dw, &dh);
    if (dw > 0 && dh > 0) {
        w = dw;
        h = dh;
    }
}

void modifiers(std::uint16_t mod, InputEvent& out) {
    out.ctrl = (mod & KMOD_CTRL) != 0;
    out.alt = (mod & KMOD_ALT) != 0;
    out.shift = (mod & KMOD_SHIFT) != 0;
}

// --- touch ids: SDL's 64-bit finger ids become small 32-bit ids, reused once lifted.
struct Finger {
    SDL_TouchID device;
    SDL_FingerID finger;
    int id;
};
std::vector<Finger>& fingers() {
    static auto* f = new std::vector<Finger>();
    return *f;
}
int fingerId(SDL_TouchID dev, SDL_FingerID f, bool create, bool* primary) {
    auto& list = fingers();
    for (auto& x : list)
        if (x.device == dev && x.finger == f) {
            if (primary) *primary = &x == &list.front();
            return x.id;
        }
    if (!create) return -1;
    int id = 0;
    for (bool taken = true; taken; ++id) {
        taken = false;
        for (auto& x : list) taken = taken || x.id == id;
        if (!taken) break;
    }
    if (primary) *primary = list.empty();
    list.push_back({dev, f, id});
    return id;
}
void releaseFinger(SDL_TouchID dev, SDL_FingerID f) {
    auto& list = fingers();
    list.erase(std::remove_if(list.begin(), list.end(),
                              [&](const Finger& x) { return x.device == dev && x.finger == f; }),
               list.end());
}

// --- gamepad slots: a removed pad's slot stays empty until a new pad takes it,
// so the slots of pads still connected never move.
struct Pad {
    SDL_GameController* controller = nullptr;
    SDL_JoystickID instance = -1;
};
std::vector<Pad>& pads() {
    static auto* p = new std::vector<Pad>();
    return *p;
}
int slotOf(SDL_JoystickID instance) {
    auto& list = pads();
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].controller && list[i].instance == instance) return static_cast<int>(i);
    return -1;
}

bool openPad(int deviceIndex, InputEvent& out) {
    if (!SDL_IsGameController(deviceIndex)) return false;  // raw joysticks have no standard control order
    SDL_JoystickID instance = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    if (slotOf(instance) >= 0) return false;  // already open (announced twice at start-up)
    SDL_GameController* gc = SDL_GameControllerOpen(deviceIndex);
    if (!gc) return false;
    auto& list = pads();
    std::size_t slot = 0;
    while (slot < list.size() && list[slot].controller) ++slot;
    if (slot == list.size()) list.push_back({});
    list[slot] = {gc, instance};
    out.kind = InputEvent::Kind::PadAdded;
    out.pad = static_cast<int>(slot);
    const char* name = SDL_GameControllerName(gc);
    if (!name) name = SDL_JoystickName(SDL_GameControllerGetJoystick(gc));
    out.padName = name ? name : "";
    char guid[64] = {0};
    SDL_JoystickGetGUIDString(SDL_JoystickGetGUID(SDL_GameControllerGetJoystick(gc)), guid, sizeof guid);
    out.padId = guid;
    return true;
}

double axisValue(int axis, int raw) {
    if (axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT || axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT)
        return std::clamp(raw / 32767.0, 0.0, 1.0);  // 0 at rest, 1 fully pressed
    return std::clamp(raw / 32767.0, -1.0, 1.0);
}

// US-layout characters of the shifted number row and punctuation.
int shifted(int c) {
    static const char* plain = "1234567890-=[]\\;',./`";
    static const char* shift = "!@#$%^&*()_+{}|:\"<>?~";
    for (int i = 0; plain[i]; ++i)
        if (plain[i] == c) return shift[i];
    return c;
}

// One key table: the display layer's key code, the character a key types and
// where it sits on the keyboard, for every key that is not a letter. Keys known
// by their place (SDL scancodes) are looked up first, then keys known by what
// the layout makes of them (SDL keycodes).
constexpr int kTyped = -1;  // the character the layout gives the key

struct KeyRow {
    std::int32_t code;  // a scancode in kPlaces, a keycode in kLayoutKeys
    int keyCode;
    int charCode;      // kTyped: the layout's character, shifted as a US keyboard
    int location = 0;  // 0 standard, 1 left, 2 right, 3 numeric keypad
};

constexpr KeyRow kPlaces[] = {
    {SDL_SCANCODE_1, 49, kTyped},
    {SDL_SCANCODE_2, 50, kTyped},
    {SDL_SCANCODE_3, 51, kTyped},
    {SDL_SCANCODE_4, 52, kTyped},
    {SDL_SCANCODE_5, 53, kTyped},
    {SDL_SCANCODE_6, 54, kTyped},
    {SDL_SCANCODE_7, 55, kTyped},
    {SDL_SCANCODE_8, 56, kTyped},
    {SDL_SCANCODE_9, 57, kTyped},
    {SDL_SCANCODE_0, 48, kTyped},
    {SDL_SCANCODE_KP_1, 97, '1', 3},
    {SDL_SCANCODE_KP_2, 98, '2', 3},
    {SDL_SCANCODE_KP_3, 99, '3', 3},
    {SDL_SCANCODE_KP_4, 100, '4', 3},
    {SDL_SCANCODE_KP_5, 101, '5', 3},
    {SDL_SCANCODE_KP_6, 102, '6', 3},
    {SDL_SCANCODE_KP_7, 103, '7', 3},
    {SDL_SCANCODE_KP_8, 104, '8', 3},
    {SDL_SCANCODE_KP_9, 105, '9', 3},
    {SDL_SCANCODE_KP_0, 96, '0', 3},
    {SDL_SCANCODE_KP_MULTIPLY, 106, '*', 3},
    {SDL_SCANCODE_KP_PLUS, 107, '+', 3},
    {SDL_SCANCODE_KP_MINUS, 109, '-', 3},
    {SDL_SCANCODE_KP_PERIOD, 110, '.', 3},
    {SDL_SCANCODE_KP_DIVIDE, 111, '/', 3},
    {SDL_SCANCODE_KP_ENTER, 13, 13, 3},
    {SDL_SCANCODE_F1, 112, kTyped},
    {SDL_SCANCODE_F2, 113, kTyped},
    {SDL_SCANCODE_F3, 114, kTyped},
    {SDL_SCANCODE_F4, 115, kTyped},
    {SDL_SCANCODE_F5, 116, kTyped},
    {SDL_SCANCODE_F6, 117, kTyped},
    {SDL_SCANCODE_F7, 118, kTyped},
    {SDL_SCANCODE_F8, 119, kTyped},
    {SDL_SCANCODE_F9, 120, kTyped},
    {SDL_SCANCODE_F10, 121, kTyped},
    {SDL_SCANCODE_F11, 122, kTyped},
    {SDL_SCANCODE_F12, 123, kTyped},
    {SDL_SCANCODE_SEMICOLON, 186, kTyped},
    {SDL_SCANCODE_EQUALS, 187, kTyped},
    {SDL_SCANCODE_COMMA, 188, kTyped},
    {SDL_SCANCODE_MINUS, 189, kTyped},
    {SDL_SCANCODE_PERIOD, 190, kTyped},
    {SDL_SCANCODE_SLASH, 191, kTyped},
    {SDL_SCANCODE_GRAVE, 192, kTyped},
    {SDL_SCANCODE_LEFTBRACKET, 219, kTyped},
    {SDL_SCANCODE_BACKSLASH, 220, kTyped},
    {SDL_SCANCODE_RIGHTBRACKET, 221, kTyped},
    {SDL_SCANCODE_APOSTROPHE, 222, kTyped},
};

constexpr KeyRow kLayoutKeys[] = {
    {SDLK_BACKSPACE, 8, 8},     {SDLK_TAB, 9, 9},
    {SDLK_RETURN, 13, 13},      {SDLK_LSHIFT, 16, 0, 1},
    {SDLK_RSHIFT, 16, 0, 2},    {SDLK_LCTRL, 17, 0, 1},
    {SDLK_RCTRL, 17, 0, 2},     {SDLK_LALT, 18, 0, 1},
    {SDLK_RALT, 18, 0, 2},      {SDLK_PAUSE, 19, 0},
    {SDLK_CAPSLOCK, 20, 0},     {SDLK_ESCAPE, 27, 27},
    {SDLK_SPACE, 32, 32},       {SDLK_PAGEUP, 33, 0},
    {SDLK_PAGEDOWN, 34, 0},     {SDLK_END, 35, 0},
    {SDLK_HOME, 36, 0},         {SDLK_LEFT, 37, 0},
    {SDLK_UP, 38, 0},           {SDLK_RIGHT, 39, 0},
    {SDLK_DOWN, 40, 0},         {SDLK_INSERT, 45, 0},
    {SDLK_DELETE, 46, 127},     {SDLK_LGUI, 15, 0, 1},
    {SDLK_RGUI, 15, 0, 2},      {SDLK_NUMLOCKCLEAR, 144, 0},
    {SDLK_SCROLLLOCK, 145, 0},  {SDLK_PRINTSCREEN, 301, 0},
    {SDLK_APPLICATION, 302, 0}, {SDLK_MENU, 302, 0},
};

template <std::size_t N>
const KeyRow* rowOf(const KeyRow (&table)[N], std::int32_t code) {
    for (const KeyRow& row : table)
        if (row.code == code) return &row;
    return nullptr;
}

// The letter a key stands for ('a' to 'z'): the layout's letter, or on a
// layout without Latin letters the letter at the key's place; 0 for none.
int letterOf(std::int32_t sym, int sc) {
    if (sym >= SDLK_a && sym <= SDLK_z) return 'a' + (sym - SDLK_a);
    if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z) return 'a' + (sc - SDL_SCANCODE_A);
    return 0;
}

// The layout's character of a printable key, shifted as a US keyboard would.
int typedCharacter(std::int32_t sym, bool shift) {
    if (sym >= 33 && sym < 127) return shift ? shifted(sym) : sym;
    if (sym >= 0xA0 && sym < 0x40000000) return sym;  // a layout's non-ASCII character
    return 0;
}

}  // namespace

int keyCodeFor(std::int32_t sym, int sc) {
    if (int letter = letterOf(sym, sc)) return letter - 'a' + 65;
    if (const KeyRow* row = rowOf(kPlaces, sc)) return row->keyCode;
    if (const KeyRow* row = rowOf(kLayoutKeys, sym)) return row->keyCode;
    return 0;
}

int charCodeFor(std::int32_t sym, int sc, std::uint16_t mod) {
    const bool shift = (mod & KMOD_SHIFT) != 0;
    const bool caps = (mod & KMOD_CAPS) != 0;
    if (int letter = letterOf(sym, sc)) return (shift != caps) ? letter - 32 : letter;
    if (const KeyRow* row = rowOf(kPlaces, sc); row && row->charCode != kTyped) return row->charCode;
    if (const KeyRow* row = rowOf(kLayoutKeys, sym)) return row->charCode;
    return typedCharacter(sym, shift);
}

int keyLocationFor(std::int32_t sym, int sc) {
    if (const KeyRow* row = rowOf(kLayoutKeys, sym); row && row->location) return row->location;
    if (const KeyRow* row = rowOf(kPlaces, sc)) return row->location;
    return 0;
}

namespace {

bool translateKey(const SDL_KeyboardEvent& e, InputEvent& out) {
    out.kind = e.type == SDL_KEYDOWN ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp;
    const SDL_Keysym& k = e.keysym;
    out.keyCode = keyCodeFor(k.sym, k.scancode);
    out.charCode = charCodeFor(k.sym, k.scancode, k.mod);
    out.keyLocation = keyLocationFor(k.sym, k.scancode);
    out.repeat = e.repeat != 0;
    modifiers(k.mod, out);
    return true;
}

// Pointer positions in drawable pixels; touches arrive as touch events, not
// as the mouse SDL synthesises from them.
bool translateMotion(const SDL_MouseMotionEvent& e, InputEvent& out) {
    if (e.which == SDL_TOUCH_MOUSEID) return false;
    double sx = 1, sy = 1;
    pixelScale(e.windowID, sx, sy);
    out.kind = InputEvent::Kind::MouseMove;
    out.x = e.x * sx;
    out.y = e.y * sy;
    modifiers(SDL_GetModState(), out);
    return true;
}

bool translateButton(const SDL_MouseButtonEvent& e, InputEvent& out) {
    if (e.which == SDL_TOUCH_MOUSEID) return false;
    int b = e.button == SDL_BUTTON_LEFT     ? 0
            : e.button == SDL_BUTTON_MIDDLE ? 1
            : e.button == SDL_BUTTON_RIGHT  ? 2
                                            : -1;
    if (b < 0) return false;  // X1 and X2 are not used
    double sx = 1, sy = 1;
    pixelScale(e.windowID, sx, sy);
    out.kind = e.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Kind::MouseDown : InputEvent::Kind::MouseUp;
    out.button = b;
    out.x = e.x * sx;
    out.y = e.y * sy;
    modifiers(SDL_GetModState(), out);
    return true;
}

bool translateWheel(const SDL_MouseWheelEvent& e, InputEvent& out) {
    if (e.which == SDL_TOUCH_MOUSEID) return false;
    out.kind = InputEvent::Kind::MouseWheel;
    out.delta = e.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.y : e.y;
    if (out.delta == 0) return false;  // a purely horizontal scroll
    modifiers(SDL_GetModState(), out);
    return true;
}

bool translateWindow(const SDL_WindowEvent& e, InputEvent& out) {
    if (e.event == SDL_WINDOWEVENT_LEAVE) {
        out.kind = InputEvent::Kind::MouseLeave;
        return true;
    }
    if (e.event == SDL_WINDOWEVENT_ENTER) {
        out.kind = InputEvent::Kind::MouseEnter;
        return true;
    }
    return false;
}

bool translateTouch(const SDL_TouchFingerEvent& e, InputEvent& out) {
    double w = 0, h = 0;
    touchArea(e.windowID, w, h);
    bool primary = false;
    int id = fingerId(e.touchId, e.fingerId, e.type == SDL_FINGERDOWN, &primary);
    if (id < 0) return false;  // motion or lift of a finger that never went down here
    out.kind = e.type == SDL_FINGERDOWN     ? InputEvent::Kind::TouchBegin
               : e.type == SDL_FINGERMOTION ? InputEvent::Kind::TouchMove
                                            : InputEvent::Kind::TouchEnd;
    out.touchId = id;
    out.primary = primary;
    out.x = e.x * w;
    out.y = e.y * h;
    out.pressure = e.pressure;
    if (e.type == SDL_FINGERUP) releaseFinger(e.touchId, e.fingerId);
    return true;
}

// A pad control of the pad in `slot` (no event for a pad without one).
bool padControl(int slot, int control, double value, InputEvent& out) {
    if (slot < 0) return false;
    out.kind = InputEvent::Kind::PadControl;
    out.pad = slot;
    out.control = control;
    out.value = value;
    return true;
}

bool translatePad(const SDL_Event& e, InputEvent& out) {
    switch (e.type) {
        case SDL_CONTROLLERDEVICEADDED:
            return openPad(e.cdevice.which, out);
        case SDL_CONTROLLERDEVICEREMOVED: {
            int slot = slotOf(e.cdevice.which);
            if (slot < 0) return false;
            out.kind = InputEvent::Kind::PadRemoved;
            out.pad = slot;
            return true;  // the slot is freed after delivery (see deliver)
        }
        case SDL_CONTROLLERAXISMOTION:
            if (e.caxis.axis >= 6) return false;
            return padControl(slotOf(e.caxis.which), e.caxis.axis, axisValue(e.caxis.axis, e.caxis.value),
                              out);
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            return padControl(slotOf(e.cbutton.which), 6 + e.cbutton.button,
                              e.type == SDL_CONTROLLERBUTTONDOWN ? 1 : 0, out);
        default:
            return false;
    }
}

}  // namespace

bool translate(const SDL_Event& e, InputEvent& out) {
    out = InputEvent();
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            return translateKey(e.key, out);
        case SDL_MOUSEMOTION:
            return translateMotion(e.motion, out);
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            return translateButton(e.button, out);
        case SDL_MOUSEWHEEL:
            return translateWheel(e.wheel, out);
        case SDL_WINDOWEVENT:
            return translateWindow(e.window, out);
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            return translateTouch(e.tfinger, out);
        case SDL_TEXTINPUT:
            out.kind = InputEvent::Kind::TextInput;
            out.text = e.text.text;
            return !out.text.empty();
        default:
            return translatePad(e, out);
    }
}

namespace {
void closeSlot(int slot) {
    auto& list = pads();
    if (slot < 0 || slot >= static_cast<int>(list.size()) || !list[slot].controller) return;
    SDL_GameControllerClose(list[slot].controller);
    list[slot] = {};
}

// Mapping files are read as every file the program reads: only a regular
// file of at most this many bytes, opened without waiting on a pipe, and SDL
// is handed the text, never the path. SDL's adding of mappings grows with
// the square of their number (1 MiB of distinct mappings takes it some
// 1.5 s, 4 MiB over 40 s); the community database of every known pad is
// about half of the bound.
constexpr std::size_t kMaxMappingBytes = std::size_t(1) << 20;

// Adds the mappings of the file at `path`. A file that is refused or cannot
// be read is named on stderr with the reason, in one line; an absent one
// only when it was asked for by name (`absentIsQuiet` false).
bool addMappingsText(const std::string& path, bool absentIsQuiet) {
    std::string text;
    try {
        text = runtime::File::readText(path, kMaxMappingBytes);
    } catch (const runtime::Exception& e) {
        if (!absentIsQuiet || runtime::File::present(path))
            std::cerr << runtime::shownLine("Gamepad mappings: " + runtime::shown(path) +
                                            " is ignored: " + runtime::File::reason(e.text(), path))
                      << std::endl;
        return false;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(text.data(), static_cast<int>(text.size()));
    return rw && SDL_GameControllerAddMappingsFromRW(rw, 1) >= 0;
}

// Starts SDL's controller support without letting SDL open the file named by
// SDL_GAMECONTROLLERCONFIG_FILE itself (it would wait for ever on a pipe and
// read a file of any size): the file is read by loadUserMappings instead.
bool startControllers() {
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER)) return true;
    SDL_SetHintWithPriority(SDL_HINT_GAMECONTROLLERCONFIG_FILE, "", SDL_HINT_OVERRIDE);
    return SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
}

void loadUserMappings() {
    // SDL reads the mappings text of SDL_GAMECONTROLLERCONFIG itself; the file
    // SDL_GAMECONTROLLERCONFIG_FILE names and a gamecontrollerdb.txt beside
    // the program extend the database.
    if (const char* file = SDL_getenv("SDL_GAMECONTROLLERCONFIG_FILE"); file && *file)
        addMappingsText(file, false);
    if (char* base = SDL_GetBasePath()) {
        std::string path = std::string(base) + "gamecontrollerdb.txt";
        SDL_free(base);
        addMappingsText(path, true);
    }
}
}  // namespace

void deliver(const SDL_Event& e) {
    if (!sink()) return;
    InputEvent ev;
    if (!translate(e, ev)) return;
    sink()(ev);
    // A removed pad's slot is freed only after its removal was delivered, so
    // the receiver still finds the same device in it.
    if (ev.kind == InputEvent::Kind::PadRemoved) closeSlot(ev.pad);
}

void install(const Sink& s) {
    sink() = s;
    if (!s) return;
    if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER)) {
        if (startControllers()) loadUserMappings();
    }
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        InputEvent ev;
        if (openPad(i, ev) && sink()) sink()(ev);
    }
}

bool addMappingsFile(const std::string& path) {
    startControllers();
    return addMappingsText(path, true);  // no such file: nothing to add
}

void closeSlotForTest(int slot) { closeSlot(slot); }

void setTouchArea(double width, double height) {
    touchW = width;
    touchH = height;
}

void resetPads() {
    auto& list = pads();
    for (auto& p : list)
        if (p.controller) SDL_GameControllerClose(p.controller);
    list.clear();
    fingers().clear();
}

std::string clipboardText() {
    if (!SDL_WasInit(SDL_INIT_VIDEO) || !SDL_HasClipboardText()) return "";
    char* t = SDL_GetClipboardText();
    std::string out = t ? t : "";
    SDL_free(t);
    return out;
}

void setClipboardText(const std::string& text) {
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_SetClipboardText(text.c_str());
}

void setTextInput(bool on) {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
    if (on) {
        SDL_StartTextInput();
    } else {
        SDL_StopTextInput();
    }
}

void showCursor(bool visible) {
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

int touchDeviceCount() { return SDL_WasInit(SDL_INIT_VIDEO) ? SDL_GetNumTouchDevices() : 0; }

}  // namespace native::sdl::Input
