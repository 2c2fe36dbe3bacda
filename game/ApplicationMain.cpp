#include "game/ApplicationMain.h"

#include <memory>
#include <utility>

#include "game/Main.h"
#include "game/ManifestResources.h"
#include "game/Preloader.h"
#include "game/score/OnlineConfig.h"
#include "hostkit/app/Application.h"
#include "hostkit/app/Window.h"
#include "hostkit/system/System.h"
#include "hostkit/utils/Preloader.h"
#include "stagekit/display/MovieClip.h"
#include "stagekit/display/Preloader.h"
#include "stagekit/display/Stage.h"
#include "stagekit/display/StageDisplayState.h"
#include "stagekit/events/Event.h"
#include "stagekit/events/FullScreenEvent.h"

namespace game {

using hostkit::system::System;
using runtime::Dynamic;

namespace {

Dynamic contextDefaults() {
    return Dynamic::record({{"antialiasing", 0},
                            {"background", 0},
                            {"colorDepth", 32},
                            {"depth", true},
                            {"hardware", true},
                            {"stencil", true},
                            {"type", nullptr},
                            {"vsync", true}});
}

Dynamic windowDefaults() {
    return Dynamic::record({{"allowHighDPI", true},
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
}

}  // namespace

const std::vector<std::pair<std::string, std::string>>& ApplicationMain::metadata() {
    static const std::vector<std::pair<std::string, std::string>> entries = {
        {"build", "24"},
        {"company", "Tarnwick"},
        {"file", "VeloraRazizur"},
        {"name", "Velora Razizur"},
        {"packageName", "uk.co.tarnwick.velorashooter"},
        {"version", "2.1.0"},
    };
    return entries;
}

Dynamic ApplicationMain::windowAttributes(const Dynamic& config, const std::vector<std::string>& arguments) {
    Dynamic attributes = windowDefaults();
    attributes.asRecord().set("context", contextDefaults());
    if (config.isRecord()) {
        for (const auto& [name, value] : config.asRecord().fields) {
            if (attributes.asRecord().has(name)) {
                attributes.asRecord().set(name, value);
                continue;
            }
            const Dynamic& context = attributes["context"];
            if (context.isRecord() && context.asRecord().has(name)) context.asRecord().set(name, value);
        }
    }
    System::__parseArguments(attributes, arguments);
    return attributes;
}

void ApplicationMain::main() {
    System::__registerEntryPoint("VeloraRazizur", &ApplicationMain::create);
    create(nullptr);
}

void ApplicationMain::create(const Dynamic& config) {
    hostkit::app::Application app;
    ManifestResources::init(config);
    for (const auto& [key, value] : metadata()) app.meta.set(key, value);

    Dynamic attributes = windowAttributes(config, System::arguments());
    // Settings such as scoreHost=..., itchHost=... and caFile=... choose the
    // online servers and the trusted roots.
    score::OnlineConfig::configure(attributes["parameters"]);

    auto window = app.createWindow(attributes);
    auto stage = stagekit::display::Stage::create(window.get());
    for (const auto& [key, value] : metadata()) stage->setMetadata(key, value);

    // The game's loading screen, shown by the display layer's loader driver.
    auto loader = std::make_shared<stagekit::display::Preloader>(game::Preloader::make(), stage);
    app.preloader->onProgress.add([loader](int loaded, int total) { loader->update(loaded, total); });
    app.preloader->onComplete.add([loader] { loader->start(); });
    loader->onComplete.add([stage] { start(stage); });
    for (const auto& library : ManifestResources::preloadLibraries) app.preloader->addLibrary(library);
    for (const auto& name : ManifestResources::preloadLibraryNames) app.preloader->addLibraryName(name);
    app.preloader->load();

    System::exit(app.exec());
}

void ApplicationMain::start(const std::shared_ptr<stagekit::display::Stage>& stage) {
    std::shared_ptr<stagekit::display::DisplayObjectContainer> container;
    if (stage->get_numChildren() > 0)
        container =
            std::dynamic_pointer_cast<stagekit::display::DisplayObjectContainer>(stage->getChildAt(0));
    if (!container) {
        container = std::make_shared<stagekit::display::MovieClip>();
        stage->addChild(container);
    }
    DocumentClass::make(container);

    stagekit::events::Event resize("resize", false, false);
    stage->dispatchEvent(resize);
    if (stage->get_displayState() != stagekit::display::StageDisplayState::NORMAL) {
        stagekit::events::FullScreenEvent full("fullScreen", false, false, true, true);
        stage->dispatchEvent(full);
    }
}

}  // namespace game
