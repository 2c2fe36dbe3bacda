/*
 * Defines the hub's static members and fills them in two stages. staticInit makes the services
 * that need no game and wires the engine's services record to them. init, run from the game's
 * construction, stores the game and its size, picks the render method from the stage's context,
 * and adds the input devices, the save binding and the plugin, VCR and sound front ends. Every
 * service made is handed to keep so that it outlives static destruction. The remaining functions
 * change settings on the running game, answer overlap queries through a recycled quad tree, and
 * restore the defaults on each game reset.
 */
#include "orb/OrbG.h"

#include <cassert>
#include <cmath>
#include <cstdlib>

#include "hostkit/app/Application.h"
#include "orb/OrbCamera.h"
#include "orb/OrbGame.h"
#include "orb/OrbObject.h"
#include "orb/OrbServices.h"
#include "orb/OrbSprite.h"
#include "orb/OrbState.h"
#include "orb/input/gamepad/OrbGamepadManager.h"
#include "orb/input/keyboard/OrbKeyboard.h"
#include "orb/input/mouse/OrbMouse.h"
#include "orb/input/touch/OrbTouchManager.h"
#include "orb/math/OrbRandom.h"
#include "orb/math/OrbRect.h"
#include "orb/system/OrbQuadTree.h"
#include "orb/system/frontEnds/BitmapFrontEnd.h"
#include "orb/system/frontEnds/CameraFrontEnd.h"
#include "orb/system/frontEnds/DebuggerFrontEnd.h"
#include "orb/system/frontEnds/InputFrontEnd.h"
#include "orb/system/frontEnds/LogFrontEnd.h"
#include "orb/system/frontEnds/PluginFrontEnd.h"
#include "orb/system/frontEnds/SignalFrontEnd.h"
#include "orb/system/frontEnds/SoundFrontEnd.h"
#include "orb/system/frontEnds/VCRFrontEnd.h"
#include "orb/system/scaleModes/RatioScaleMode.h"
#include "orb/util/OrbSave.h"
#include "runtime/Int.h"
#include "stagekit/display/Stage.h"

namespace orb {

OrbGame* OrbG::game = nullptr;
int OrbG::width = 0;
int OrbG::height = 0;
int OrbG::initialWidth = 0;
int OrbG::initialHeight = 0;
int OrbG::updateFramerate = 0;
int OrbG::drawFramerate = 0;
double OrbG::elapsed = 0;
// Upper bound on elapsed, in seconds before time scaling; it is used only when fixedTimestep is
// off.
double OrbG::maxElapsed = 0.1;
double OrbG::timeScale = 1;
bool OrbG::fixedTimestep = true;
bool OrbG::autoPause = true;
OrbRenderMethod OrbG::renderMethod = OrbRenderMethod::BLITTING;
bool OrbG::renderBlit = false;
bool OrbG::renderTile = false;
std::shared_ptr<OrbCamera> OrbG::camera;
std::shared_ptr<system::frontEnds::CameraFrontEnd> OrbG::cameras;
std::shared_ptr<math::OrbRect> OrbG::worldBounds;
int OrbG::worldDivisions = 6;
std::shared_ptr<system::scaleModes::BaseScaleMode> OrbG::scaleMode;
std::shared_ptr<util::OrbSave> OrbG::save;
std::shared_ptr<math::OrbRandom> OrbG::random;
std::shared_ptr<system::frontEnds::InputFrontEnd> OrbG::inputs;
std::vector<std::shared_ptr<input::OrbSwipe>> OrbG::swipes;
std::shared_ptr<input::keyboard::OrbKeyboard> OrbG::keys;
std::shared_ptr<input::mouse::OrbMouse> OrbG::mouse;
std::shared_ptr<input::touch::OrbTouchManager> OrbG::touches;
std::shared_ptr<input::gamepad::OrbGamepadManager> OrbG::gamepads;
std::shared_ptr<system::frontEnds::SignalFrontEnd> OrbG::signals;
std::shared_ptr<system::frontEnds::BitmapFrontEnd> OrbG::bitmap;
std::shared_ptr<system::frontEnds::PluginFrontEnd> OrbG::plugins;
std::shared_ptr<system::frontEnds::SoundFrontEnd> OrbG::sound;
std::shared_ptr<system::frontEnds::LogFrontEnd> OrbG::log;
std::shared_ptr<system::frontEnds::DebuggerFrontEnd> OrbG::debugger;
std::shared_ptr<system::frontEnds::VCRFrontEnd> OrbG::vcr;

namespace {
// The services live until the process ends: objects destroyed late (a timer
// manager unsubscribing, a sound stopping) may still reach them, and static
// destructors run in no useful order.
template <class T>
const std::shared_ptr<T>& keep(const std::shared_ptr<T>& service) {
    // Allocated with new and never deleted, so the vector and the strong reference it holds to
    // each service are never destroyed. The argument is returned by reference, so a caller
    // assigning from keep(make()) copies it before the temporary ends with the full expression.
    static auto* kept = new std::vector<std::shared_ptr<void>>();
    kept->push_back(service);
    return service;
}
}  // namespace

void OrbG::staticInit() {
    // Guards the whole body, so only the first call sets the defaults and makes the services. A
    // later call does not restore the settings; that is reset's work.
    static bool done = false;
    if (done) return;
    done = true;
    timeScale = 1;
    maxElapsed = 0.1;
    elapsed = 0;
    autoPause = true;
    fixedTimestep = true;
    worldDivisions = 6;
    scaleMode = keep(system::scaleModes::RatioScaleMode::make());
    // A zero-sized box until reset sizes it around the game. Unlike the services, it is not passed
    // to keep.
    worldBounds = math::OrbRect::get(0, 0, 0, 0);
    save = keep(util::OrbSave::make());
    random = keep(math::OrbRandom::make());
    swipes.clear();
    inputs = keep(system::frontEnds::InputFrontEnd::make());
    log = keep(system::frontEnds::LogFrontEnd::make());
    // Code below the services reaches them through the engine's services
    // record, each entry filled as soon as its service exists.
    services.isSprite = [](const OrbObject& o) { return dynamic_cast<const OrbSprite*>(&o) != nullptr; };
    debugger = keep(system::frontEnds::DebuggerFrontEnd::make());
    services.debuggerPrecision = [] { return debugger ? debugger->precision : 3; };
    bitmap = keep(system::frontEnds::BitmapFrontEnd::make());
    services.graphicCache = []() -> graphics::OrbGraphicCache* { return bitmap.get(); };
    cameras = keep(system::frontEnds::CameraFrontEnd::make());
    // The notice is dropped while no camera front end exists. Otherwise the camera is sent as a
    // shared pointer taken from itself.
    services.cameraResized = [](OrbCamera& c) {
        if (cameras) cameras->cameraResized->dispatch(c.self<OrbCamera>());
    };
    // The sound front end is made by init; until then sounds play at full volume.
    services.masterVolume = [] { return sound ? (sound->muted ? 0.0 : 1.0) * sound->volume : 1.0; };
    initialWidth = 0;
    initialHeight = 0;
    signals = keep(system::frontEnds::SignalFrontEnd::make());
}

// The order matters. The size is stored before initialWidth copies it, the four input managers
// need inputs from staticInit, and initSave needs save. Plugins, VCR and sound are made only at
// the end, so code that runs before init must cope with them being null.
void OrbG::init(OrbGame* g, int w, int h) {
    // A program that makes its game without starting the hub first gets the
    // services that need nothing here, before anything of the game needs them.
    staticInit();
    game = g;
    // abs makes the stored size non-negative, whatever toInt returns.
    width = std::abs(runtime::toInt(w));
    height = std::abs(runtime::toInt(h));
    initRenderMethod();
    initialWidth = width;
    initialHeight = height;
    if (auto stage = stagekit::display::Stage::current())
        scaleMode->onMeasure(stage->get_stageWidth(), stage->get_stageHeight());
    keys = inputs->add(input::keyboard::OrbKeyboard::make());
    set_mouse(input::mouse::OrbMouse::make(g ? g->_inputContainer : nullptr));
    touches = inputs->add(input::touch::OrbTouchManager::make());
    gamepads = inputs->add(input::gamepad::OrbGamepadManager::make());
    initSave();
    plugins = keep(system::frontEnds::PluginFrontEnd::make());
    vcr = keep(system::frontEnds::VCRFrontEnd::make());
    // From here on masterVolume reads this front end: muted gives 0, otherwise the volume, so 0.5
    // unmuted gives 0.5.
    sound = keep(system::frontEnds::SoundFrontEnd::make());
}

// Blitting holds unless the current stage reports one of the three context types tested below.
// With no stage, the type stays empty and blitting holds.
void OrbG::initRenderMethod() {
    renderMethod = OrbRenderMethod::BLITTING;
    std::string type;
    if (auto stage = stagekit::display::Stage::current()) type = stage->get_contextType();
    if (type == "opengl" || type == "opengles" || type == "webgl") renderMethod = OrbRenderMethod::DRAW_TILES;
    renderBlit = renderMethod == OrbRenderMethod::BLITTING;
    renderTile = renderMethod == OrbRenderMethod::DRAW_TILES;
    OrbObject::defaultPixelPerfectPosition = renderBlit;
}

void OrbG::initSave() {
    // A slot the program bound before the game object was made stays as it is.
    if (save->checkStatus()) return;
    std::string file;
    if (auto* app = hostkit::app::Application::current) file = app->meta.get("file");
    save->bind(util::OrbSave::validate(file));
    // The engine's older default slot "orb" seeds an empty slot once; it is not erased.
    if (save->isEmpty()) save->mergeDataFrom("orb", std::nullopt, false, false);
}

// Only raises the game's flag, so the reset happens at the start of the game's next step rather
// than mid-frame. With no game, it does nothing.
void OrbG::resetGame() {
    if (game) game->_resetGame = true;
}

bool OrbG::overlap(
    std::shared_ptr<OrbBasic> objectOrGroup1, std::shared_ptr<OrbBasic> objectOrGroup2,
    runtime::Func<void(std::shared_ptr<OrbObject>, std::shared_ptr<OrbObject>)> notifyCallback,
    runtime::Func<bool(std::shared_ptr<OrbObject>, std::shared_ptr<OrbObject>)> processCallback) {
    assert(worldBounds && "OrbG::overlap: the hub has not started (OrbG::staticInit runs first)");
    if (!objectOrGroup1) objectOrGroup1 = get_state();
    // Passing the same object or group twice is the same as passing it once: it is tested against
    // itself.
    if (objectOrGroup2 == objectOrGroup1) objectOrGroup2 = nullptr;
    // The division count is a static of the quad tree, so it is set before each query to follow
    // worldDivisions.
    system::OrbQuadTree::divisions = worldDivisions;
    auto tree =
        system::OrbQuadTree::recycle(worldBounds->x, worldBounds->y, worldBounds->width, worldBounds->height);
    tree->load(objectOrGroup1, objectOrGroup2, std::move(notifyCallback), std::move(processCallback));
    const bool result = tree->execute();
    tree->destroy();
    return result;
}

int OrbG::set_updateFramerate(int framerate) {
    updateFramerate = framerate;
    if (game) {
        game->_stepMS = std::fabs(1000.0 / framerate);
        game->_stepSeconds = game->_stepMS / 1000;
        if (game->_stepMS > game->_maxAccumulation) game->_maxAccumulation = game->_stepMS;
    }
    return framerate;
}

// Stores the magnitude and sets the accumulation cap to two draw frames less one millisecond: 60
// gives 2000/60 − 1 ≈ 32.333 ms. With an update rate of 30 (a 33.333 ms step), the cap is raised
// to that step. Returns the argument as given, not its magnitude.
int OrbG::set_drawFramerate(int framerate) {
    drawFramerate = std::abs(framerate);
    if (game) {
        if (auto stage = game->get_stage()) stage->set_frameRate(drawFramerate);
        game->_maxAccumulation = 2000.0 / drawFramerate - 1;
        if (game->_stepMS > game->_maxAccumulation) game->_maxAccumulation = game->_stepMS;
    }
    return framerate;
}

// A mouse already in use is swapped through the input front end. When replace yields null, the old
// mouse stays and is returned. Otherwise the old mouse is destroyed only after mouse points at its
// successor, and the argument itself is returned.
std::shared_ptr<input::mouse::OrbMouse> OrbG::set_mouse(std::shared_ptr<input::mouse::OrbMouse> newMouse) {
    assert(inputs && "OrbG::set_mouse: the hub has not started (OrbG::staticInit runs first)");
    if (!mouse) {
        mouse = inputs->add(newMouse);
        return mouse;
    }
    auto result = inputs->replace(mouse, newMouse);
    if (!result) return mouse;
    auto old = mouse;
    mouse = result;
    old->destroy();
    return newMouse;
}

bool OrbG::set_fullscreen(bool value) {
    if (auto stage = stagekit::display::Stage::current())
        stage->set_displayState(value ? stagekit::display::StageDisplayState::FULL_SCREEN
                                      : stagekit::display::StageDisplayState::NORMAL);
    return value;
}

// Run by each game reset. It needs staticInit's services and worldBounds; sound is checked because
// it exists only after init.
void OrbG::reset() {
    assert(random && "OrbG::reset: the hub has not started (OrbG::staticInit runs first)");
    // A fresh unpredictable seed, never 0 and never 2147483647.
    random->reseed();
    bitmap->reset();
    inputs->reset();
    if (sound) sound->destroy(true);
    elapsed = 0;
    timeScale = 1;
    maxElapsed = 0.1;
    autoPause = true;
    fixedTimestep = true;
    // The overlap box is the game's size with a 10-pixel margin on each side: a 640 by 480 game
    // gives (-10, -10, 660, 500).
    worldBounds->set(-10, -10, width + 20, height + 20);
    worldDivisions = 6;
}

}  // namespace orb
