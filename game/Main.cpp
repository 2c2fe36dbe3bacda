#include "game/Main.h"

#include <mutex>
#include <utility>

#include "game/itch/ItchUtilities.h"
#include "game/play/PlayState.h"
#include "orb/OrbG.h"
#include "orb/OrbGame.h"
#include "orb/input/mouse/OrbMouse.h"
#include "orb/system/frontEnds/SoundFrontEnd.h"
#include "runtime/Registration.h"
#include "runtime/Type.h"
#include "stagekit/events/Event.h"

namespace game {

namespace {

// The pair lives for the whole process: an itch reply that arrives while the
// program exits still finds it.
struct PlayerCell {
    std::mutex lock;
    Main::Player player;
};

PlayerCell& cell() {
    static auto* c = new PlayerCell();
    return *c;
}

}  // namespace

RUNTIME_REGISTRATION(game_Main) {
    runtime::Type::define<Main>("Main");
    runtime::Type::define<DocumentClass>("DocumentClass");
}

std::string Main::get_username() { return get_player().username; }

std::string Main::set_username(const std::string& value) {
    std::lock_guard guard(cell().lock);
    cell().player.username = value;
    return value;
}

std::optional<int> Main::get_itchId() { return get_player().itchId; }

std::optional<int> Main::set_itchId(std::optional<int> value) {
    std::lock_guard guard(cell().lock);
    cell().player.itchId = value;
    return value;
}

Main::Player Main::get_player() {
    std::lock_guard guard(cell().lock);
    return cell().player;
}

void Main::set_player(Player value) {
    std::lock_guard guard(cell().lock);
    cell().player = std::move(value);
}

void Main::construct() {
    gameObject = orb::OrbGame::make(
        1920, 1080, [] { return PlayState::make(); }, 60, 60, true);
    // Every start begins at this volume, whatever the save slot held.
    orb::OrbG::sound->set_volume(0.3);
    orb::OrbG::mouse->set_useSystemCursor(true);
    addChild(gameObject);
    itch::ItchUtilities::getUser([](std::string name, int id) { set_player({std::move(name), id}); });
}

void DocumentClass::construct(std::shared_ptr<stagekit::display::DisplayObjectContainer> container) {
    // In the container first, so that the game object is on the stage from
    // the moment it is added and the engine starts at once.
    if (container) container->addChild(std::static_pointer_cast<DocumentClass>(shared_from_this()));
    Main::construct();
    stagekit::events::Event added("addedToStage", false, false);
    dispatchEvent(added);
}

}  // namespace game
