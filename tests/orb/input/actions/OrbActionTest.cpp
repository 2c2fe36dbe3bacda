// Actions: the once-per-frame evaluation keyed on the game's ticks, the walk
// from the last added binding, destroyed bindings, values and callbacks.
#include "orb/input/actions/OrbAction.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "ActionsFixture.h"
#include "orb/input/actions/OrbActionAnalog.h"
#include "orb/input/actions/OrbActionDigital.h"

namespace {

using namespace orb::input::actions;
using actions_test::CountingInput;
using actions_test::ValueInput;
using S = orb::input::OrbInputStatus;

// Actions use the game's ticks as their frame key, and at sets those ticks directly.
class ActionTest : public actions_test::ActionsGame {
protected:
    void at(int ticks) { game->ticks = ticks; }
};

// The first check or update in a tick evaluates every binding and caches the answer. Later calls
// in the same tick reuse that answer without touching the bindings.
TEST_F(ActionTest, BindingsAreEvaluatedOncePerFrame) {
    auto input = CountingInput::make(true);
    auto action = OrbActionDigital::make();
    action->add(input);
    at(10);
    EXPECT_TRUE(action->check());
    action->update();
    EXPECT_TRUE(action->check());
    EXPECT_EQ(input->updates, 1);
    EXPECT_EQ(input->checks, 1);
    // The answer of a cached call is the frame's, even when the binding changed since.
    input->fires = false;
    EXPECT_TRUE(action->check());
    at(11);
    // A new tick value starts a new evaluation. The binding no longer fires, so triggered is
    // false.
    EXPECT_FALSE(action->check());
    EXPECT_FALSE(action->triggered);
    EXPECT_EQ(input->updates, 2);
    EXPECT_EQ(input->checks, 2);
}

// A tick value of 0 counts as no frame, so the bindings are never updated and the answer is false.
TEST_F(ActionTest, WhileTheTicksReadZeroNothingIsEvaluated) {
    auto input = CountingInput::make(true);
    auto action = OrbActionDigital::make();
    action->add(input);
    at(0);
    EXPECT_FALSE(action->check());
    EXPECT_FALSE(action->triggered);
    EXPECT_EQ(input->updates, 0);
    orb::OrbG::game = nullptr;  // no game: the ticks read 0 as well
    EXPECT_FALSE(action->check());
    EXPECT_EQ(input->updates, 0);
    orb::OrbG::game = game.get();
}

TEST_F(ActionTest, NoBindingsAndDestroyedActions) {
    auto empty = OrbActionDigital::make("empty");
    at(5);
    // An action with no bindings answers false.
    EXPECT_FALSE(empty->check());
    EXPECT_EQ(empty->name, "empty");
    EXPECT_EQ(empty->type, OrbInputType::DIGITAL);

    auto input = CountingInput::make(true);
    auto action = OrbActionDigital::make();
    action->add(input);
    EXPECT_TRUE(action->check());
    // Destroying an action destroys its bindings and drops the list.
    action->destroy();
    EXPECT_TRUE(input->destroyed);
    EXPECT_EQ(action->inputs, nullptr);
    EXPECT_TRUE(action->check()) << "the frame of its last evaluation answers from the cache";
    at(6);
    // In a new tick, with no list left, the answer is false.
    EXPECT_FALSE(action->check());
    EXPECT_FALSE(action->triggered);
    // A destroyed action takes new bindings into a new list.
    auto again = CountingInput::make(true);
    action->add(again);
    EXPECT_TRUE(action->checkExists(again));
    at(7);
    EXPECT_TRUE(action->check());
}

TEST_F(ActionTest, TheSameBindingIsListedOnce) {
    auto a = CountingInput::make(false), b = CountingInput::make(false);
    auto action = OrbActionDigital::make();
    // add returns the action so calls can be chained. It skips a binding already listed, and it
    // skips null.
    action->add(a)->add(a)->add(b)->add(nullptr);
    ASSERT_EQ(action->inputs->size(), 2u);
    at(3);
    action->check();
    EXPECT_EQ(a->updates, 1);
    EXPECT_EQ(b->updates, 1);
}

// Destroyed bindings stay listed until the next evaluation, which drops them without updating or
// checking them.
TEST_F(ActionTest, DestroyedBindingsLeaveAtTheNextEvaluationUntouched) {
    auto a = CountingInput::make(true), b = CountingInput::make(false), c = CountingInput::make(false);
    auto action = OrbActionDigital::make();
    action->add(a)->add(b)->add(c);
    a->destroy();
    c->destroy();
    c->destroy();  // twice is once
    EXPECT_TRUE(action->checkExists(a));
    EXPECT_TRUE(a->check(*action)) << "a destroyed binding still answers when asked directly";
    at(4);
    EXPECT_FALSE(action->check()) << "a was dropped, not asked";
    EXPECT_FALSE(action->checkExists(a));
    EXPECT_FALSE(action->checkExists(c));
    EXPECT_TRUE(action->checkExists(b));
    EXPECT_EQ(a->updates, 0);
    EXPECT_EQ(c->updates, 0);
    EXPECT_EQ(b->updates, 1);
}

// A binding that records the order of the walk and may destroy its action.
struct OrderInput : CountingInput {
    ORB_CLASS(OrderInput, CountingInput)
    void construct(int id_, std::vector<int>* order_) {
        CountingInput::construct(false);
        id = id_;
        order = order_;
    }
    // Records this binding's place in the walk, then may destroy the owning action partway through
    // it.
    void update() override {
        order->push_back(id);
        if (destroyAction) destroyAction->destroy();
    }
    int id = 0;
    std::vector<int>* order = nullptr;
    std::shared_ptr<OrbAction> destroyAction;
};

// Bindings are walked from the last added back to the first.
TEST_F(ActionTest, TheWalkStartsWithTheLastAddedAndSurvivesItsActionsDestruction) {
    std::vector<int> order;
    auto action = OrbActionDigital::make();
    for (int i = 0; i < 4; ++i) action->add(OrderInput::make(i, &order));
    at(2);
    action->check();
    EXPECT_EQ(order, (std::vector<int>{3, 2, 1, 0}));
    order.clear();
    // Binding 2 destroys the action during its own update. The walk stops when the list is gone,
    // and the answer is false.
    std::static_pointer_cast<OrderInput>((*action->inputs)[2])->destroyAction = action;
    at(3);
    EXPECT_FALSE(action->check());
    EXPECT_EQ(order, (std::vector<int>{3, 2})) << "the walk ends with the list";
}

// The x and y values come from the last added binding that fires. JUST_RELEASED does not fire
// while the input is moving, so idle is skipped and second's (3, 4) wins over first's (1, 2).
TEST_F(ActionTest, AnalogValuesComeFromTheLastAddedBindingThatFires) {
    auto first = ValueInput::make(S::PRESSED), second = ValueInput::make(S::PRESSED),
         idle = ValueInput::make(S::JUST_RELEASED);
    first->nextX = 1, first->nextY = 2;
    second->nextX = 3, second->nextY = 4;
    idle->nextX = 5, idle->nextY = 6;  // moving, so JUST_RELEASED does not fire
    auto move = OrbActionAnalog::make("move");
    // Before any evaluation both values read 0.
    EXPECT_EQ(move->get_x(), 0);
    EXPECT_EQ(move->get_y(), 0);
    move->add(first)->add(second)->add(idle);
    at(8);
    move->update();
    EXPECT_TRUE(move->triggered);
    EXPECT_EQ(move->get_x(), 3);
    EXPECT_EQ(move->get_y(), 4);
    // Moving values that do not fire give 0, 0.
    auto quiet = OrbActionAnalog::make();
    quiet->add(idle);
    at(9);
    EXPECT_FALSE(quiet->check());
    EXPECT_EQ(quiet->get_x(), 0);
    EXPECT_EQ(quiet->get_y(), 0);
}

TEST_F(ActionTest, ALaterCallInTheFrameKeepsTheFramesValues) {
    auto stick = ValueInput::make(S::PRESSED);
    stick->nextX = 0.5, stick->nextY = -0.25;
    auto move = OrbActionAnalog::make();
    move->add(stick);
    at(20);
    move->update();
    ASSERT_TRUE(move->triggered);
    // The second step of a frame that catches up, and an explicit check.
    move->update();
    EXPECT_TRUE(move->triggered);
    EXPECT_EQ(move->get_x(), 0.5);
    EXPECT_EQ(move->get_y(), -0.25);
    EXPECT_TRUE(move->check());
    EXPECT_EQ(move->get_x(), 0.5);
    EXPECT_EQ(stick->updates, 1);
    // A frame in which it did not fire keeps no stale values.
    stick->nextX = 0, stick->nextY = 0;
    at(21);
    move->update();
    move->update();
    // The second update in tick 21 reuses the frame's false answer and reports 0, 0 rather than
    // the earlier 0.5, -0.25.
    EXPECT_FALSE(move->triggered);
    EXPECT_EQ(move->get_x(), 0);
    EXPECT_EQ(move->get_y(), 0);
}

// The callback runs after every true answer, cached ones included, and is passed the action
// itself.
TEST_F(ActionTest, CallbacksRunAfterEveryTrueAnswerAndStopAtDestroy) {
    int digitalCalls = 0, analogCalls = 0;
    std::shared_ptr<OrbActionDigital> seen;
    auto fire = OrbActionDigital::make(std::nullopt, [&](std::shared_ptr<OrbActionDigital> a) {
        ++digitalCalls;
        seen = a;
    });
    // A name of nullopt gives an empty string.
    EXPECT_EQ(fire->name, "");
    auto input = CountingInput::make(true);
    fire->add(input);
    auto move = OrbActionAnalog::make("m", [&](std::shared_ptr<OrbActionAnalog> a) {
        ++analogCalls;
        EXPECT_EQ(a->get_x(), 2);
    });
    auto stick = ValueInput::make(S::PRESSED);
    stick->nextX = 2;
    move->add(stick);
    at(30);
    fire->update();
    fire->check();
    move->update();
    move->update();
    EXPECT_EQ(digitalCalls, 2) << "the cached answer calls it again";
    EXPECT_EQ(analogCalls, 2);
    EXPECT_EQ(seen, fire);
    seen = nullptr;
    input->fires = false;
    at(31);
    fire->update();
    // A false answer does not run the callback.
    EXPECT_EQ(digitalCalls, 2);
    fire->destroy();
    // Destroy clears the callback.
    EXPECT_FALSE(static_cast<bool>(fire->callback));
}

}  // namespace
