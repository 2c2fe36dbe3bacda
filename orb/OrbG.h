#pragma once
// The engine's service hub: static members only. It holds the game object,
// the game's size, the timing settings, the render method, the world bounds
// of overlap queries and one instance of every engine service. This header
// only declares: it ranks at the bottom of orb/ and includes nothing above
// it, while OrbG.cpp, which makes and wires the services, ranks at the top.
#include <memory>
#include <vector>

#include "orb/OrbRenderMethod.h"
#include "runtime/Func.h"

namespace orb {

class OrbBasic;
class OrbCamera;
class OrbGame;
class OrbObject;
class OrbState;

namespace math {
class OrbRect;
class OrbRandom;
}  // namespace math

namespace input {
class OrbSwipe;
namespace gamepad {
class OrbGamepadManager;
}  // namespace gamepad
namespace keyboard {
class OrbKeyboard;
}
namespace mouse {
class OrbMouse;
}
namespace touch {
class OrbTouchManager;
}
}  // namespace input

namespace util {
class OrbSave;
}

namespace system {
namespace frontEnds {
class BitmapFrontEnd;
class CameraFrontEnd;
class DebuggerFrontEnd;
class InputFrontEnd;
class LogFrontEnd;
class PluginFrontEnd;
class SignalFrontEnd;
class SoundFrontEnd;
class VCRFrontEnd;
}  // namespace frontEnds
namespace scaleModes {
class BaseScaleMode;
}
}  // namespace system

class OrbG {
public:
    OrbG() = delete;

    // Called once by the game object's construction; starts the hub first
    // when the program has not.
    static void init(OrbGame* game, int width, int height);
    static void initRenderMethod();
    static void initSave();
    // Restores the timing defaults and the world bounds and resets the services.
    static void reset();
    // Requests a switch to nextState when the current state agrees; the frame
    // loop carries it out at the start of its next step.
    static void switchState(std::shared_ptr<OrbState> nextState);
    // Requests a game reset at the start of the next step.
    static void resetGame();
    static int set_updateFramerate(int framerate);
    static int set_drawFramerate(int framerate);
    static bool set_fullscreen(bool value);
    // The current state (null before the first switch).
    static std::shared_ptr<OrbState> get_state();
    // Reports the overlapping pairs of one group (or object) with itself, or of
    // two, within the world bounds: process (when given) decides whether a pair
    // counts, notify hears each pair that does. True when any pair counted.
    // Without a first argument the current state is tested.
    static bool overlap(
        std::shared_ptr<OrbBasic> objectOrGroup1 = nullptr,
        std::shared_ptr<OrbBasic> objectOrGroup2 = nullptr,
        runtime::Func<void(std::shared_ptr<OrbObject>, std::shared_ptr<OrbObject>)> notifyCallback = nullptr,
        runtime::Func<bool(std::shared_ptr<OrbObject>, std::shared_ptr<OrbObject>)> processCallback =
            nullptr);

    // Starts the hub: makes the services that need nothing (the settings'
    // defaults, scale mode, save slot, random generator, input, log,
    // debugger, bitmap, camera and signal front ends) and fills the services
    // record. Nothing runs it at load: a program calls it at its start, before
    // it makes any engine object, or makes its game first, whose init calls
    // it. Until then every service is null. Later calls do nothing.
    static void staticInit();

    static OrbGame* game;
    static int width;
    static int height;
    static int initialWidth;
    static int initialHeight;
    static int updateFramerate;
    static int drawFramerate;
    static double elapsed;
    static double maxElapsed;
    static double timeScale;
    static bool fixedTimestep;
    static bool autoPause;
    static OrbRenderMethod renderMethod;
    static bool renderBlit;
    static bool renderTile;
    static std::shared_ptr<OrbCamera> camera;
    static std::shared_ptr<system::frontEnds::CameraFrontEnd> cameras;
    static std::shared_ptr<math::OrbRect> worldBounds;
    static int worldDivisions;
    static std::shared_ptr<system::scaleModes::BaseScaleMode> scaleMode;
    // The engine's save slot; initSave binds it to the application's "file" name.
    static std::shared_ptr<util::OrbSave> save;
    static std::shared_ptr<math::OrbRandom> random;
    static std::shared_ptr<system::frontEnds::InputFrontEnd> inputs;
    static std::vector<std::shared_ptr<input::OrbSwipe>> swipes;
    // The keyboard (never null after init).
    static std::shared_ptr<input::keyboard::OrbKeyboard> keys;
    // The mouse (never null after init); replaced only through set_mouse.
    static std::shared_ptr<input::mouse::OrbMouse> mouse;
    static std::shared_ptr<input::touch::OrbTouchManager> touches;
    // Registers the first mouse; a later one takes the old one's place in the
    // input list and the old one is destroyed. Returns the mouse now in use.
    static std::shared_ptr<input::mouse::OrbMouse> set_mouse(
        std::shared_ptr<input::mouse::OrbMouse> newMouse);
    // The gamepads (never null after init).
    static std::shared_ptr<input::gamepad::OrbGamepadManager> gamepads;
    static std::shared_ptr<system::frontEnds::SignalFrontEnd> signals;
    static std::shared_ptr<system::frontEnds::BitmapFrontEnd> bitmap;
    static std::shared_ptr<system::frontEnds::PluginFrontEnd> plugins;
    static std::shared_ptr<system::frontEnds::SoundFrontEnd> sound;
    static std::shared_ptr<system::frontEnds::LogFrontEnd> log;
    static std::shared_ptr<system::frontEnds::DebuggerFrontEnd> debugger;
    static std::shared_ptr<system::frontEnds::VCRFrontEnd> vcr;
};

}  // namespace orb
