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
#include "hostkit/utils/Assets.h"
#include "hostkit/utils/Preloader.h"
#include "runtime/File.h"
#include "runtime/Path.h"
#include "runtime/Shown.h"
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

const char* const kManifest = "manifest/default.json";

// Where the game's data is looked for, and the fatal message when it is
// nowhere: the program cannot run without its assets. A configuration that
// names its own "rootPath" is taken as it is (relative: to the working
// folder).
void useDataFolder(const Dynamic& config) {
    const Dynamic& root = config["rootPath"];
    if (!root.isNull() && !root.toString().empty()) return;
    const std::string program = System::get_applicationDirectory();
    if (program.empty()) return;  // unknown: the working folder, as before
    const std::string data = ApplicationMain::dataFolder(program);
    if (data.empty()) {
        // Each folder is quoted as every outside text is, cut after
        // runtime::kShownChars characters: the program can lie deep down.
        const std::string share =
            runtime::Path::normalize(program + "../share/" + ApplicationMain::kShareName) + "/";
        System::fatalError(std::string("The game's data cannot be found: there is no ") + kManifest + " in " +
                           runtime::shown(program) + " nor in " + runtime::shown(share) +
                           ". Run the program from its build folder or from an installed prefix "
                           "(cmake --install).");
    }
    hostkit::utils::Assets::basePath = data;
}

// The reason the library "default" did not load, from the preloader's
// messages.
std::string libraryFailure(const std::vector<std::string>& errors) {
    for (const std::string& e : errors)
        if (e.find("\"default\"") != std::string::npos) return e;
    return "the asset library \"default\" could not be loaded";
}

}  // namespace

std::string ApplicationMain::dataFolder(const std::string& programFolder) {
    std::string folder = programFolder;
    if (!folder.empty() && folder.back() != '/') folder += '/';
    for (const std::string& candidate :
         {folder, runtime::Path::normalize(folder + "../share/" + kShareName) + "/"}) {
        // Anything of that name counts, so that reading it tells what is
        // wrong with it (a folder, a device, bad JSON).
        if (runtime::File::present(candidate + kManifest)) return candidate;
    }
    return "";
}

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
        for (const auto& [name, value] : config.asRecord().fields()) {
            if (attributes.asRecord().has(name)) {
                attributes.asRecord().set(name, value);
                continue;
            }
            const Dynamic& context = attributes["context"];
            if (context.isRecord() && context.asRecord().has(name)) context.asRecord().set(name, value);
        }
    }
    // The game's settings are the online ones: any other argument is named
    // on standard error as ignored.
    System::__parseArguments(attributes, arguments, score::OnlineConfig::parameterNames());
    return attributes;
}

void ApplicationMain::main() {
    System::__registerEntryPoint("VeloraRazizur", &ApplicationMain::create);
    create(nullptr);
}

void ApplicationMain::create(const Dynamic& config) {
    hostkit::app::Application app;
    useDataFolder(config);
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
    // Without its library the game would run half drawn: a manifest that is
    // missing or unreadable ends the program before the game starts.
    hostkit::utils::Preloader* platformLoader = app.preloader.get();
    // The reason is written once, by the fatal error's line.
    app.preloader->writeLibraryFailures = false;
    app.preloader->onComplete.add([platformLoader] {
        if (!hostkit::utils::Assets::getLibrary("default"))
            System::fatalError("The game's assets cannot be loaded: " +
                               libraryFailure(platformLoader->errors()));
    });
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
