// The state machine of one input: press, release, update, reset, hasState.
#include "orb/input/OrbInput.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using orb::input::OrbInput;
using S = orb::input::OrbInputStatus;

// Runs a script of p(ress), r(elease), e (a release from an event),
// u(pdate), x (reset) and returns "last,current" after each letter.
std::vector<std::string> run(const std::string& script) {
    // A fresh input for each run, so every script starts from released, released.
    auto in = OrbInput<int>::make(7);
    std::vector<std::string> out;
    for (char c : script) {
        if (c == 'p') in->press();
        if (c == 'r') in->release();
        if (c == 'e') in->releaseFromEvent();
        if (c == 'u') in->update();
        if (c == 'x') in->reset();
        // The pair is recorded after every letter, letters that match no action included, so each
        // expected list has one entry per letter. The numbers read -1 just released, 0 released, 1
        // pressed, 2 just pressed.
        out.push_back(std::to_string(in->last) + "," + std::to_string(in->current));
    }
    return out;
}

TEST(OrbInput, StartsReleasedWithItsId) {
    auto in = OrbInput<int>::make(42);
    EXPECT_EQ(in->ID, 42);
    EXPECT_EQ(in->current, S::RELEASED);
    EXPECT_EQ(in->last, S::RELEASED);
}

// The cases pin how update works: it copies current into last when they differ, and turns a just
// state into its held form only once last already equals current. For "puurruu": p gives 0,2; u
// 2,2; u 1,1; r 1,-1; r -1,0; then u leaves 0,0.
TEST(OrbInput, Sequences) {
    struct Case {
        const char* what;
        const char* script;
        std::vector<std::string> states;
    };
    const Case cases[] = {
        {"one press and release, a step each",
         "puurruu",
         {"0,2", "2,2", "1,1", "1,-1", "-1,0", "0,0", "0,0"}},
        {"a press held two steps: just pressed one step, just released one step",
         "puuruu",
         {"0,2", "2,2", "1,1", "1,-1", "-1,-1", "0,0"}},
        {"press and release between two steps: just released, never just pressed",
         "pruu",
         {"0,2", "2,-1", "-1,-1", "0,0"}},
        {"a second press before the step: pressed at once", "ppu", {"0,2", "2,1", "1,1"}},
        {"repeated press while held stays pressed", "puupu", {"0,2", "2,2", "1,1", "1,1", "1,1"}},
        {"release while up stays released", "r", {"0,0"}},
        {"a second release before the step: released", "puurr", {"0,2", "2,2", "1,1", "1,-1", "-1,0"}},
        {"reset while pressed: released next step, no just released",
         "puuxu",
         {"0,2", "2,2", "1,1", "0,0", "0,0"}},
        {"(-1, 2): update only moves last", "puurpu", {"0,2", "2,2", "1,1", "1,-1", "-1,2", "2,2"}},
    };
    // Streaming c.what names the failing case in the test output.
    for (const Case& c : cases) EXPECT_EQ(run(c.script), c.states) << c.what;
}

// A release from an event that comes before any step has seen its press
// waits: the next step sees just pressed, the one after it just released.
TEST(OrbInput, AnEventReleaseWaitsForTheStepAfterThePress) {
    struct Case {
        const char* what;
        const char* script;
        std::vector<std::string> states;
    };
    // In "peuuu" the event release waits: e leaves 0,2; the first update sees the press, 2,2; the
    // second applies the release, -1,-1; the third settles at 0,0.
    const Case cases[] = {
        {"press and release between two steps: just pressed, then just released",
         "peuuu",
         {"0,2", "0,2", "2,2", "-1,-1", "0,0"}},
        {"after a step has seen the press it releases at once",
         "pueuu",
         {"0,2", "2,2", "2,-1", "-1,-1", "0,0"}},
        {"a held input releases at once", "puueu", {"0,2", "2,2", "1,1", "1,-1", "-1,-1"}},
        {"up while up stays up", "eu", {"0,0", "0,0"}},
        {"press, release, press before the step: just pressed, then held",
         "pepuuu",
         {"0,2", "0,2", "0,2", "2,2", "1,1", "1,1"}},
        {"pressed again after the step saw it: held, no second just pressed",
         "peupuu",
         {"0,2", "0,2", "2,2", "2,1", "1,1", "1,1"}},
        {"up again after the step saw it: released in the next step",
         "peueuu",
         {"0,2", "0,2", "2,2", "2,-1", "-1,-1", "0,0"}},
        {"a second event release changes nothing more",
         "peeuuu",
         {"0,2", "0,2", "0,2", "2,2", "-1,-1", "0,0"}},
        {"reset forgets the waiting release", "pexuu", {"0,2", "0,2", "0,0", "0,0", "0,0"}},
        {"a plain release takes over at once", "peruu", {"0,2", "0,2", "2,-1", "-1,-1", "0,0"}},
        {"released while just released, pressed and released again: one more click",
         "puueupeuuu",
         {"0,2", "2,2", "1,1", "1,-1", "-1,-1", "-1,2", "-1,2", "2,2", "-1,-1", "0,0"}},
    };
    for (const Case& c : cases) EXPECT_EQ(run(c.script), c.states) << c.what;
}

// Each row sets current directly; released covers just released and pressed covers just pressed,
// while the just questions match only their own state.
TEST(OrbInput, HasStateAndTheThreeQuestions) {
    struct Case {
        int current;
        bool justReleased, released, pressed, justPressed;
    };
    const Case cases[] = {
        {S::JUST_RELEASED, true, true, false, false},
        {S::RELEASED, false, true, false, false},
        {S::PRESSED, false, false, true, false},
        {S::JUST_PRESSED, false, false, true, true},
    };
    auto in = OrbInput<int>::make(1);
    for (const Case& c : cases) {
        in->current = c.current;
        EXPECT_EQ(in->hasState(S::JUST_RELEASED), c.justReleased) << c.current;
        EXPECT_EQ(in->hasState(S::RELEASED), c.released) << c.current;
        EXPECT_EQ(in->hasState(S::PRESSED), c.pressed) << c.current;
        EXPECT_EQ(in->hasState(S::JUST_PRESSED), c.justPressed) << c.current;
        // Values outside -1..2 are never a state, whatever current holds.
        EXPECT_FALSE(in->hasState(5)) << c.current;
        EXPECT_FALSE(in->hasState(-2)) << c.current;
        EXPECT_EQ(in->get_justReleased(), c.justReleased) << c.current;
        EXPECT_EQ(in->get_pressed(), c.pressed) << c.current;
        EXPECT_EQ(in->get_justPressed(), c.justPressed) << c.current;
    }
}

}  // namespace
