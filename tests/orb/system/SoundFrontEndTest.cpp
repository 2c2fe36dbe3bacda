// The sound front end on the silent output under a manual clock: load and
// play with recycling, the composed volume of every sound, master volume,
// mute and the volume keys, focus, and the clean-up at a state switch.
#include "orb/system/frontEnds/SoundFrontEnd.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "SoundFixture.h"
#include "orb/OrbGame.h"
#include "orb/OrbObject.h"
#include "orb/OrbState.h"
#include "orb/input/keyboard/OrbKeyboard.h"
#include "stagekit/display/Stage.h"

namespace {

using namespace soundtest;

// Adds a 320×200 stage as the source of the key events the tests dispatch, and swaps a freshly
// made keyboard into the global OrbG::keys so each test starts with no keys held.
class SoundFrontEndTest : public SoundFixture {
protected:
    void SetUp() override {
        SoundFixture::SetUp();
        stage = stagekit::display::Stage::create(nullptr, 320, 200);
        // Saved so TearDown can put the global keyboard back before the stage is released;
        // otherwise a test's keyboard would stay installed for later tests.
        savedKeys = OrbG::keys;
        OrbG::keys = orb::input::keyboard::OrbKeyboard::make();
    }
    void TearDown() override {
        OrbG::keys = savedKeys;
        stage.reset();
        SoundFixture::TearDown();
    }
    // One step as the frame loop runs it: the input managers, then sound.
    void keyStep() {
        // The keyboard is updated before the front end, so the sound update reads the key state
        // this step has just taken in.
        OrbG::keys->update();
        front->update(1.0 / 60);
    }
    // The keys go down in one step and up together before the next.
    void release(const std::set<int>& keys) {
        // All keys go down before the first step, so a set such as {48, 187} is seen as pressed
        // together; the front end acts only in the step after they all go up.
        for (int k : keys) stage->dispatchKey(true, k, 0);
        keyStep();
        for (int k : keys) stage->dispatchKey(false, k, 0);
        keyStep();
    }
    std::shared_ptr<stagekit::display::Stage> stage;
    std::shared_ptr<orb::input::keyboard::OrbKeyboard> savedKeys;
};

// A fresh front end has full master volume, is unmuted, has separate sound and music groups at 1,
// an empty list and no music, and binds two keys each for volume up, volume down and mute.
TEST_F(SoundFrontEndTest, Defaults) {
    EXPECT_EQ(front->volume, 1);
    EXPECT_FALSE(front->muted);
    EXPECT_EQ(front->defaultSoundGroup->volume, 1);
    EXPECT_EQ(front->defaultMusicGroup->volume, 1);
    EXPECT_NE(front->defaultSoundGroup, front->defaultMusicGroup);
    EXPECT_EQ(front->list->length, 0);
    EXPECT_EQ(front->volumeUpKeys, (std::vector<int>{187, 107}));
    EXPECT_EQ(front->volumeDownKeys, (std::vector<int>{189, 109}));
    EXPECT_EQ(front->muteKeys, (std::vector<int>{48, 96}));
    EXPECT_FALSE(front->music);
}

// The expected volume is the plain product of the five factors and is not clamped per sound. For
// {0.6, 1.5, 0.9, 0.5} it is 0.6 × 1.5 × 0.9 × 0.5 = 0.405, and a group of 2 with everything else
// at 1 gives 2.
TEST_F(SoundFrontEndTest, VolumeIsMuteTimesMasterTimesGroupTimesOwnTimesProximity) {
    struct Case {
        bool muted;
        double master, group, own, proximity;
    };
    const Case cases[] = {
        {false, 1, 1, 1, 1}, {false, 0.3, 1, 1, 1}, {false, 0.5, 0.5, 0.5, 1}, {false, 0.8, 2, 0.5, 1},
        {true, 1, 1, 1, 1},  {false, 1, 2, 1, 1},   {false, 0.5, 1, 1, 0.25},  {false, 0.6, 1.5, 0.9, 0.5},
    };
    // The proximity target, at the origin, so a sound placed at x = 100 × (1 − proximity) lies
    // that far inside a radius of 100.
    auto target = orb::OrbObject::make(0.0, 0.0);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "muted " << c.muted << ", master " << c.master << ", group "
                                        << c.group << ", own " << c.own << ", proximity " << c.proximity);
        // A new group and sound for each case, so no earlier case's group volume carries over;
        // each case's sound is destroyed at its end.
        auto group = OrbSoundGroup::make(c.group);
        auto s = front->play("long", c.own, false, group);
        ASSERT_TRUE(s->_channel);
        // At a distance of (1 - proximity) radii.
        s->proximity(100 * (1 - c.proximity), 0, target, 100, false);
        front->set_volume(c.master);
        front->muted = c.muted;
        // The master volume and mute reach the transform only at an update, so a step must run
        // before the checks.
        step(16);
        // Example {0.5, 1, 1, 0.25}: the sound sits 75 from the target, and the result is 0.5 ×
        // 0.25 = 0.125.
        const double expected = (c.muted ? 0 : 1) * c.master * c.group * c.own * c.proximity;
        EXPECT_NEAR(s->_transform->volume, expected, 1e-12);
        EXPECT_NEAR(s->_channel->get_soundTransform()->volume, expected, 1e-12);
        // The output follows: the tone's 0.5 peak scaled by the volume.
        EXPECT_NEAR(s->_channel->get_leftPeak(), 0.5 * expected, 0.01);
        s->destroy();
        // Reset so the next case starts unmuted.
        front->muted = false;
    }
}

// A change to a group's volume is pushed to its members at once, while the master volume waits for
// the next update. Here a gets 0.5 × 2 = 1 and b gets 1 × 2 = 2.
TEST_F(SoundFrontEndTest, AGroupVolumeReachesItsMembersAtOnce) {
    auto group = OrbSoundGroup::make();
    auto a = front->play("long", 0.5, false, group);
    auto b = front->play("long", 1, false, group);
    // The group's set_volume returns the stored value, and 2 is kept: group volumes are not
    // clamped to 1.
    EXPECT_EQ(group->set_volume(2), 2);
    EXPECT_EQ(group->volume, 2);
    EXPECT_EQ(a->_transform->volume, 1);
    EXPECT_EQ(b->_transform->volume, 2);
    EXPECT_EQ(b->_channel->get_soundTransform()->volume, 2);
    // The master volume reaches them at the next step.
    front->set_volume(0.5);
    // Still 2 until step runs; after the step it is 0.5 × 2 × 1 = 1.
    EXPECT_EQ(b->_transform->volume, 2);
    step(16);
    EXPECT_EQ(b->_transform->volume, 1);
}

// The master volume is clamped to [0, 1], and each change reports the effective volume to
// volumeHandler. That is 0 while muted and the stored volume otherwise, which gives the five
// values told.
TEST_F(SoundFrontEndTest, MasterVolumeClampsAndTellsTheHandler) {
    std::vector<double> told;
    front->volumeHandler = [&](double v) { told.push_back(v); };
    EXPECT_EQ(front->set_volume(2), 1);
    EXPECT_EQ(front->volume, 1);
    EXPECT_EQ(front->set_volume(-1), 0);
    // Setting muted directly tells the handler nothing; only set_volume and toggleMuted do.
    front->muted = true;
    // While muted, the stored volume still becomes 0.4; only the handler hears 0.
    EXPECT_EQ(front->set_volume(0.4), 0.4);
    front->toggleMuted();
    EXPECT_FALSE(front->muted);
    front->toggleMuted();
    EXPECT_EQ(told, (std::vector<double>{1, 0, 0, 0.4, 0}));
}

TEST_F(SoundFrontEndTest, VolumeKeysStepByATenthAndUnmute) {
    // From the game's 0.3: three releases of a down key reach 0 (the third
    // sum lies just below 0); seven of an up key give 0.9999999999999999.
    front->set_volume(0.3);
    std::vector<double> down;
    for (int i = 0; i < 3; ++i) {
        release({189});
        down.push_back(front->volume);
    }
    // 0.3 − 0.1 is not exactly 0.2 in binary floating point, hence DOUBLE_EQ. The second check
    // compares exactly against two plain subtractions, which shows each step is a bare −0.1 and
    // not snapped to tenths.
    EXPECT_DOUBLE_EQ(down[0], 0.2);
    EXPECT_EQ(down[1], 0.3 - 0.1 - 0.1);
    EXPECT_EQ(down[2], 0);

    front->set_volume(0.3);
    // Alternating 107 and 187 shows that both up keys step the same way.
    for (int i = 0; i < 7; ++i) release({i % 2 ? 187 : 107});
    EXPECT_EQ(front->volume, 0.9999999999999999);
    EXPECT_LT(front->volume, 1);
    // An eighth step goes past 1 and is clamped.
    release({187});
    EXPECT_EQ(front->volume, 1);

    struct Case {
        double from;
        std::set<int> keys;
        bool mutedBefore;
        double volume;
        bool mutedAfter;
    };
    // Any volume key also unmutes. A mute key toggles the mute state, and together with a volume
    // key it only toggles and leaves 0.5. Up and down together give 0.6, so the up step wins. With
    // no keys the state stays muted, and keys 49 and 188 are unbound. The first two cases clamp at
    // 1 and 0.
    const Case cases[] = {
        {0.95, {187}, false, 1, false},       {0.05, {189}, false, 0, false},
        {0.5, {109}, true, 0.4, false},       {0.5, {107}, true, 0.6, false},
        {0.5, {48}, false, 0.5, true},        {0.5, {96}, true, 0.5, false},
        {0.5, {48, 187}, false, 0.5, true},   {0.5, {189, 96}, true, 0.5, false},
        {0.5, {187, 189}, false, 0.6, false}, {0.5, {}, true, 0.5, true},
        {0.5, {49, 188}, false, 0.5, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "from " << c.from << (c.mutedBefore ? " muted" : "") << ", "
                                        << c.keys.size() << " keys");
        front->set_volume(c.from);
        front->muted = c.mutedBefore;
        release(c.keys);
        EXPECT_NEAR(front->volume, c.volume, 1e-12);
        EXPECT_EQ(front->muted, c.mutedAfter);
        // One action per release: the next step finds nothing released.
        keyStep();
        EXPECT_NEAR(front->volume, c.volume, 1e-12);
        EXPECT_EQ(front->muted, c.mutedAfter);
    }

    // Held keys do nothing until they are let go; a disabled keyboard sees
    // no key at all.
    front->set_volume(0.5);
    stage->dispatchKey(true, 187, 0);
    // Three steps with the key held leave the volume alone, since action waits for the release.
    for (int i = 0; i < 3; ++i) keyStep();
    EXPECT_EQ(front->volume, 0.5);
    stage->dispatchKey(false, 187, 0);
    keyStep();
    EXPECT_EQ(front->volume, 0.6);
    OrbG::keys->enabled = false;
    release({189});
    EXPECT_EQ(front->volume, 0.6);
}

// play takes a finished sound from the list before it makes a new one. After both beeps complete,
// the next play returns a, refilled, and the list stays at 2.
TEST_F(SoundFrontEndTest, PlayRecyclesFinishedSounds) {
    auto a = front->play("beep");
    ASSERT_TRUE(a->_channel);
    EXPECT_TRUE(a->autoDestroy);
    EXPECT_EQ(a->get_group(), front->defaultSoundGroup);
    auto b = front->play("beep");
    EXPECT_NE(a, b);
    EXPECT_EQ(front->list->length, 2);
    step(120);  // both complete and empty themselves
    EXPECT_FALSE(a->exists);
    EXPECT_FALSE(b->exists);
    auto c = front->play("tune");  // a MUSIC id plays like a sound
    EXPECT_EQ(c, a);
    EXPECT_TRUE(c->_channel);
    // The tune's own length, which shows that the recycled object took the new data and did not
    // keep the beep's.
    EXPECT_EQ(c->_length, 200);
    EXPECT_EQ(front->list->length, 2);
}

TEST_F(SoundFrontEndTest, AnUnknownIdPlaysNothingAndNeverFails) {
    // A destroyed sound is recycled: it has no transform until it is reset.
    auto first = front->play("long");
    // destroy empties the non-persistent sound and drops its transform, which leaves it free for
    // the next play to reuse.
    front->destroy();
    EXPECT_FALSE(first->_transform);
    // An unknown id still returns a live but inactive sound with no data or channel. It keeps a
    // transform carrying the requested volume, so callers can use the result without checking it.
    auto s = front->play("no/such/sound", 0.5);
    EXPECT_EQ(s, first);
    EXPECT_TRUE(s->exists);
    EXPECT_FALSE(s->active);
    EXPECT_FALSE(s->_sound);
    EXPECT_FALSE(s->_channel);
    ASSERT_TRUE(s->_transform);
    EXPECT_EQ(s->_transform->volume, 0.5);
    // It is not reused until a state switch destroys it, so the list grows.
    auto t = front->play("no/such/sound");
    EXPECT_NE(t, s);
    EXPECT_EQ(front->list->length, 2);
    // A step with the two data-less sounds in the list must run without failing.
    step(16);
}

// load with no arguments returns null and adds nothing. With data, it makes a sound that is not
// playing and not auto-destroyed, with the given volume and the default sound group, and it runs
// the load callback once before returning.
TEST_F(SoundFrontEndTest, LoadFormsAndCallbacks) {
    EXPECT_EQ(front->load(), nullptr);
    EXPECT_EQ(front->list->length, 0);

    int loads = 0;
    auto s = front->load("beep", 0.5, false, nullptr, false, false, std::nullopt, nullptr, [&] { ++loads; });
    EXPECT_EQ(loads, 1);
    EXPECT_FALSE(s->_channel);
    EXPECT_FALSE(s->autoDestroy);
    EXPECT_EQ(s->_volume, 0.5);
    EXPECT_EQ(s->get_group(), front->defaultSoundGroup);
    // Without data there is no load callback.
    front->load("no/such/sound", 1, false, nullptr, false, false, std::nullopt, nullptr, [&] { ++loads; });
    EXPECT_EQ(loads, 1);
    // Setting the sixth argument to true makes load start the sound at once.
    auto played = front->load("beep", 1, false, nullptr, false, true);
    EXPECT_TRUE(played->_channel);
}

// A stream load returns at once with no channel and without running the callback. The file is read
// at the next update, where the callback finds the sound already playing at 0.8 × 0.5 = 0.4.
TEST_F(SoundFrontEndTest, AStreamWithAutoPlayStartsOnlyOnceItsDataArrived) {
    const std::string path = (dir / "stream.wav").string();
    audiotest::writeFile(path, toneWav(300));
    auto group = OrbSoundGroup::make(0.5);
    bool playingAtLoad = false;
    int loads = 0;
    std::shared_ptr<OrbSound> s;
    // s is assigned before the callback can run, because the callback fires only at the later
    // update; the lambda reads s by reference.
    s = front->load(nullptr, 0.8, false, group, false, true, path, nullptr, [&] {
        ++loads;
        playingAtLoad = s->_channel != nullptr;
    });
    ASSERT_TRUE(s);
    EXPECT_FALSE(s->_channel);
    EXPECT_EQ(s->get_group(), group);
    EXPECT_EQ(loads, 0);
    step(16);
    EXPECT_EQ(loads, 1);
    EXPECT_TRUE(playingAtLoad);
    ASSERT_TRUE(s->_channel);
    EXPECT_NEAR(s->_channel->get_soundTransform()->volume, 0.4, 1e-12);
    EXPECT_EQ(s->_length, 300);
}

// A sound belongs to at most one group. add moves it out of its previous group and returns false
// if it is already a member, while remove returns false for a non-member and leaves the sound with
// no group. The transform follows the group's volume and falls back to 1 with no group.
TEST_F(SoundFrontEndTest, GroupMembership) {
    auto g1 = OrbSoundGroup::make();
    auto g2 = OrbSoundGroup::make();
    auto s = front->load("long");
    EXPECT_EQ(s->get_group(), front->defaultSoundGroup);
    EXPECT_TRUE(g1->add(s));
    EXPECT_FALSE(g1->add(s));
    EXPECT_EQ(g1->sounds.size(), 1u);
    EXPECT_TRUE(front->defaultSoundGroup->sounds.empty());
    // Moving by add, by set_group, and out by remove.
    EXPECT_TRUE(g2->add(s));
    EXPECT_TRUE(g1->sounds.empty());
    EXPECT_EQ(g2->sounds.size(), 1u);
    EXPECT_EQ(s->get_group(), g2);
    s->set_group(g1);
    EXPECT_TRUE(g2->sounds.empty());
    EXPECT_EQ(g1->sounds.size(), 1u);
    EXPECT_FALSE(g2->remove(s));
    EXPECT_TRUE(g1->remove(s));
    EXPECT_TRUE(g1->sounds.empty());
    EXPECT_FALSE(s->get_group());
    EXPECT_FALSE(g1->remove(s));
    // The transform follows the group it is in.
    g1->set_volume(0.5);
    g1->add(s);
    EXPECT_EQ(s->_transform->volume, 0.5);
    s->set_group(nullptr);
    EXPECT_EQ(s->_transform->volume, 1);
}

// Losing focus pauses every sound and the music, and regaining it resumes them where they stopped.
// The 300 stepped while unfocused therefore adds nothing: the sound resumes at 100, and 50 more
// bring the music to 150.
TEST_F(SoundFrontEndTest, FocusReachesEverySoundAndTheMusic) {
    auto a = front->play("long");
    // The music is held apart from the list, so the last check shows that the front end updates it
    // separately.
    front->music = OrbSound::make();
    front->music->loadEmbedded("long", true);
    front->music->play();
    step(100);
    front->onFocusLost();
    EXPECT_TRUE(a->_paused);
    EXPECT_TRUE(front->music->_paused);
    step(300);
    front->onFocus();
    ASSERT_TRUE(a->_channel);
    ASSERT_TRUE(front->music->_channel);
    EXPECT_NEAR(a->_channel->get_position(), 100, 1e-6);
    step(50);
    EXPECT_NEAR(front->music->_time, 150, 1e-6) << "the music is updated too";
}

// A plain destroy empties every sound not marked persist and detaches it from the default group
// only; a sound in another group stays listed there. destroy(true) also empties the persistent
// sounds and the music and clears front->music. Emptied sounds stay in the list for reuse, so its
// length stays 3.
TEST_F(SoundFrontEndTest, DestroyKeepsPersistentSoundsUnlessForced) {
    auto kept = front->play("long");
    kept->persist = true;
    auto gone = front->play("long");
    auto other = OrbSoundGroup::make();
    auto ownGroup = front->play("long", 1, false, other);
    front->music = OrbSound::make();
    front->music->loadEmbedded("tune");
    front->music->persist = true;

    front->destroy();
    EXPECT_TRUE(kept->exists);
    EXPECT_TRUE(kept->_channel);
    EXPECT_EQ(kept->get_group(), front->defaultSoundGroup);
    EXPECT_FALSE(gone->exists);
    EXPECT_FALSE(gone->_channel);
    EXPECT_FALSE(gone->get_group());
    EXPECT_FALSE(ownGroup->exists);
    EXPECT_EQ(ownGroup->get_group(), other) << "only the default groups let go";
    // Persistent music survives the plain destroy.
    EXPECT_TRUE(front->music);
    EXPECT_EQ(front->list->length, 3);

    auto music = front->music;
    front->destroy(true);
    EXPECT_FALSE(kept->exists);
    EXPECT_FALSE(front->music);
    EXPECT_FALSE(music->exists);
    EXPECT_EQ(front->list->length, 3);
    // A member destroyed but left in its group: its group still works.
    other->set_volume(0.3);
    EXPECT_TRUE(other->remove(ownGroup));
}

// The frame loop destroys non-persistent sounds at every state switch.
class SoundStateSwitchTest : public SoundFixture {
protected:
    // The global game pointer is cleared before the fixture drops its game, so OrbG is not left
    // pointing at a released game.
    void TearDown() override {
        OrbG::game = nullptr;
        game.reset();
        stage.reset();
        SoundFixture::TearDown();
    }
    std::shared_ptr<stagekit::display::Stage> stage;
    std::shared_ptr<orb::OrbGame> game;
    // The value getTimer returns; frame advances it by 17 each time.
    int now = 0;
};

// (The game's own loop; the same fixture.)
class SoundGameTest : public SoundStateSwitchTest {
protected:
    // Builds a game on a 640×360 stage with the fixture's manual clock, and takes the front end
    // the game installed in OrbG::sound. Sound then runs inside the game's own frame loop.
    void SetUp() override {
        SoundStateSwitchTest::SetUp();
        stage = stagekit::display::Stage::create(nullptr, 640, 360);
        game = orb::OrbGame::make(
            640, 360, [] { return orb::OrbState::make(); }, 60, 60, true);
        game->getTimer = [this] { return now; };
        stage->addChild(game);
        front = OrbG::sound;
    }
    void frame() {
        now += 17;
        stage->frame();
    }
};

// A key released between frames acts in the next frame, and later frames leave the result alone:
// 0.3 stays until that frame, becomes 0.2, and stays 0.2.
TEST_F(SoundGameTest, VolumeKeysAreReadInTheStepAfterTheirRelease) {
    ASSERT_TRUE(front);
    front->set_volume(0.3);
    stage->dispatchKey(true, 189, 0);
    frame();
    stage->dispatchKey(false, 189, 0);
    EXPECT_EQ(front->volume, 0.3);
    frame();
    EXPECT_DOUBLE_EQ(front->volume, 0.2);
    frame();
    EXPECT_DOUBLE_EQ(front->volume, 0.2);
    // Down and up between two frames: the first step sees the press, the
    // next one the release.
    stage->dispatchKey(true, 96, 0);
    stage->dispatchKey(false, 96, 0);
    frame();
    EXPECT_FALSE(front->muted);
    frame();
    EXPECT_TRUE(front->muted);
}

// switchState takes effect in the next frame, which destroys only the non-persistent sounds;
// resetGame then destroys the persistent one too. Neither removes sounds from the list, which
// stays at 2.
TEST_F(SoundGameTest, SoundsAreKeptOrDestroyedByPersist) {
    ASSERT_TRUE(front);

    auto kept = front->play("long");
    kept->persist = true;
    auto gone = front->play("long");
    // The switch is carried out by the frame loop, so a frame must run before the checks.
    OrbG::switchState(orb::OrbState::make());
    frame();
    EXPECT_TRUE(kept->exists);
    EXPECT_TRUE(kept->_channel);
    EXPECT_FALSE(gone->exists);
    EXPECT_FALSE(gone->_channel);

    // A game reset destroys the persistent ones too.
    OrbG::resetGame();
    frame();
    EXPECT_FALSE(kept->exists);
    EXPECT_EQ(front->list->length, 2);
}

}  // namespace
