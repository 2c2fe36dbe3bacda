#include "native/sdl/Input.h"

#include <SDL.h>

#include <algorithm>
#include <map>
#include <vector>

#include "native/sdl/EventRouter.h"
#include "native/sdl/Video.h"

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

}  // namespace

int keyCodeFor(std::int32_t sym, int sc) {
    if (sym >= SDLK_a && sym <= SDLK_z) return 65 + (sym - SDLK_a);
    if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z) return 65 + (sc - SDL_SCANCODE_A);  // non-Latin layouts
    if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9) return 49 + (sc - SDL_SCANCODE_1);
    if (sc == SDL_SCANCODE_0) return 48;
    if (sc >= SDL_SCANCODE_KP_1 && sc <= SDL_SCANCODE_KP_9) return 97 + (sc - SDL_SCANCODE_KP_1);
    if (sc == SDL_SCANCODE_KP_0) return 96;
    if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F12) return 112 + (sc - SDL_SCANCODE_F1);
    switch (sc) {
        case SDL_SCANCODE_SEMICOLON:
            return 186;
        case SDL_SCANCODE_EQUALS:
            return 187;
        case SDL_SCANCODE_COMMA:
            return 188;
        case SDL_SCANCODE_MINUS:
            return 189;
        case SDL_SCANCODE_PERIOD:
            return 190;
        case SDL_SCANCODE_SLASH:
            return 191;
        case SDL_SCANCODE_GRAVE:
            return 192;
        case SDL_SCANCODE_LEFTBRACKET:
            return 219;
        case SDL_SCANCODE_BACKSLASH:
            return 220;
        case SDL_SCANCODE_RIGHTBRACKET:
            return 221;
        case SDL_SCANCODE_APOSTROPHE:
            return 222;
        case SDL_SCANCODE_KP_MULTIPLY:
            return 106;
        case SDL_SCANCODE_KP_PLUS:
            return 107;
        case SDL_SCANCODE_KP_MINUS:
            return 109;
        case SDL_SCANCODE_KP_PERIOD:
            return 110;
        case SDL_SCANCODE_KP_DIVIDE:
            return 111;
        case SDL_SCANCODE_KP_ENTER:
            return 13;
        default:
            break;
    }
    switch (sym) {
        case SDLK_BACKSPACE:
            return 8;
        case SDLK_TAB:
            return 9;
        case SDLK_RETURN:
            return 13;
        case SDLK_LSHIFT:
        case SDLK_RSHIFT:
            return 16;
        case SDLK_LCTRL:
        case SDLK_RCTRL:
            return 17;
        case SDLK_LALT:
        case SDLK_RALT:
            return 18;
        case SDLK_PAUSE:
            return 19;
        case SDLK_CAPSLOCK:
            return 20;
        case SDLK_ESCAPE:
            return 27;
        case SDLK_SPACE:
            return 32;
        case SDLK_PAGEUP:
            return 33;
        case SDLK_PAGEDOWN:
            return 34;
        case SDLK_END:
            return 35;
        case SDLK_HOME:
            return 36;
        case SDLK_LEFT:
            return 37;
        case SDLK_UP:
            return 38;
        case SDLK_RIGHT:
            return 39;
        case SDLK_DOWN:
            return 40;
        case SDLK_INSERT:
            return 45;
        case SDLK_DELETE:
            return 46;
        case SDLK_LGUI:
        case SDLK_RGUI:
            return 15;
        case SDLK_NUMLOCKCLEAR:
            return 144;
        case SDLK_SCROLLLOCK:
            return 145;
        case SDLK_PRINTSCREEN:
            return 301;
        case SDLK_APPLICATION:
        case SDLK_MENU:
            return 302;
        default:
            return 0;
    }
}

int charCodeFor(std::int32_t sym, int sc, std::uint16_t mod) {
    bool shift = (mod & KMOD_SHIFT) != 0;
    bool caps = (mod & KMOD_CAPS) != 0;
    int letter = 0;
    if (sym >= SDLK_a && sym <= SDLK_z) {
        letter = 'a' + (sym - SDLK_a);
    } else if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z) {
        letter = 'a' + (sc - SDL_SCANCODE_A);
    }
    if (letter) return (shift != caps) ? letter - 32 : letter;
    if (sc >= SDL_SCANCODE_KP_1 && sc <= SDL_SCANCODE_KP_9) return '1' + (sc - SDL_SCANCODE_KP_1);
    switch (sc) {
        case SDL_SCANCODE_KP_0:
            return '0';
        case SDL_SCANCODE_KP_MULTIPLY:
            return '*';
        case SDL_SCANCODE_KP_PLUS:
            return '+';
        case SDL_SCANCODE_KP_MINUS:
            return '-';
        case SDL_SCANCODE_KP_PERIOD:
            return '.';
        case SDL_SCANCODE_KP_DIVIDE:
            return '/';
        case SDL_SCANCODE_KP_ENTER:
            return 13;
        default:
            break;
    }
    switch (sym) {
        case SDLK_BACKSPACE:
            return 8;
        case SDLK_TAB:
            return 9;
        case SDLK_RETURN:
            return 13;
        case SDLK_ESCAPE:
            return 27;
        case SDLK_SPACE:
            return 32;
        case SDLK_DELETE:
            return 127;
        default:
            break;
    }
    // Other printable keys: the layout's character, shifted as a US keyboard would.
    if (sym >= 33 && sym < 127) return shift ? shifted(sym) : sym;
    if (sym >= 0xA0 && sym < 0x40000000) return sym;  // a layout's non-ASCII character
    return 0;
}

int keyLocationFor(std::int32_t sym, int sc) {
    switch (sym) {
        case SDLK_LSHIFT:
        case SDLK_LCTRL:
        case SDLK_LALT:
        case SDLK_LGUI:
            return 1;
        case SDLK_RSHIFT:
        case SDLK_RCTRL:
        case SDLK_RALT:
        case SDLK_RGUI:
            return 2;
        default:
            break;
    }
    if (sc >= SDL_SCANCODE_KP_DIVIDE && sc <= SDL_SCANCODE_KP_PERIOD) return 3;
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

bool deliver(const SDL_Event& e) {
    InputEvent ev;
    if (!translate(e, ev)) return false;
    if (sink()) sink()(ev);
    // A removed pad's slot is freed only after its removal was delivered, so
    // the receiver still finds the same device in it.
    if (ev.kind == InputEvent::Kind::PadRemoved) closeSlot(ev.pad);
    return false;  // other handlers may still want the raw event
}

const EventRouter::Handler& handler() {
    static auto* h = new EventRouter::Handler(&deliver);
    return *h;
}

void loadUserMappings() {
    // SDL reads SDL_GAMECONTROLLERCONFIG itself; a gamecontrollerdb.txt in the
    // user's storage folder or beside the program extends the database.
    if (const char* file = SDL_getenv("SDL_GAMECONTROLLERCONFIG_FILE"))
        SDL_GameControllerAddMappingsFromFile(file);
    if (char* base = SDL_GetBasePath()) {
        std::string path = std::string(base) + "gamecontrollerdb.txt";
        SDL_free(base);
        if (SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb")) SDL_GameControllerAddMappingsFromRW(rw, 1);
    }
}
}  // namespace

void install(const Sink& s) {
    sink() = s;
    EventRouter::remove(handler());
    if (!s) return;
    EventRouter::add(handler());
    if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER)) {
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) loadUserMappings();
    }
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        InputEvent ev;
        if (openPad(i, ev) && sink()) sink()(ev);
    }
}

bool addMappingsFile(const std::string& path) {
    if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER)) SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
    SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
    if (!rw) return false;  // no such file: nothing to add
    return SDL_GameControllerAddMappingsFromRW(rw, 1) >= 0;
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
