// The player's side of a step on a headless 1920 × 1080 game with the game's
// assets: the character holding shoot at the highest power level (the action
// manager's evaluation, movement, the quad fire mode, and the flight, weave
// and death of every halo of the pool), and the fire mode with its halos
// alone. Reports the sprites the halo pool holds once firing has settled
// (the pool stops growing: dead halos are taken again) and the heap
// allocations per step.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "bench/support/RunBenchmarks.h"
#include "game/ManifestResources.h"
#include "game/play/AbstractFireMode.h"
#include "game/play/Velora.h"
#include "hostkit/media/AudioDevice.h"
#include "hostkit/utils/Assets.h"
#include "orb/OrbG.h"
#include "orb/OrbGame.h"
#include "orb/input/keyboard/OrbKey.h"
#include "runtime/Dynamic.h"
#include "stagekit/display/Stage.h"
#include "support/CountingAllocator.h"
#include "support/SteadySteps.h"

namespace {

using game::AbstractFireMode;
using game::Velora;

constexpr double kStep = 1.0 / 60;
constexpr int kWarmUpSteps = 600;

struct World {
    World() {
        hostkit::media::AudioDevice::select(hostkit::media::AudioDevice::Output::Silent);
        game::ManifestResources::init(runtime::Dynamic::record({{"rootPath", ORB_SOURCE_DIR}}));
        hostkit::utils::Assets::loadLibrary("default");
        stage = stagekit::display::Stage::create(nullptr, 1920, 1080);
        gameObject = orb::OrbGame::make(1920, 1080, nullptr, 60, 60, true);
        gameObject->getTimer = [this] { return ticks; };
        stage->addChild(gameObject);
    }
    std::shared_ptr<stagekit::display::Stage> stage;
    std::shared_ptr<orb::OrbGame> gameObject;
    int ticks = 0;
};

World& world() {
    static auto* w = new World();
    return *w;
}

void BM_CharacterShootingAtQuadPower(benchmark::State& state) {
    World& w = world();
    auto halos = AbstractFireMode::HaloGroup::make();
    auto velora = Velora::make(halos);
    velora->setPosition(480, 510);
    velora->set_power(3);
    w.stage->dispatchKey(true, orb::input::keyboard::OrbKey::SPACE, ' ');
    auto step = [&] {
        w.ticks += 17;
        w.gameObject->ticks = w.ticks;
        w.gameObject->updateInput();
        velora->update(kStep);
        halos->update(kStep);
    };
    benchsupport::measureSteadySteps(
        state, kWarmUpSteps, step, [&] { return halos->group->members.size(); }, "halo_sprites",
        "pool_growth");
    w.stage->dispatchKey(false, orb::input::keyboard::OrbKey::SPACE, ' ');
    velora->destroy();
    halos->destroy();
}
BENCHMARK(BM_CharacterShootingAtQuadPower);

// The four modes' patterns with their halos, without the character.
void BM_FireModeAndHalos(benchmark::State& state) {
    world();
    auto halos = AbstractFireMode::HaloGroup::make();
    std::shared_ptr<AbstractFireMode> mode;
    switch (state.range(0)) {
        case 0:
            mode = game::SingleFireMode::make(halos);
            break;
        case 1:
            mode = game::DoubleFireMode::make(halos);
            break;
        case 2:
            mode = game::TripleFireMode::make(halos);
            break;
        default:
            mode = game::QuadFireMode::make(halos);
            break;
    }
    auto step = [&] {
        mode->update(kStep, 480, 510, true);
        halos->update(kStep);
    };
    benchsupport::measureSteadySteps(
        state, kWarmUpSteps, step, [&] { return halos->group->members.size(); }, "halo_sprites",
        "pool_growth");
    halos->destroy();
}
BENCHMARK(BM_FireModeAndHalos)->DenseRange(0, 3);

}  // namespace

int main(int argc, char** argv) {
    // The engine's services exist before the first engine object is made.
    orb::OrbG::staticInit();
    return benchsupport::runBenchmarks(argc, argv);
}
