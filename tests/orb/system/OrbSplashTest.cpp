// The engine's start-up splash in a game on a headless stage, driven frame by
// frame on a fake clock: the settings it changes and puts back, the five
// timed pieces with the name's colours, the two fades, the hand-over to the
// game's first state with the game-start signals, the layout on resize, the
// start-up sound, and a splash left before its fade ends.
#include "orb/system/OrbSplash.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <variant>
#include <vector>

#include "hostkit/media/AudioDevice.h"
#include "hostkit/utils/Assets.h"
#include "orb/OrbG.h"
#include "orb/OrbGame.h"
#include "orb/OrbState.h"
#include "orb/input/OrbInputStatus.h"
#include "orb/input/keyboard/OrbKey.h"
#include "orb/input/keyboard/OrbKeyboard.h"
#include "orb/system/OrbSound.h"
#include "orb/system/frontEnds/CameraFrontEnd.h"
#include "orb/system/frontEnds/InputFrontEnd.h"
#include "orb/system/frontEnds/SignalFrontEnd.h"
#include "orb/system/frontEnds/SoundFrontEnd.h"
#include "orb/tweens/OrbEase.h"
#include "orb/tweens/OrbTween.h"
#include "orb/tweens/OrbTweenManager.h"
#include "orb/util/OrbSignal0.h"
#include "stagekit/display/Graphics.h"
#include "stagekit/display/Sprite.h"
#include "stagekit/display/Stage.h"
#include "stagekit/events/Event.h"
#include "stagekit/text/TextField.h"
#include "stagekit/text/TextFormat.h"
#include "stagekit/text/TextFormatAlign.h"
#include "stagekit/utils/Assets.h"
#include "tests/support/ScratchDir.h"

namespace {

namespace AudioDevice = hostkit::media::AudioDevice;
using orb::OrbG;
using orb::OrbGame;
using orb::OrbState;
using orb::input::OrbInputStatus;
using orb::input::keyboard::OrbKey;
using orb::system::OrbSplash;
using stagekit::display::Stage;

std::vector<std::string> journal;

struct FirstState : OrbState {
    ORB_CLASS(FirstState, OrbState)
    void create() override { journal.push_back("first.create"); }
};

// The fill colours drawn so far on a graphics surface, in order.
std::vector<std::uint32_t> fills(const stagekit::display::Graphics& g) {
    std::vector<std::uint32_t> out;
    for (const auto& c : g.commands())
        if (const auto* f = std::get_if<stagekit::display::gfx::BeginFill>(&c)) {
            EXPECT_EQ(f->alpha, 1);
            out.push_back(f->color);
        }
    return out;
}

class OrbSplashTest : public ::testing::Test {
protected:
    void SetUp() override {
        journal.clear();
        OrbSplash::nextState = nullptr;
        OrbSplash::muted = false;
        AudioDevice::select(AudioDevice::Output::Silent);
        // The engine's start-up sound, from its embedded resource.
        std::filesystem::create_directories(dir);
        std::ofstream(dir / "default.json") << R"({"assets": [
            {"id": "orb/sounds/orb.ogg", "path": "orb/sounds/orb.ogg", "type": "SOUND",
             "className": "__ASSET__orb_sounds_orb_ogg"}]})";
        hostkit::utils::Assets::libraryPaths["default"] = (dir / "default.json").string();
        hostkit::utils::Assets::loadLibrary("default");
        stage = Stage::create(nullptr, 640, 360);
    }

    void TearDown() override {
        OrbG::signals->preGameStart->remove(onPreGameStart);
        OrbG::signals->postGameStart->remove(onPostGameStart);
        OrbG::signals->preStateSwitch->remove(onPreStateSwitch);
        OrbSplash::nextState = nullptr;
        OrbSplash::muted = false;
        OrbG::game = nullptr;
        game.reset();
        stage.reset();
        AudioDevice::stopAll();
        AudioDevice::poll();
        AudioDevice::select(AudioDevice::Output::Automatic);
        stagekit::utils::Assets::cache.clear();
        hostkit::utils::Assets::unloadLibrary("default");
        hostkit::utils::Assets::libraryPaths.clear();
        std::filesystem::remove_all(dir);
    }

    // A 640 x 360 game whose first state is a FirstState; the signals of the
    // game's start are written into the journal.
    void start(bool skipSplash) {
        game = OrbGame::make(
            640, 360, [] { return std::static_pointer_cast<OrbState>(FirstState::make()); }, 60, 60,
            skipSplash);
        game->getTimer = [this] { return now; };
        // The signals outlive the game: the listeners leave in TearDown.
        OrbG::signals->preGameStart->add(onPreGameStart);
        OrbG::signals->postGameStart->add(onPostGameStart);
        OrbG::signals->preStateSwitch->add(onPreStateSwitch);
        before = stage->get_numChildren();
        stage->addChild(game);
        begin = now;
    }

    // Frames of at most 20 ms until the clock reads ms after the start.
    void runTo(int ms) {
        while (now < begin + ms) {
            now = std::min(now + 20, begin + ms);
            stage->frame();
        }
    }

    std::shared_ptr<OrbSplash> splash() const {
        return std::dynamic_pointer_cast<OrbSplash>(OrbG::get_state());
    }

    int playingSounds() const {
        int n = 0;
        for (const auto& s : OrbG::sound->list->members)
            if (s && s->exists && s->get_playing()) ++n;
        return n;
    }

    // Whether a key pressed now reads as just pressed in the next step.
    bool keyReaches() {
        stage->dispatchKey(true, OrbKey::UP, 0);
        now += 1;
        stage->frame();
        const bool seen = OrbG::keys->checkStatus(OrbKey::UP, OrbInputStatus::JUST_PRESSED);
        stage->dispatchKey(false, OrbKey::UP, 0);
        now += 1;
        stage->frame();
        return seen;
    }

    std::filesystem::path dir = orbtest::scratchDir("orb-splash");
    std::shared_ptr<Stage> stage;
    std::shared_ptr<OrbGame> game;
    // Children of the stage: those it had before the game, the game, and
    // while the splash shows its emblem and name.
    int onStage(bool splashShown) const { return before + 1 + (splashShown ? 2 : 0); }

    using Listener = orb::util::OrbSignal0::Listener;
    Listener onPreGameStart = [] { journal.push_back("preGameStart"); };
    Listener onPostGameStart = [] { journal.push_back("postGameStart"); };
    Listener onPreStateSwitch = [] { journal.push_back("preStateSwitch"); };
    int now = 1000;
    int begin = 0;
    int before = 0;
};

TEST_F(OrbSplashTest, GameThatDoesNotSkipItStartsWithTheSplash) {
    start(false);
    auto s = splash();
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(OrbSplash::nextState);
    EXPECT_TRUE(game->_skipSplash);
    EXPECT_FALSE(game->_gameJustStarted);
    EXPECT_EQ(journal, (std::vector<std::string>{"preStateSwitch"})) << "no game-start signal yet";

    // What the splash changes while it runs.
    EXPECT_EQ(static_cast<std::uint32_t>(OrbG::cameras->get_bgColor()), 0xFF000000u);
    EXPECT_EQ(static_cast<std::uint32_t>(s->_cachedBgColor), 0xFF000000u);
    EXPECT_FALSE(OrbG::fixedTimestep);
    EXPECT_TRUE(s->_cachedTimestep);
    EXPECT_FALSE(OrbG::autoPause);
    EXPECT_TRUE(s->_cachedAutoPause);
    EXPECT_FALSE(OrbG::keys->enabled);

    // Emblem and name straight on the stage, above the game.
    ASSERT_EQ(stage->get_numChildren(), onStage(true));
    EXPECT_EQ(stage->getChildAt(before), game);
    EXPECT_EQ(stage->getChildAt(before + 1), s->_sprite);
    EXPECT_EQ(stage->getChildAt(before + 2), s->_text);
    EXPECT_EQ(s->_gfx, s->_sprite->get_graphics());
    EXPECT_TRUE(s->_gfx->empty()) << "no piece before the first timer";
    EXPECT_EQ(s->_text->get_text(), "Orb");
    EXPECT_EQ(s->_text->get_textColor(), 0xFFFFFF);
    EXPECT_FALSE(s->_text->get_selectable());
    EXPECT_TRUE(s->_text->get_embedFonts());
    auto format = s->_text->get_defaultTextFormat();
    EXPECT_EQ(format->font, "Nokia Cellphone FC Small");
    EXPECT_EQ(format->size, 16);
    EXPECT_EQ(format->align, stagekit::text::TextFormatAlign::CENTER);

    // Layout at scale 1 on a 640 x 360 stage.
    EXPECT_EQ(s->_sprite->get_x(), 320);
    EXPECT_EQ(s->_sprite->get_y(), 160);
    EXPECT_EQ(s->_text->get_x(), 0);
    EXPECT_EQ(s->_text->get_y(), 240);
    EXPECT_EQ(s->_text->get_width(), 640);

    EXPECT_EQ(playingSounds(), 1) << "the start-up sound plays";
    EXPECT_EQ(*s->_times, (std::vector<double>{0.041, 0.184, 0.334, 0.495, 0.636}));
    EXPECT_EQ(*s->_colors, (std::vector<int>{0x00B922, 0xFFC132, 0xF5274E, 0x3641FF, 0x04CDFB}));
    EXPECT_EQ(s->_functions->size(), 5u);
}

TEST_F(OrbSplashTest, FiveTimersDrawThePiecesAndColourTheNameThenTwoFadesStart) {
    start(false);
    auto s = splash();
    ASSERT_NE(s, nullptr);
    const std::vector<std::uint32_t> colours{0x00B922, 0xFFC132, 0xF5274E, 0x3641FF, 0x04CDFB};
    // Just before and just after each timer's delay.
    struct Moment {
        int ms;
        int parts;
    };
    for (const Moment& m : {Moment{40, 0}, Moment{42, 1}, Moment{183, 1}, Moment{185, 2}, Moment{333, 2},
                            Moment{335, 3}, Moment{494, 3}, Moment{496, 4}, Moment{635, 4}}) {
        SCOPED_TRACE(m.ms);
        runTo(m.ms);
        EXPECT_EQ(s->_curPart, m.parts);
        EXPECT_EQ(fills(*s->_gfx), std::vector<std::uint32_t>(colours.begin(), colours.begin() + m.parts));
        EXPECT_EQ(static_cast<std::uint32_t>(s->_text->get_textColor()),
                  m.parts == 0 ? 0xFFFFFFu : colours[static_cast<std::size_t>(m.parts - 1)]);
        EXPECT_EQ(s->_text->get_text(), "Orb");
        EXPECT_TRUE(orb::tweens::OrbTween::globalManager->_tweens.empty())
            << "no fade before the fifth piece";
    }
    // Each piece is one closed outline: a fill, its points, the end of the fill.
    const auto& cmds = s->_gfx->commands();
    EXPECT_EQ(cmds.size(), (1u + 9 + 1) + 3 * (1 + 6 + 1));

    runTo(637);
    EXPECT_EQ(s->_curPart, 5);
    EXPECT_EQ(fills(*s->_gfx), colours);
    EXPECT_EQ(s->_text->get_textColor(), 0x04CDFB);
    const auto& tweens = orb::tweens::OrbTween::globalManager->_tweens;
    ASSERT_EQ(tweens.size(), 2u);
    for (const auto& t : tweens) {
        EXPECT_EQ(t->duration, 3);
        EXPECT_TRUE(t->ease);
        EXPECT_DOUBLE_EQ(t->ease(0.5), orb::tweens::OrbEase::quadOut(0.5));
    }
    EXPECT_TRUE(tweens[0]->onComplete) << "the emblem's fade ends the splash";
    EXPECT_FALSE(tweens[1]->onComplete) << "the name's fade has no completion";

    // The fades run from the step that drew the fifth piece (635 ms on):
    // half-way through, quadOut has covered three quarters.
    runTo(635 + 1500);
    EXPECT_NEAR(s->_sprite->get_alpha(), 0.25, 1e-9);
    EXPECT_NEAR(s->_text->get_alpha(), 0.25, 1e-9);
    EXPECT_EQ(OrbG::get_state(), s);
}

TEST_F(OrbSplashTest, FadeEndHandsOverToTheFirstStateAndPutsEverythingBack) {
    start(false);
    auto s = splash();
    ASSERT_NE(s, nullptr);
    EXPECT_FALSE(keyReaches()) << "the keyboard is off during the splash";
    // Losing the focus does not pause the splash.
    stagekit::events::Event lost(stagekit::events::Event::DEACTIVATE);
    stage->dispatchEvent(lost);
    runTo(300);
    EXPECT_EQ(s->_curPart, 2);
    stagekit::events::Event back(stagekit::events::Event::ACTIVATE);
    stage->dispatchEvent(back);

    // The fifth piece is drawn in the step from 635 to 637 ms, which starts
    // the fades: they end 3 s after that step began.
    runTo(635);
    runTo(637);
    runTo(3630);
    EXPECT_EQ(OrbG::get_state(), s);
    EXPECT_EQ(stage->get_numChildren(), onStage(true));
    journal.clear();
    runTo(3640);
    // The fade is over: settings back, emblem and name gone, switch asked for.
    EXPECT_EQ(stage->get_numChildren(), onStage(false));
    EXPECT_EQ(stage->getChildAt(before), game);
    EXPECT_TRUE(OrbG::fixedTimestep);
    EXPECT_TRUE(OrbG::autoPause);
    EXPECT_TRUE(OrbG::keys->enabled);
    EXPECT_TRUE(game->_gameJustStarted);
    EXPECT_EQ(OrbG::get_state(), s) << "the switch waits for the next step";
    ASSERT_NE(std::dynamic_pointer_cast<FirstState>(game->_requestedState), nullptr);
    EXPECT_TRUE(journal.empty());

    runTo(3660);
    auto first = std::dynamic_pointer_cast<FirstState>(OrbG::get_state());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(journal,
              (std::vector<std::string>{"preStateSwitch", "preGameStart", "first.create", "postGameStart"}));
    EXPECT_FALSE(game->_gameJustStarted);
    EXPECT_EQ(s->_sprite, nullptr) << "the game destroyed the splash";
    EXPECT_EQ(s->_functions, nullptr);
    EXPECT_EQ(static_cast<std::uint32_t>(OrbG::cameras->get_bgColor()), 0xFF000000u);
    EXPECT_TRUE(keyReaches());

    // Later resets make the first state again, without the splash.
    journal.clear();
    game->_resetGame = true;
    runTo(3700);
    EXPECT_NE(std::dynamic_pointer_cast<FirstState>(OrbG::get_state()), nullptr);
    EXPECT_NE(OrbG::get_state(), first);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "first.create"), 1);
}

TEST_F(OrbSplashTest, ResizeRecentresTheEmblemAndSpansTheName) {
    start(false);
    auto s = splash();
    ASSERT_NE(s, nullptr);
    // The game's display scale as a scale mode may set it.
    game->set_scaleX(1.5);
    game->set_scaleY(1.25);
    stage->resize(1000, 450);
    const double sx = game->get_scaleX();
    const double sy = game->get_scaleY();
    ASSERT_EQ(sx, 1.5);
    ASSERT_EQ(sy, 1.25);
    EXPECT_DOUBLE_EQ(s->_sprite->get_x(), 500);
    EXPECT_DOUBLE_EQ(s->_sprite->get_y(), 225 - 20 * sy);
    EXPECT_DOUBLE_EQ(s->_text->get_y(), s->_sprite->get_y() + 80 * sy);
    EXPECT_DOUBLE_EQ(s->_text->get_x(), 0);
    EXPECT_DOUBLE_EQ(s->_text->get_width(), 1000 / sx);
    EXPECT_DOUBLE_EQ(s->_text->get_scaleX(), sx);
    EXPECT_DOUBLE_EQ(s->_text->get_scaleY(), sy);
    EXPECT_DOUBLE_EQ(s->_sprite->get_scaleX(), sx);
    EXPECT_DOUBLE_EQ(s->_sprite->get_scaleY(), sy);
}

TEST_F(OrbSplashTest, MutedSplashPlaysNothing) {
    OrbSplash::muted = true;
    start(false);
    ASSERT_NE(splash(), nullptr);
    EXPECT_EQ(playingSounds(), 0);
    for (const auto& snd : OrbG::sound->list->members) EXPECT_FALSE(snd && snd->exists);
    runTo(700);
    EXPECT_EQ(splash()->_curPart, 5) << "everything else runs as usual";
}

TEST_F(OrbSplashTest, WithoutTheSoundAssetTheSplashIsSilent) {
    hostkit::utils::Assets::unloadLibrary("default");
    stagekit::utils::Assets::cache.clear();
    start(false);
    ASSERT_NE(splash(), nullptr);
    EXPECT_EQ(playingSounds(), 0);
    runTo(700);
    EXPECT_EQ(splash()->_curPart, 5);
}

// Leaving the splash early (a switch asked for elsewhere, a game reset) takes
// its emblem and name off the stage and gives back keyboard, time step and
// auto-pause; nothing of it runs afterwards.
TEST_F(OrbSplashTest, LeftBeforeTheFadeEndsLeavesNothingBehind) {
    for (bool reset : {false, true}) {
        SCOPED_TRACE(reset ? "game reset" : "state switch");
        journal.clear();
        OrbSplash::nextState = nullptr;
        OrbG::game = nullptr;
        game.reset();
        stage = Stage::create(nullptr, 640, 360);
        start(false);
        auto s = splash();
        ASSERT_NE(s, nullptr);
        runTo(reset ? 400 : 800);
        if (reset)
            game->_resetGame = true;
        else
            OrbG::switchState(FirstState::make());
        runTo(reset ? 420 : 820);
        ASSERT_NE(std::dynamic_pointer_cast<FirstState>(OrbG::get_state()), nullptr);
        EXPECT_EQ(stage->get_numChildren(), onStage(false));
        EXPECT_EQ(stage->getChildAt(before), game);
        EXPECT_TRUE(OrbG::fixedTimestep);
        EXPECT_TRUE(OrbG::autoPause);
        EXPECT_TRUE(OrbG::keys->enabled);
        EXPECT_EQ(s->_sprite, nullptr);
        EXPECT_EQ(s->_text, nullptr);
        EXPECT_TRUE(keyReaches());
        // The splash's timers and fades went with it: no late hand-over.
        const auto state = OrbG::get_state();
        runTo(5000);
        EXPECT_EQ(OrbG::get_state(), state);
        EXPECT_EQ(std::count(journal.begin(), journal.end(), "first.create"), 1);
    }
}

// A splash built over a running game keeps the values it found and gives
// them back exactly, both when its fade ends and when it is destroyed first.
TEST_F(OrbSplashTest, PutsBackTheValuesItFound) {
    start(true);
    for (bool early : {true, false}) {
        SCOPED_TRACE(early ? "destroyed first" : "fade ends");
        OrbG::cameras->set_bgColor(static_cast<int>(0xFF336699u));
        OrbG::fixedTimestep = true;
        OrbG::autoPause = false;
        OrbSplash::nextState = [] { return std::static_pointer_cast<OrbState>(FirstState::make()); };
        const auto state = OrbG::get_state();
        auto s = OrbSplash::make();
        s->create();
        EXPECT_EQ(static_cast<std::uint32_t>(OrbG::camera->bgColor), 0xFF000000u);
        EXPECT_EQ(stage->get_numChildren(), onStage(true));
        if (early) {
            runTo(100);
            s->destroy();
            s->destroy();
        } else {
            // Frames until the fade has ended; the switch comes a step later
            // (and resets the cameras).
            while (stage->get_numChildren() > onStage(false) && now < begin + 5000) {
                now += 20;
                stage->frame();
            }
            // 20 ms frames: the fifth piece comes in the step from 620 to
            // 640 ms, and the 3 s fades end in the step from 3600 to 3620.
            EXPECT_EQ(now - begin, 3620);
            EXPECT_EQ(OrbG::get_state(), state);
            ASSERT_NE(std::dynamic_pointer_cast<FirstState>(game->_requestedState), nullptr);
        }
        EXPECT_EQ(static_cast<std::uint32_t>(OrbG::cameras->get_bgColor()), 0xFF336699u);
        EXPECT_TRUE(OrbG::fixedTimestep);
        EXPECT_FALSE(OrbG::autoPause);
        EXPECT_TRUE(OrbG::keys->enabled);
        EXPECT_EQ(stage->get_numChildren(), onStage(false));
        if (!early) {
            now += 20;
            stage->frame();
            EXPECT_NE(std::dynamic_pointer_cast<FirstState>(OrbG::get_state()), nullptr);
            s->destroy();
        }
        begin = now;
    }
}

}  // namespace
