#pragma once
// The display root of the game: its construction creates the engine's root
// game object (a 1920 x 1080 game at 60 updates and 60 draws a second, first
// state the play state, no splash screen), sets the master volume to 0.3 and
// the system cursor, puts the game object on itself and starts the itch user
// lookup.
//
// It also holds the player's name and itch user id, which the itch lookup
// and the score submission read and write. The two are kept as one pair and
// may be read and written from any thread: a reader always gets a whole pair
// as one writer left it.
#include <memory>
#include <optional>
#include <string>

#include "orb/OrbClass.h"
#include "stagekit/display/Sprite.h"

namespace orb {
class OrbGame;
}

namespace game {

class Main : public stagekit::display::Sprite {
    ORB_CLASS(Main, stagekit::display::Sprite)

    struct Player {
        std::string username = "anonymous";
        std::optional<int> itchId;
    };

    void construct();

    // The player's name ("anonymous" until the itch lookup or a submission
    // gives one) and itch user id (absent until the lookup gives one).
    static std::string get_username();
    static std::string set_username(const std::string& value);
    static std::optional<int> get_itchId();
    static std::optional<int> set_itchId(std::optional<int> value);
    // Both at once, as one change.
    static Player get_player();
    static void set_player(Player value);

    // The engine's root object made by the construction.
    std::shared_ptr<orb::OrbGame> gameObject;
};

// The main object as the platform builds it: first put into its container,
// then constructed, then told that it is on the stage.
class DocumentClass : public Main {
    ORB_CLASS(DocumentClass, Main)

    void construct(std::shared_ptr<stagekit::display::DisplayObjectContainer> container = nullptr);
};

}  // namespace game
