// A frame of what the game's busiest moment holds, built from the engine's
// classes and the game's own images, in a 1920 × 1080 game fitted into the
// 1280 × 720 benchmark window: two scrolling star layers and drifting
// clouds, the player's 519 × 458-frame sheet playing, 300 halos flying, 60
// enemies weaving (a third of them turning), a boss of body, eyes and mouth
// with 24 bullets, an emitter of 200 particles, and the HUD (hearts, the power
// meter, and score, kills and time texts, the score's text changing every
// tenth frame). Reports the engine's CPU per frame split as the bunnymark
// does, the whole frame, draw calls, allocations per frame and the process's
// resident memory (VmHWM, VmRSS) once the scene has run; then the same scene
// unrendered, the engine's update, draw and batch alone.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "hostkit/graphics/Image.h"
#include "orb/OrbCamera.h"
#include "orb/OrbG.h"
#include "orb/OrbGame.h"
#include "orb/OrbSprite.h"
#include "orb/animation/OrbAnimationController.h"
#include "orb/effects/particles/OrbEmitter.h"
#include "orb/math/OrbPoint.h"
#include "orb/math/OrbRandom.h"
#include "orb/system/frontEnds/BitmapFrontEnd.h"
#include "orb/text/OrbText.h"
#include "orb/text/OrbTextBorderStyle.h"
#include "runtime/Exception.h"
#include "scene/EngineFrame.h"
#include "stagekit/display/BitmapData.h"
#include "support/BenchWindow.h"
#include "support/ProcessMemory.h"
#include "tests/support/SourcePaths.h"

namespace {

using benchsupport::BenchWindow;
using orb::OrbG;
using orb::OrbSprite;

constexpr int kGameW = 1920, kGameH = 1080;
constexpr int kWarmUpFrames = 30;
// The draw stack's parked batches each keep the room of the largest batch
// they have held, and the particles' batches move between them as emitters
// fill and empty, so the engine takes from the heap now and then until every
// parked batch has held the largest; a few thousand frames settle that.
constexpr int kSteadyWarmUpFrames = 3000;

// A game image as a cached graphic (decoded from the source tree's file).
orb::graphics::OrbGraphicAsset image(const std::string& name) {
    const std::string path = orbtest::sourcePath("assets/images/") + name;
    auto img = hostkit::graphics::Image::fromFile(path);
    if (!img) throw runtime::Exception("game scene: cannot read " + path);
    auto bitmap = std::make_shared<stagekit::display::BitmapData>(0, 0);
    bitmap->takeOver(img->get_width(), img->get_height(), std::move(img->pixels()));
    return OrbG::bitmap->add(bitmap, false, "bench:" + name);
}

// A sprite that moves with the engine's motion and wraps around a band:
// leaving past `minX` it comes back at `maxX`, and the other way round.
class WrapSprite : public OrbSprite {
    ORB_CLASS(WrapSprite, OrbSprite)

    void update(double elapsed) override {
        OrbSprite::update(elapsed);
        if (x < minX) set_x(x + (maxX - minX));
        if (x > maxX) set_x(x - (maxX - minX));
        if (weave != 0) velocity->y = weave * std::cos(x * 0.01);
    }
    double minX = -2000, maxX = 2000, weave = 0;
};

class GameScene : public benchscene::TimedState {
    ORB_CLASS(GameScene, benchscene::TimedState)

    void create() override {
        benchscene::TimedState::create();
        OrbG::random = orb::math::OrbRandom::make(7);
        if (OrbG::camera) OrbG::camera->bgColor = static_cast<int>(0xFF101830u);
        auto& r = *OrbG::random;

        // Two star layers, each two screens wide, at two speeds.
        auto stars = image("stars.png");
        for (int layer = 0; layer < 2; ++layer)
            for (int copy = 0; copy < 2; ++copy) {
                auto s = wrap(copy * kGameW, 0, stars, -kGameW, kGameW);
                s->velocity->x = layer ? -120 : -40;
                if (layer == 0) s->set_alpha(0.5);
            }
        // Clouds.
        for (int i = 0; i < 9; ++i) {
            auto c = wrap(r.float_(0, kGameW), r.float_(0, kGameH - 300),
                          image("cloud_" + std::to_string(i + 1) + ".png"), -600, kGameW + 100);
            c->velocity->x = -r.float_(60, 160);
            c->set_alpha(0.85);
        }
        // The boss: body, eyes, mouth, and its bullets.
        auto body = wrap(1250, 100, image("boss_body.png"), -5000, 5000);
        body->scale->set(0.8, 0.8);
        wrap(1500, 380, image("boss_eyes.png"), -5000, 5000);
        auto mouth = wrap(1560, 560, image("boss_mouth.png"), -5000, 5000);
        mouth->scale->set(1, 0.6);
        auto bullet = image("boss_bullet.png");
        for (int i = 0; i < 24; ++i) {
            auto b = wrap(r.float_(0, kGameW), r.float_(0, kGameH), bullet, -80, kGameW);
            b->velocity->set(-r.float_(300, 500), 0);
            b->angularVelocity = 180;
        }
        // Enemies, a third of them turning.
        for (int i = 0; i < 60; ++i) {
            auto e = wrap(r.float_(0, kGameW), r.float_(0, kGameH - 250),
                          image("enemy_" + std::to_string(i % 4 + 1) + ".png"), -260, kGameW + 40);
            e->velocity->x = -r.float_(100, 300);
            e->weave = 80;
            if (i % 3 == 0) e->angularVelocity = 60;
        }
        // Particles.
        auto emitter = orb::effects::particles::OrbEmitter::make(1300, 540);
        emitter->loadParticles(image("enemy_particle.png"), 200, 0);
        emitter->speed->set(100, 300);
        emitter->lifespan->set(0.5, 1.5);
        emitter->start(false, 0.005, 0);
        add(emitter);
        // Halos, flying right from the player.
        auto halo = image("halo.png");
        for (int i = 0; i < 300; ++i) {
            auto h = wrap(350 + r.float_(0, 1600), r.float_(200, 800), nullptr, 350, kGameW + 20);
            // A strip of five 50 × 50 frames, cycling.
            h->loadGraphic(halo, true, 50, 50);
            h->animation->add("spin", std::make_shared<std::vector<int>>(std::vector<int>{0, 1, 2, 3, 4}),
                              20);
            h->animation->play("spin", false, false, i % 5);
            h->velocity->x = 1400;
            h->set_alpha(0.9);
        }
        // The player: the sheet's 28 frames of 519 × 458, playing.
        player = OrbSprite::make(40, 300);
        player->loadGraphic(image("velora.png"), true, 519, 458);
        std::vector<int> all;
        for (int f = 0; f < player->numFrames; ++f) all.push_back(f);
        player->animation->add("fly", std::make_shared<std::vector<int>>(all), 24);
        player->animation->play("fly");
        player->scale->set(0.6, 0.6);
        add(player);
        // HUD: hearts, power meter, texts.
        auto heart = image("heart.png");
        for (int i = 0; i < 3; ++i) add(OrbSprite::make(30 + i * 80, 30, heart));
        add(OrbSprite::make(300, 20, image("power_outline.png")));
        auto fill = OrbSprite::make(300, 20, image("power_fill.png"));
        fill->set_alpha(0.7);
        add(fill);
        score = text(1500, 30, "SCORE 0", 40);
        text(1500, 90, "KILLS 0", 28);
        text(900, 30, "TIME 0:00", 28);
    }

    void update(double elapsed) override {
        benchscene::TimedState::update(elapsed);
        if (++frames % 10 == 0) score->set_text("SCORE " + std::to_string(frames * 37));
    }

    std::shared_ptr<WrapSprite> wrap(double x, double y, const orb::graphics::OrbGraphicAsset& g, double minX,
                                     double maxX) {
        auto s = WrapSprite::make(x, y, g);
        s->minX = minX;
        s->maxX = maxX;
        add(s);
        return s;
    }
    std::shared_ptr<orb::text::OrbText> text(double x, double y, const std::string& value, int size) {
        auto t = orb::text::OrbText::make(x, y, 0.0, value, size);
        t->setFormat(std::nullopt, size, static_cast<int>(0xFFFFFFFFu), std::nullopt,
                     orb::text::OrbTextBorderStyle::OUTLINE, static_cast<int>(0xFF000000u));
        add(t);
        return t;
    }

    std::shared_ptr<OrbSprite> player;
    std::shared_ptr<orb::text::OrbText> score;
    int frames = 0;
};

// The last run's figures, printed once at the end.
std::string& summary() {
    static auto* s = new std::string();
    return *s;
}

void BM_GameScene(benchmark::State& state) {
    auto& w = BenchWindow::get();
    auto& engine = benchscene::EngineRunner::get(kGameW, kGameH);
    engine.show(GameScene::make());
    for (int i = 0; i < kWarmUpFrames; ++i) engine.frame();
    w.pollEvents();
    benchscene::FrameSums sums;
    for (auto _ : state) sums.add(engine.frame());
    sums.report(state, 0);
    w.shoot("game-scene", [&] {
        engine.enterFrame();
        w.renderStage();
    });
    const auto mem = benchsupport::residentMemory();
    state.counters["vm_hwm_mb"] = double(mem.peakKb) / 1024;
    state.counters["vm_rss_mb"] = double(mem.currentKb) / 1024;
    summary() = "game scene: engine CPU " + std::to_string(sums.medianEngineNs() / 1e6) + " ms, frame " +
                std::to_string(sums.medianFrameMs()) + " ms (medians), VmHWM " +
                std::to_string(double(mem.peakKb) / 1024) + " MB, VmRSS " +
                std::to_string(double(mem.currentKb) / 1024) + " MB";
}
BENCHMARK(BM_GameScene)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);

// The same scene with nothing rendered: update, draw and batch back to back,
// so that a profile shows the engine's own work alone, measured after a long
// warm-up, with the engine's allocations per frame in its steady state.
void BM_GameSceneUnrendered(benchmark::State& state) {
    auto& engine = benchscene::EngineRunner::get(kGameW, kGameH);
    engine.show(GameScene::make());
    for (int i = 0; i < kSteadyWarmUpFrames; ++i) engine.enterFrame();
    benchscene::FrameSums sums;
    for (auto _ : state) sums.add(engine.frameUnrendered());
    std::vector<double> update, draw, batch;
    double allocUpdate = 0, allocDraw = 0, allocBatch = 0;
    for (const auto& s : sums.samples) {
        update.push_back(s.update);
        draw.push_back(s.draw);
        batch.push_back(s.batch);
        allocUpdate += s.allocUpdate, allocDraw += s.allocDraw, allocBatch += s.allocBatch;
    }
    // The steady state's allocations per frame, after the long warm-up.
    const double n = std::max<double>(1, double(sums.samples.size()));
    state.counters["allocs_update"] = allocUpdate / n;
    state.counters["allocs_draw"] = allocDraw / n;
    state.counters["allocs_batch"] = allocBatch / n;
    state.counters["update_ms_med"] = benchscene::median(update) / 1e6;
    state.counters["draw_ms_med"] = benchscene::median(draw) / 1e6;
    state.counters["batch_ms_med"] = benchscene::median(batch) / 1e6;
    state.counters["engine_ms_med"] = sums.medianEngineNs() / 1e6;
    state.counters["engine_cpu_ms_med"] = sums.medianEngineCpuNs() / 1e6;
    engine.hide();
}
BENCHMARK(BM_GameSceneUnrendered)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);

}  // namespace

int main(int argc, char** argv) {
    const bool tuned = benchsupport::tuneAllocator(argv);
    // The engine's services exist before the first engine object is made.
    orb::OrbG::staticInit();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::AddCustomContext("mallopt", tuned ? "tuned for frames" : "C library defaults");
    benchmark::AddCustomContext("huge pages", benchsupport::heapHasHugePages() ? "asked for" : "no");
    BenchWindow::get();
    benchmark::RunSpecifiedBenchmarks();
    std::printf("%s\n", summary().c_str());
    benchmark::Shutdown();
    return 0;
}
