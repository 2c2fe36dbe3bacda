// The sprite demo: a window showing the engine's sprites without the game,
// 100 animated sprites (see SpriteScene.h) in a 420 × 420 game. Closing the
// window ends it; "--window-..." options apply as in the game.
#include "hostkit/app/Application.h"
#include "hostkit/app/Window.h"
#include "hostkit/system/System.h"
#include "orb/OrbCamera.h"
#include "orb/OrbGame.h"
#include "orb/OrbState.h"
#include "runtime/Dynamic.h"
#include "stagekit/display/Stage.h"
#include "tests/orb/demo/SpriteScene.h"

namespace {

using hostkit::system::System;
using runtime::Dynamic;

// The first state: the sprite scene.
class SceneState : public orb::OrbState {
    ORB_CLASS(SceneState, orb::OrbState)
    void create() override {
        // The base state's create runs first. The background is set only when a camera exists, and
        // then the sprite grid is built into this state.
        orb::OrbState::create();
        if (orb::OrbG::camera) orb::OrbG::camera->bgColor = spritescene::kBackground;
        spritescene::build(*this);
    }
};

// Fills in the application's details and the default window and graphics context settings, and
// lets command-line options change them. It then opens the window, puts a stage on it and adds a
// 420 × 420 game whose first state is the sprite scene. It runs until the window closes.
void start() {
    hostkit::app::Application app;
    app.meta.set("company", "Orb");
    app.meta.set("file", "OrbSpriteDemo");
    app.meta.set("name", "Orb sprite demo");
    app.meta.set("version", "1.0.0");
    Dynamic context = Dynamic::record({{"antialiasing", 0},
                                       {"background", 0},
                                       {"colorDepth", 32},
                                       {"depth", true},
                                       {"hardware", true},
                                       {"stencil", true},
                                       {"type", nullptr},
                                       {"vsync", true}});
    Dynamic attributes = Dynamic::record({{"allowHighDPI", true},
                                          {"alwaysOnTop", false},
                                          {"borderless", false},
                                          {"element", nullptr},
                                          {"frameRate", 60},
                                          {"fullscreen", false},
                                          {"height", 420},
                                          {"hidden", false},
                                          {"maximized", false},
                                          {"minimized", false},
                                          {"parameters", Dynamic::record()},
                                          {"resizable", true},
                                          {"title", "Orb sprite demo"},
                                          {"width", 420},
                                          {"x", nullptr},
                                          {"y", nullptr}});
    // The context goes into the attributes as a nested record before parsing, so command-line
    // options can reach it along with the other settings.
    attributes.asRecord().set("context", context);
    // Runs after every default is set and before createWindow reads the attributes, so
    // "--window-..." options override the defaults.
    System::__parseArguments(attributes);
    auto window = app.createWindow(attributes);
    auto stage = stagekit::display::Stage::create(window.get());
    // The factory makes a new SceneState whenever the game asks for its first state. The game's
    // size matches the window's 420 × 420.
    auto game = orb::OrbGame::make(
        420, 420, [] { return SceneState::make(); }, 60, 60, true);
    stage->addChild(game);
    // exec returns when the window closes, and its result becomes the process's exit status.
    System::exit(app.exec());
}

}  // namespace

// System::run receives the command-line arguments and start, which sets up and runs the demo.
int main(int argc, char** argv) { return System::run(argc, argv, start); }
