#pragma once
// Enemies over the game's real assets: a headless 1920 × 1080 game object
// (which sets up the engine's services) with an empty state, the silent
// audio output, the shared generator seeded for each test, and an enemy
// group that the test's enemies are taken from.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/ManifestResources.h"
#include "game/play/enemy/Enemy.h"
#include "hostkit/media/AudioDevice.h"
#include "hostkit/utils/Assets.h"
#include "orb/OrbG.h"
#include "orb/OrbGame.h"
#include "orb/OrbState.h"
#include "orb/group/OrbTypedGroup.h"
#include "orb/math/OrbRandom.h"
#include "orb/system/OrbSound.h"
#include "orb/system/frontEnds/BitmapFrontEnd.h"
#include "orb/system/frontEnds/SoundFrontEnd.h"
#include "runtime/Dynamic.h"
#include "stagekit/text/Font.h"
#include "stagekit/utils/Assets.h"

class EnemyFixture : public ::testing::Test {
public:
    using Enemy = game::enemy::Enemy;
    using EnemyRef = game::enemy::EnemyRef;

    void SetUp() override {
        hostkit::media::AudioDevice::select(hostkit::media::AudioDevice::Output::Silent);
        game::ManifestResources::init(runtime::Dynamic::record({{"rootPath", ORB_SOURCE_DIR}}));
        hostkit::utils::Assets::loadLibrary("default");
        gameObject = orb::OrbGame::make(
            1920, 1080, [] { return orb::OrbState::make(); }, 60, 60, true);
        reseed(1);
        group = game::enemy::EnemyGroup::make();
    }
    void TearDown() override {
        group->destroy();
        group.reset();
        orb::OrbG::game = nullptr;
        gameObject.reset();
        if (orb::OrbG::bitmap) orb::OrbG::bitmap->reset();
        stagekit::utils::Assets::cache.clear();
        hostkit::utils::Assets::unloadLibrary("default");
        hostkit::utils::Assets::libraryPaths.clear();
        stagekit::text::Font::unregisterAll();
    }

    // The shared generator restarts from the seed; twin() is a second
    // generator with the same seed, to predict the draws.
    void reseed(int seed) {
        orb::OrbG::random = orb::math::OrbRandom::make(seed);
        twinRandom = orb::math::OrbRandom::make(seed);
    }
    orb::math::OrbRandom& twin() { return *twinRandom; }

    // Takes an enemy of the kind from the group as the spawner does.
    template <class Kind>
    std::shared_ptr<Kind> take() {
        auto e = group->recycle<Kind>([] { return Kind::make(); });
        e->group = group;
        return e;
    }

    // One fixed step of the group (every existing, active member).
    void step(double elapsed = 1.0 / 60) { group->update(elapsed); }

    // How many sounds of the asset are playing now.
    static int playing(const std::string& id) {
        const auto wanted = orb::system::OrbSound::librarySound(id);
        int n = 0;
        for (const auto& s : orb::OrbG::sound->list->members)
            if (s && s->exists && s->get_playing() && s->_sound == wanted) ++n;
        return n;
    }

    // The members of the group that are of the kind and exist, in group order.
    template <class Kind>
    std::vector<std::shared_ptr<Kind>> existing() const {
        std::vector<std::shared_ptr<Kind>> out;
        for (const auto& m : group->members)
            if (auto k = std::dynamic_pointer_cast<Kind>(m); k && k->exists) out.push_back(k);
        return out;
    }

    std::shared_ptr<orb::OrbGame> gameObject;
    std::shared_ptr<orb::math::OrbRandom> twinRandom;
    game::enemy::EnemyGroupRef group;
};
