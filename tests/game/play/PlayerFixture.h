#pragma once
// A headless 1920 × 1080 game over the game's real assets, with an empty state
// a pad and silent sound, on a fake clock: the player's objects are made in it and
// stepped by hand. Sounds started by the game are read back from the engine's
// sound list.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/ManifestResources.h"
#include "hostkit/media/AudioDevice.h"
#include "hostkit/utils/Assets.h"
#include "orb/OrbG.h"
#include "orb/OrbGame.h"
#include "orb/input/keyboard/OrbKeyboard.h"
#include "orb/input/mouse/OrbMouse.h"
#include "orb/input/touch/OrbTouchManager.h"
#include "orb/system/OrbSound.h"
#include "orb/system/frontEnds/BitmapFrontEnd.h"
#include "orb/system/frontEnds/InputFrontEnd.h"
#include "orb/system/frontEnds/SoundFrontEnd.h"
#include "runtime/Dynamic.h"
#include "stagekit/display/Stage.h"
#include "stagekit/text/Font.h"
#include "stagekit/ui/GameInput.h"
#include "stagekit/utils/Assets.h"

// The game's asset library, loaded for one test.
struct PlayerAssets {
    static void load() {
        hostkit::media::AudioDevice::select(hostkit::media::AudioDevice::Output::Silent);
        game::ManifestResources::init(runtime::Dynamic::record({{"rootPath", ORB_SOURCE_DIR}}));
        hostkit::utils::Assets::loadLibrary("default");
    }
    static void unload() {
        if (orb::OrbG::bitmap) orb::OrbG::bitmap->reset();
        stagekit::utils::Assets::cache.clear();
        hostkit::utils::Assets::unloadLibrary("default");
        hostkit::utils::Assets::libraryPaths.clear();
        stagekit::text::Font::unregisterAll();
    }
};

class PlayerFixture : public ::testing::Test {
protected:
    void SetUp() override {
        PlayerAssets::load();
        stagekit::ui::GameInput::reset();
        // One pad in the XInput layout, known to the game from its start.
        stagekit::ui::GameInput::deviceAdded(0, "Xbox 360 Controller", "pad");
        forgetInputs();
        stage = stagekit::display::Stage::create(nullptr, 1920, 1080);
        gameObject = orb::OrbGame::make(1920, 1080, nullptr, 60, 60, true);
        gameObject->getTimer = [this] { return now; };
        stage->addChild(gameObject);
        ASSERT_EQ(orb::OrbG::width, 1920);
        ASSERT_NE(orb::OrbG::sound, nullptr);
    }
    void TearDown() override {
        // Sounds still playing would hold the device's voices into the next test.
        if (orb::OrbG::sound) silence();
        forgetInputs();
        orb::OrbG::game = nullptr;
        gameObject.reset();
        stage.reset();
        PlayerAssets::unload();
        stagekit::ui::GameInput::reset();
    }
    static void forgetInputs() {
        if (orb::OrbG::inputs) orb::OrbG::inputs->list.clear();
        orb::OrbG::keys = nullptr;
        orb::OrbG::mouse = nullptr;
        orb::OrbG::touches = nullptr;
        orb::OrbG::swipes.clear();
    }

    // The volumes of the sounds of the asset that are playing now.
    static std::vector<double> playing(const std::string& id) {
        std::vector<double> volumes;
        const auto data = orb::system::OrbSound::librarySound(id);
        if (!data || !orb::OrbG::sound->list) return volumes;
        for (const auto& s : orb::OrbG::sound->list->members)
            if (s && s->exists && s->get_playing() && s->_sound == data) volumes.push_back(s->get_volume());
        return volumes;
    }
    // Stops every sound, so that the next count starts from none.
    static void silence() {
        if (!orb::OrbG::sound->list) return;
        for (const auto& s : orb::OrbG::sound->list->members)
            if (s && s->exists) s->kill();
    }

    std::shared_ptr<stagekit::display::Stage> stage;
    std::shared_ptr<orb::OrbGame> gameObject;
    int now = 1000;
};
