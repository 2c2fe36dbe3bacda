// A button event on the silent audio output: the callback runs before the
// sound starts, a playing sound starts again from its beginning, and
// destroying the event (or its button) destroys the sound.
#include "orb/ui/OrbButtonEvent.h"

#include <gtest/gtest.h>

#include "../system/SoundFixture.h"
#include "orb/OrbSprite.h"
#include "orb/ui/OrbTypedButton.h"

namespace {

using orb::ui::OrbButtonEvent;

// Advances the fixture's clock and then the sound by the same span, converting ms to seconds (300
// ms becomes 0.3); a sound that no longer exists or is inactive is not updated.
class ButtonEventSound : public soundtest::SoundFixture {
protected:
    void frame(const std::shared_ptr<soundtest::OrbSound>& s, double ms) {
        step(ms);
        if (s->exists && s->active) s->update(ms / 1000);
    }
};

TEST_F(ButtonEventSound, TheCallbackRunsFirstThenTheSoundRestarts) {
    auto sound = loaded(1000);
    int calls = 0;
    // Starts true, so the later check only passes if the callback really ran and saw the sound not
    // yet playing.
    bool playingDuringCallback = true;
    auto event = OrbButtonEvent::make(
        [&] {
            ++calls;
            playingDuringCallback = sound->get_playing();
        },
        sound);
    ASSERT_TRUE(sound->exists);
    event->invoke();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(playingDuringCallback);
    ASSERT_TRUE(sound->get_playing());
    frame(sound, 300);
    // One 300 ms frame moves the channel to position 300, which the second invoke must reset to 0.
    EXPECT_NEAR(sound->_channel->get_position(), 300, 1e-6);
    event->invoke();
    EXPECT_EQ(calls, 2);
    EXPECT_NEAR(sound->_channel->get_position(), 0, 1e-6) << "forced back to the start";

    event->destroy();
    EXPECT_FALSE(event->callback);
    EXPECT_EQ(event->sound, nullptr);
    EXPECT_FALSE(sound->exists) << "the event owns its sound";
    EXPECT_FALSE(sound->get_playing());
    // After destroy the callback is cleared, so this invoke leaves calls at 2.
    event->invoke();
    EXPECT_EQ(calls, 2);
}

TEST_F(ButtonEventSound, AnEventWithoutCallbackOrSound) {
    auto sound = loaded(100);
    // A null callback still lets the sound play.
    OrbButtonEvent::make(nullptr, sound)->invoke();
    EXPECT_TRUE(sound->get_playing()) << "no callback: the sound alone";
    int calls = 0;
    auto silent = OrbButtonEvent::make([&calls] { ++calls; });
    silent->invoke();
    silent->destroy();  // no sound to destroy
    silent->invoke();
    EXPECT_EQ(calls, 1);
}

TEST_F(ButtonEventSound, ACallbackThatDestroysItsEventPlaysNoSound) {
    auto sound = loaded(100);
    auto event = OrbButtonEvent::make(nullptr, sound);
    // Set after make so the lambda can reach its own event; destroying it mid-invoke must stop the
    // sound from starting.
    event->callback = [&event] { event->destroy(); };
    event->invoke();
    EXPECT_FALSE(sound->get_playing());
    EXPECT_FALSE(sound->exists);
}

TEST_F(ButtonEventSound, DestroyingAButtonDestroysTheSoundsOfItsEvents) {
    auto button = orb::ui::OrbTypedButton<orb::OrbSprite>::make();
    auto up = loaded(100);
    auto out = loaded(100);
    button->onUp->sound = up;
    button->onOut->sound = out;
    // Only one sound is playing; the unplayed one must be destroyed as well.
    up->play();
    button->destroy();
    EXPECT_FALSE(up->exists);
    EXPECT_FALSE(up->get_playing());
    EXPECT_FALSE(out->exists);
}

}  // namespace
