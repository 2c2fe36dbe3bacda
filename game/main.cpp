// Velora Razizur: program entry. Opens the game's window (854 x 480,
// resizable), applies the "--window-..." overrides of the command line, puts
// the engine's root object on the window's stage (a 1920 x 1080 game at 60
// updates and 60 draws a second, fitted into the window with its proportions
// kept) and runs the main loop until the window is closed; the process ends
// with the loop's result.
#include "game/score/OnlineConfig.h"
#include "hostkit/app/Application.h"
#include "hostkit/app/Window.h"
#include "hostkit/system/System.h"
#include "orb/OrbGame.h"
#include "runtime/Dynamic.h"
#include "stagekit/display/Stage.h"

namespace {

using hostkit::system::System;
using runtime::Dynamic;

void start() {
    hostkit::app::Application app;
    app.meta.set("build", "24");
    app.meta.set("company", "Tarnwick");
    app.meta.set("file", "VeloraRazizur");
    app.meta.set("name", "Velora Razizur");
    app.meta.set("packageName", "uk.co.tarnwick.velorashooter");
    app.meta.set("version", "2.1.0");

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
                                          {"height", 480},
                                          {"hidden", false},
                                          {"maximized", false},
                                          {"minimized", false},
                                          {"parameters", Dynamic::record()},
                                          {"resizable", true},
                                          {"title", "Velora Razizur"},
                                          {"width", 854},
                                          {"x", nullptr},
                                          {"y", nullptr}});
    attributes.asRecord().set("context", context);
    System::__parseArguments(attributes);
    // Command-line settings such as scoreHost=..., itchHost=... and caFile=...
    // choose the online servers and the trusted roots.
    score::OnlineConfig::configure(attributes["parameters"]);

    auto window = app.createWindow(attributes);
    auto stage = stagekit::display::Stage::create(window.get());
    for (const char* key : {"build", "company", "file", "name", "packageName", "version"})
        stage->setMetadata(key, app.meta.get(key));
    // The game's own first state and start-up join here; until then the
    // engine runs an empty state.
    auto game = orb::OrbGame::make(1920, 1080, nullptr, 60, 60, true);
    stage->addChild(game);
    System::exit(app.exec());
}

}  // namespace

int main(int argc, char** argv) { return System::run(argc, argv, start); }
