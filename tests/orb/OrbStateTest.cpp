/*
 * Tests how OrbState handles a substate. Opening or closing only records a request. The next
 * tryUpdate applies it, creating the new substate and updating it in that same step, then fires
 * the callbacks and signals. What the parent updates and draws underneath is set by
 * persistentUpdate and persistentDraw. Members and substates write their name to a shared journal,
 * so each test can compare exact call order. The fixture registers a CountingInput for each test,
 * so reset counts start at zero every time.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orb/OrbG.h"
#include "orb/OrbState.h"
#include "orb/OrbSubState.h"
#include "orb/input/IOrbInputManager.h"
#include "orb/system/frontEnds/CameraFrontEnd.h"
#include "orb/system/frontEnds/InputFrontEnd.h"
#include "runtime/Construct.h"

using orb::OrbBasic;
using orb::OrbState;
using orb::OrbSubState;

namespace {
// Global so that both Member and Sub can write to it; SetUp clears it, and tests clear it again
// before comparing a later step.
std::vector<std::string> journal;

// Writes "name.update" and "name.draw" so a test can see whether the parent ran before, after or
// without its substate.
struct Member : OrbBasic {
    ORB_CLASS(Member, OrbBasic)
    void update(double) override { journal.push_back(name + ".update"); }
    void draw() override { journal.push_back(name + ".draw"); }
    std::string name;
};

std::shared_ptr<Member> member(std::string name) {
    auto m = Member::make();
    m->name = std::move(name);
    return m;
}

// Counts create and destroy calls. openInCreate makes create() request a nested substate, which
// tests a request made while the parent is in the middle of its step.
struct Sub : OrbSubState {
    ORB_CLASS(Sub, OrbSubState)
    void create() override {
        ++creates;
        journal.push_back(name + ".create");
        if (openInCreate) openSubState(openInCreate);
    }
    void destroy() override {
        ++destroys;
        // Calls the base after counting, so the normal teardown still runs and the test can still
        // see how many times it ran.
        OrbSubState::destroy();
    }
    std::string name;
    int creates = 0;
    int destroys = 0;
    std::shared_ptr<OrbSubState> openInCreate;
};

// Each substate holds one member named after it plus "m": sub("a") writes "am.update" and
// "am.draw", separate from its own "a.create".
std::shared_ptr<Sub> sub(std::string name) {
    auto s = Sub::make();
    s->name = name;
    s->add(member(name + "m"));
    return s;
}

// Only reset() is counted; the other hooks do nothing, so resets alone show whether a switch
// cleared input.
struct CountingInput : orb::input::IOrbInputManager {
    void reset() override { ++resets; }
    void update() override {}
    void onFocus() override {}
    void onFocusLost() override {}
    void destroy() override {}
    int resets = 0;
};

class OrbStateTest : public ::testing::Test {
protected:
    void SetUp() override {
        journal.clear();
        input = std::make_shared<CountingInput>();
        // OrbG::inputs is global; TearDown removes this manager so later tests never count into a
        // stale one.
        orb::OrbG::inputs->add(input);
        state = OrbState::make();
        state->add(member("base"));
    }
    void TearDown() override { orb::OrbG::inputs->remove(input); }

    std::shared_ptr<CountingInput> input;
    std::shared_ptr<OrbState> state;
};
}  // namespace

TEST_F(OrbStateTest, DefaultsAndConstruction) {
    EXPECT_FALSE(state->persistentUpdate);
    EXPECT_TRUE(state->persistentDraw);
    EXPECT_TRUE(state->destroySubStates);
    EXPECT_EQ(state->maxSize, 0);
    // A negative size is stored as its magnitude: make(-5) gives maxSize 5.
    auto limited = OrbState::make(-5);
    EXPECT_EQ(limited->maxSize, 5);
    auto s = OrbSubState::make();
    EXPECT_EQ(s->get_bgColor(), 0);
}

TEST_F(OrbStateTest, OpenedSubStateIsCreatedAndUpdatedInTheSameStep) {
    auto a = sub("a");
    int opened = 0;
    a->openCallback = [&] { ++opened; };
    std::shared_ptr<OrbSubState> signalled;
    state->get_subStateOpened()->add([&](std::shared_ptr<OrbSubState> s) { signalled = s; });
    state->openSubState(a);
    EXPECT_EQ(a->creates, 0);  // nothing until the next update
    state->tryUpdate(0.1);
    // The parent's own members update first; only then is the pending request applied, so a is
    // created and its member updated within the same tryUpdate.
    EXPECT_EQ(journal, (std::vector<std::string>{"base.update", "a.create", "am.update"}));
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(signalled, a);
    EXPECT_EQ(a->_parentState, state.get());
    EXPECT_EQ(input->resets, 1);  // persistentUpdate false: inputs reset

    journal.clear();
    state->tryUpdate(0.1);
    state->draw();
    // Not updated under the substate, but drawn (persistentDraw).
    EXPECT_EQ(journal, (std::vector<std::string>{"am.update", "base.draw", "am.draw"}));
}

TEST_F(OrbStateTest, PersistentFlags) {
    state->persistentUpdate = true;
    state->persistentDraw = false;
    state->openSubState(sub("a"));
    state->tryUpdate(0.1);
    EXPECT_EQ(input->resets, 0);  // persistentUpdate true: inputs left alone
    journal.clear();
    state->tryUpdate(0.1);
    state->draw();
    // The parent keeps updating under the substate but is not drawn, so "base.draw" is absent.
    EXPECT_EQ(journal, (std::vector<std::string>{"base.update", "am.update", "am.draw"}));
}

TEST_F(OrbStateTest, ResetOnStateSwitchOffLeavesInputs) {
    orb::OrbG::inputs->resetOnStateSwitch = false;
    state->openSubState(sub("a"));
    state->tryUpdate(0.1);
    // The flag is global, so it is restored before the check; otherwise every later test would
    // also skip resets.
    orb::OrbG::inputs->resetOnStateSwitch = true;
    EXPECT_EQ(input->resets, 0);
}

TEST_F(OrbStateTest, RequestsAreAppliedAtTheNextUpdate) {
    // open then close before the update: still opens.
    auto x = sub("x");
    state->openSubState(x);
    state->closeSubState();
    state->tryUpdate(0.1);
    EXPECT_EQ(state->subState, x);

    // Two opens: only the second is created.
    auto s2 = OrbState::make();
    auto first = sub("first"), second = sub("second");
    s2->openSubState(first);
    s2->openSubState(second);
    s2->tryUpdate(0.1);
    EXPECT_EQ(first->creates, 0);
    EXPECT_EQ(second->creates, 1);
    EXPECT_EQ(s2->subState, second);

    // openSubState(null) is a close; closing with nothing open is harmless.
    auto s3 = OrbState::make();
    s3->closeSubState();
    s3->tryUpdate(0.1);
    // Closing when nothing is open leaves no request pending after the update.
    EXPECT_FALSE(s3->_requestSubStateReset);
}

TEST_F(OrbStateTest, CloseRunsCallbacksAndDestroys) {
    auto a = sub("a");
    int closed = 0;
    std::shared_ptr<OrbSubState> signalled;
    a->closeCallback = [&] { ++closed; };
    state->get_subStateClosed()->add([&](std::shared_ptr<OrbSubState> s) { signalled = s; });
    state->openSubState(a);
    state->tryUpdate(0.1);
    // close() only asks the parent; the substate stays current until the next tryUpdate applies
    // the request.
    a->close();
    EXPECT_EQ(state->subState, a);
    state->tryUpdate(0.1);
    EXPECT_EQ(state->subState, nullptr);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(signalled, a);
    EXPECT_EQ(a->destroys, 1);
    // close() of a substate that is no longer current does nothing.
    a->close();
    EXPECT_FALSE(state->_requestSubStateReset);
}

TEST_F(OrbStateTest, KeptSubStateReopensWithoutSecondCreate) {
    // With destruction off, a closed substate survives. Reopening it runs openCallback again
    // (opened reaches 2) but not create (creates stays 1).
    state->destroySubStates = false;
    auto a = sub("a");
    int opened = 0;
    a->openCallback = [&] { ++opened; };
    state->openSubState(a);
    state->tryUpdate(0.1);
    state->closeSubState();
    state->tryUpdate(0.1);
    EXPECT_EQ(a->destroys, 0);
    state->openSubState(a);
    state->tryUpdate(0.1);
    EXPECT_EQ(a->creates, 1);
    EXPECT_EQ(opened, 2);
    EXPECT_EQ(state->subState, a);
}

TEST_F(OrbStateTest, ReopeningTheOpenSubStateKeepsIt) {
    auto a = sub("a");
    state->openSubState(a);
    state->tryUpdate(0.1);
    // Reopening the substate that is already current replaces nothing: it is neither destroyed nor
    // marked as gone.
    state->openSubState(a);
    state->tryUpdate(0.1);
    EXPECT_EQ(a->destroys, 0);
    EXPECT_EQ(state->subState, a);
    EXPECT_TRUE(a->exists);
    journal.clear();
    state->tryUpdate(0.1);
    state->draw();
    EXPECT_EQ(journal, (std::vector<std::string>{"am.update", "base.draw", "am.draw"}));
}

TEST_F(OrbStateTest, ReplacingClosesTheOldOne) {
    auto a = sub("a"), b = sub("b");
    state->openSubState(a);
    state->tryUpdate(0.1);
    state->openSubState(b);
    state->tryUpdate(0.1);
    // With destroySubStates left true, replacing a with b destroys a exactly once and makes this
    // state b's parent.
    EXPECT_EQ(a->destroys, 1);
    EXPECT_EQ(state->subState, b);
    EXPECT_EQ(b->_parentState, state.get());
}

TEST_F(OrbStateTest, SubStateOpeningInCreateIsUpdatedInTheSameStep) {
    auto a = sub("a");
    auto b = sub("b");
    a->openInCreate = b;
    state->openSubState(a);
    state->tryUpdate(0.1);
    // a is updated before its own request is applied, then b is opened and updated.
    EXPECT_EQ(journal,
              (std::vector<std::string>{"base.update", "a.create", "am.update", "b.create", "bm.update"}));
    EXPECT_EQ(a->subState, b);
}

TEST_F(OrbStateTest, DestroyTakesTheChainDown) {
    // destroySubStates is off, yet destroying the state still destroys a and the b that a opened.
    state->destroySubStates = false;
    auto a = sub("a"), b = sub("b");
    a->openInCreate = b;
    state->openSubState(a);
    state->tryUpdate(0.1);
    state->destroy();
    EXPECT_EQ(a->destroys, 1);
    EXPECT_EQ(b->destroys, 1);
    EXPECT_EQ(state->subState, nullptr);
    EXPECT_FALSE(state->exists);
}

TEST_F(OrbStateTest, BgColorGoesToTheCameras) {
    // Without a main camera the front end reads opaque black.
    auto savedCamera = orb::OrbG::camera;
    // Removes the main camera so the front end falls back to opaque black; the global is put back
    // right after the read.
    orb::OrbG::camera = nullptr;
    EXPECT_EQ(state->get_bgColor(), static_cast<int>(0xFF000000u));
    orb::OrbG::camera = savedCamera;
    auto s = OrbSubState::make(0x11223344);
    EXPECT_EQ(s->get_bgColor(), 0x11223344);
    s->set_bgColor(5);
    EXPECT_EQ(s->_bgColor, 5);
}

TEST_F(OrbStateTest, SignalsExistOnlyOnceRead) {
    // The signal is created on first read; later reads return the same object.
    EXPECT_EQ(state->_subStateOpened, nullptr);
    auto sig = state->get_subStateOpened();
    EXPECT_EQ(sig, state->get_subStateOpened());
}
