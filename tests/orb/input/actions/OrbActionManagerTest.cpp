// The action manager: the default set, activation per device, removing sets,
// state switches, the gamepad connection signals and destroy.
#include "orb/input/actions/OrbActionManager.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "ActionsFixture.h"
#include "orb/input/actions/OrbSteamController.h"
#include "orb/input/gamepad/OrbGamepadControlId.h"
#include "orb/input/gamepad/OrbGamepadManager.h"
#include "orb/system/frontEnds/InputFrontEnd.h"
#include "orb/system/frontEnds/SignalFrontEnd.h"

namespace {

using namespace orb::input::actions;
using actions_test::CountingInput;
using orb::OrbG;
using stagekit::ui::GameInput;
using D = OrbInputDevice;
using Entries = std::vector<int>;

// Each test gets a fresh manager built on top of the shared actions game. TearDown destroys it
// before the base teardown because making a manager adds listeners to the gamepad manager's
// connection signals and to the pre-state-switch signal.
class ActionManagerTest : public actions_test::ActionsGame {
protected:
    // The base SetUp runs first so that the global gamepad manager and signals exist before make
    // subscribes to them.
    void SetUp() override {
        ActionsGame::SetUp();
        manager = OrbActionManager::make();
    }
    void TearDown() override {
        // A test that already destroyed the manager is still allowed here.
        if (manager) manager->destroy();
        ActionsGame::TearDown();
    }
    // Returns a digital action bound to one CountingInput that always fires. Pass a pointer to get
    // that input back and read its update counts.
    std::shared_ptr<OrbActionDigital> counted(std::shared_ptr<CountingInput>* input = nullptr) {
        auto i = CountingInput::make(true);
        if (input) *input = i;
        return OrbActionDigital::make()->add(i);
    }
    // The flag is true while at least one device register names the set at this index.
    bool active(int index) { return manager->getSet(index)->active; }
    // Register values are set indices into the manager's list, with -1 meaning no set.
    const ActionSetRegister& reg() { return *manager->register_; }
    std::shared_ptr<OrbActionManager> manager;
};

// The default set is made lazily by the first addAction. It is put at index 0 for the mouse, the
// keyboard and all gamepads, but not for Steam controllers.
TEST_F(ActionManagerTest, TheFirstActionMakesTheDefaultSetForAllDevices) {
    EXPECT_EQ(manager->resetOnStateSwitch, ResetPolicy::DEFAULT_SET_ONLY);
    EXPECT_TRUE(manager->sets->empty());
    auto action = counted();
    EXPECT_TRUE(manager->addAction(action));
    ASSERT_EQ(manager->sets->size(), 1u);
    auto set = manager->getSet(0);
    EXPECT_EQ(set, manager->defaultSet);
    EXPECT_EQ(set->name, "default");
    EXPECT_TRUE(set->active);
    // The tuple order is mouse, keyboard, all gamepads, all Steam controllers; (0, 0, 0, -1) means
    // set 0 for the first three and none for Steam.
    EXPECT_EQ(
        (std::tuple{reg().mouseSet, reg().keyboardSet, reg().gamepadAllSet, reg().steamControllerAllSet}),
        (std::tuple{0, 0, 0, -1}));
    EXPECT_EQ(manager->getSetActivatedForDevice(D::KEYBOARD), set);
    EXPECT_EQ(set->digitalActions->size(), 1u);
    EXPECT_FALSE(manager->addAction(action)) << "already in the set";
    // Indices outside the list, negative or past the end, give null rather than failing.
    EXPECT_EQ(manager->getSet(-1), nullptr);
    EXPECT_EQ(manager->getSet(1), nullptr);
}

TEST_F(ActionManagerTest, AddingToASetThatDoesNotExist) {
    auto action = counted();
    // The call fails for a missing index, yet the default set is still created, and it stays
    // empty.
    EXPECT_FALSE(manager->addAction(action, 5));
    ASSERT_EQ(manager->sets->size(), 1u);
    EXPECT_TRUE(manager->defaultSet->digitalActions->empty());
    auto a = counted(), b = counted();
    auto move = OrbActionAnalog::make();
    EXPECT_TRUE(manager->addActions({}));
    // A duplicate makes the call return false, but the others still go in: a and b as digital
    // actions, and move as the one analog action.
    EXPECT_FALSE(manager->addActions({a, a, b, move})) << "one of them twice";
    EXPECT_EQ(manager->defaultSet->digitalActions->size(), 2u);
    EXPECT_EQ(manager->defaultSet->analogActions->size(), 1u);
}

TEST_F(ActionManagerTest, OnlyActiveSetsAreUpdated) {
    std::shared_ptr<CountingInput> inDefault, inOther;
    manager->addAction(counted(&inDefault));
    auto other = OrbActionSet::make("other");
    // addSet returns the new set's index. A set already held, or null, gives -1.
    EXPECT_EQ(manager->addSet(other), 1);
    EXPECT_EQ(manager->addSet(other), -1);
    EXPECT_EQ(manager->addSet(nullptr), -1);
    EXPECT_FALSE(other->active) << "a new set is active for no device";
    EXPECT_TRUE(manager->addAction(counted(&inOther), 1));
    // Registered behind the device managers, the manager updates in every step.
    OrbG::inputs->add(manager);
    EXPECT_EQ(OrbG::inputs->list.back(), manager);
    // Two steps update the default set's input once each. The inactive set's input is never
    // updated.
    step(10);
    step(11);
    EXPECT_EQ(inDefault->updates, 2);
    EXPECT_EQ(inOther->updates, 0);
    OrbG::inputs->remove(manager);
}

TEST_F(ActionManagerTest, ActivationSelectors) {
    manager->addAction(counted());
    manager->addSet(OrbActionSet::make("one"));
    // The all-gamepads entry wins over a single gamepad's.
    manager->activateSet(1, D::GAMEPAD, 0);
    // Slot 0 of the per-gamepad entries now holds set 1. The set stays inactive because the
    // all-gamepads register still names set 0.
    EXPECT_EQ(*reg().gamepadSets, (Entries{1}));
    EXPECT_FALSE(active(1));
    EXPECT_EQ(manager->getSetActivatedForDevice(D::GAMEPAD, 0), manager->getSet(0));
    // DEVICE_ID_ALL writes the all-gamepads register and sets every per-gamepad entry back to -1.
    manager->activateSet(1, D::GAMEPAD, DEVICE_ID_ALL);
    EXPECT_EQ(*reg().gamepadSets, (Entries{-1}));
    EXPECT_TRUE(active(1));
    EXPECT_TRUE(active(0)) << "still the mouse's and the keyboard's";
    manager->activateSet(1, D::MOUSE, DEVICE_ID_ALL);
    // The id is not used for the keyboard, so after this no register names set 0.
    manager->activateSet(1, D::KEYBOARD, 7);
    EXPECT_FALSE(active(0));
    // Every device kind now names set 1, so asking for ALL without an id finds it. Asking for ALL
    // with id 0 finds nothing.
    EXPECT_EQ(manager->getSetActivatedForDevice(D::ALL), manager->getSet(1));
    EXPECT_EQ(manager->getSetActivatedForDevice(D::ALL, 0), nullptr);
    // Off for every device kind at once.
    manager->activateSet(0, D::GAMEPAD, 2);
    // With the NONE kind, set 0 is not written anywhere: every register, including each
    // per-gamepad slot, ends at -1.
    manager->activateSet(0, D::NONE, DEVICE_ID_ALL);
    EXPECT_EQ((std::tuple{reg().mouseSet, reg().keyboardSet, reg().gamepadAllSet}), (std::tuple{-1, -1, -1}));
    EXPECT_EQ(*reg().gamepadSets, (Entries{-1, -1, -1}));
    EXPECT_FALSE(active(0));
    EXPECT_FALSE(active(1));
    // Steam controllers count for activation although none exists.
    manager->activateSet(1, D::STEAM_CONTROLLER, DEVICE_ID_ALL);
    EXPECT_TRUE(active(1));
    // With the all-Steam-controllers register set, any controller id resolves to set 1.
    EXPECT_EQ(manager->getSetActivatedForDevice(D::STEAM_CONTROLLER, 4), manager->getSet(1));
    // With no active Steam controller handle, FIRST_ACTIVE has no slot to write, so the
    // per-controller list stays empty.
    manager->activateSet(0, D::STEAM_CONTROLLER, DEVICE_ID_FIRST_ACTIVE);
    EXPECT_TRUE(reg().steamControllerSets->empty()) << "no active handle";
    EXPECT_EQ(manager->getSetActivatedForDevice(D::STEAM_CONTROLLER, DEVICE_ID_NONE), nullptr);
    // Kinds that select nothing.
    manager->activateSet(0, D::OTHER, DEVICE_ID_ALL);
    EXPECT_EQ(manager->getSetActivatedForDevice(D::OTHER), nullptr);
}

TEST_F(ActionManagerTest, PerGamepadEntriesGrowWithNoSetInTheGap) {
    manager->addAction(counted());
    manager->addSet(OrbActionSet::make("one"));
    manager->activateSet(1, D::GAMEPAD, DEVICE_ID_ALL);
    manager->activateSet(-1, D::GAMEPAD, DEVICE_ID_ALL);  // back to per-gamepad entries
    // Writing slot 3 pads slots 0 to 2 with -1, which gives {-1, -1, -1, 1}.
    manager->activateSet(1, D::GAMEPAD, 3);
    EXPECT_EQ(*reg().gamepadSets, (Entries{-1, -1, -1, 1}));
    EXPECT_EQ(manager->getSetActivatedForDevice(D::GAMEPAD, 0), nullptr) << "gamepad 0 got no set";
    EXPECT_EQ(manager->getSetActivatedForDevice(D::GAMEPAD, 3), manager->getSet(1));
    // An id past the end of the entries gives null rather than failing.
    EXPECT_EQ(manager->getSetActivatedForDevice(D::GAMEPAD, 9), nullptr);
    manager->activateSet(0, D::GAMEPAD, -4);                      // a negative slot writes nothing
    manager->activateSet(0, D::GAMEPAD, DEVICE_ID_FIRST_ACTIVE);  // no pad active: nothing
    EXPECT_EQ(reg().gamepadSets->size(), 4u);
    // The first active pad's slot.
    GameInput::deviceAdded(0, "Xbox 360 Controller", "a");
    GameInput::deviceAdded(1, "Xbox 360 Controller", "b");
    // The control change on pad 1 makes it the first active pad once the step runs.
    GameInput::controlChanged(1, 6, 1);
    step(5);
    ASSERT_EQ(OrbG::gamepads->getFirstActiveGamepadID(), 1);
    manager->activateSet(0, D::GAMEPAD, DEVICE_ID_FIRST_ACTIVE);
    EXPECT_EQ(*reg().gamepadSets, (Entries{-1, 0, -1, 1}));
    EXPECT_EQ(manager->getSetActivatedForDevice(D::GAMEPAD, DEVICE_ID_FIRST_ACTIVE), manager->getSet(0));
    // DEVICE_ID_NONE with set 1 clears each entry that names set 1, here slot 3, and keeps slot
    // 1's set 0.
    manager->activateSet(1, D::GAMEPAD, DEVICE_ID_NONE);
    EXPECT_EQ(*reg().gamepadSets, (Entries{-1, 0, -1, -1}));
    EXPECT_EQ(manager->getSetActivatedForDevice(D::GAMEPAD, DEVICE_ID_NONE), nullptr);
    // Called with -1, it leaves every entry at -1, including slot 1, which held set 0.
    ActionSetRegister::clearSetFromArray(-1, manager->register_->gamepadSets.get());
    EXPECT_EQ(*reg().gamepadSets, (Entries{-1, -1, -1, -1}));
}

// Registers store plain indices, so removing set 0 shifts the meaning of every stored number.
TEST_F(ActionManagerTest, RemovingASetKeepsTheRegistersNumbers) {
    manager->addAction(counted());
    auto one = OrbActionSet::make("one"), two = OrbActionSet::make("two");
    manager->addSet(one);
    manager->addSet(two);
    manager->activateSet(1, D::MOUSE, DEVICE_ID_ALL);
    manager->activateSet(2, D::KEYBOARD, DEVICE_ID_ALL);
    manager->activateSet(-1, D::GAMEPAD, DEVICE_ID_ALL);
    auto first = manager->getSet(0);
    auto action = counted();
    first->add(action);
    // By default, removal also destroys the set, and with it the actions it holds. A second
    // removal of the same set finds nothing and returns false.
    EXPECT_TRUE(manager->removeSet(first));
    EXPECT_FALSE(manager->removeSet(first));
    EXPECT_EQ(first->digitalActions, nullptr) << "destroyed with its actions";
    EXPECT_EQ(action->inputs, nullptr);
    // The mouse's 1 now names "two", the keyboard's 2 names nothing.
    EXPECT_EQ(manager->getSetActivatedForDevice(D::MOUSE), two);
    EXPECT_EQ(manager->getSetActivatedForDevice(D::KEYBOARD), nullptr);
    // Set two is active because the mouse's stored 1 now points at it. Set one has no register
    // naming it.
    EXPECT_TRUE(two->active);
    EXPECT_FALSE(one->active);
    // The second argument false removes the set from the list without destroying it.
    EXPECT_TRUE(manager->removeSet(one, false));
    EXPECT_NE(one->digitalActions, nullptr) << "kept when not destroyed";
}

TEST_F(ActionManagerTest, StateSwitchPolicies) {
    auto action = counted();
    manager->addAction(action);
    manager->addSet(OrbActionSet::make("kept"));
    auto& pre = *OrbG::signals->preStateSwitch;

    // NONE leaves both sets and the default set in place.
    manager->resetOnStateSwitch = ResetPolicy::NONE;
    pre.dispatch();
    EXPECT_EQ(manager->sets->size(), 2u);
    EXPECT_NE(manager->defaultSet, nullptr);

    // DEFAULT_SET_ONLY destroys just the default set and its actions, so "kept" moves to index 0.
    manager->resetOnStateSwitch = ResetPolicy::DEFAULT_SET_ONLY;
    pre.dispatch();
    ASSERT_EQ(manager->sets->size(), 1u);
    EXPECT_EQ(manager->getSet(0)->name, "kept");
    EXPECT_EQ(manager->defaultSet, nullptr);
    EXPECT_EQ(action->inputs, nullptr);

    auto later = counted();
    manager->getSet(0)->add(later);
    // ALL_SETS destroys every set, along with the actions each one holds.
    manager->resetOnStateSwitch = ResetPolicy::ALL_SETS;
    pre.dispatch();
    EXPECT_TRUE(manager->sets->empty());
    EXPECT_EQ(later->inputs, nullptr);
    // A later action starts a new default set.
    EXPECT_TRUE(manager->addAction(counted()));
    EXPECT_EQ(manager->defaultSet->name, "default");
    // Each enum prints as its type name, a dot, then the value name.
    EXPECT_EQ(toString(ResetPolicy::ALL_SETS), "ResetPolicy.ALL_SETS");
    EXPECT_EQ(toString(D::STEAM_CONTROLLER), "OrbInputDevice.STEAM_CONTROLLER");
    EXPECT_EQ(toString(OrbInputType::ANALOG), "OrbInputType.ANALOG");
}

// Connections are announced whatever the sets are. Disconnections are announced only while some
// active set applies to gamepads.
TEST_F(ActionManagerTest, ConnectionSignals) {
    std::vector<std::tuple<D, int, std::string>> connected, disconnected;
    manager->deviceConnected->add([&](D d, int id, std::string m) { connected.emplace_back(d, id, m); });
    manager->deviceDisconnected->add(
        [&](D d, int id, std::string m) { disconnected.emplace_back(d, id, m); });
    GameInput::deviceAdded(0, "Xbox 360 Controller", "a");
    GameInput::deviceAdded(1, "Wireless Controller", "b");
    ASSERT_EQ(connected.size(), 2u);
    // The device name "Wireless Controller" is reported with model string "ps4". The Xbox 360 name
    // is reported as "xinput".
    EXPECT_EQ(connected[1], (std::tuple{D::GAMEPAD, 1, std::string("ps4")}));
    // No set yet: nothing is announced.
    GameInput::deviceRemoved(1);
    EXPECT_TRUE(disconnected.empty());
    manager->addAction(counted());
    GameInput::deviceRemoved(0);
    ASSERT_EQ(disconnected.size(), 1u);
    EXPECT_EQ(disconnected[0], (std::tuple{D::GAMEPAD, 0, std::string("xinput")}));
    // Active for the mouse and keyboard only: no announcement for gamepads.
    manager->activateSet(-1, D::GAMEPAD, DEVICE_ID_ALL);
    EXPECT_TRUE(manager->getSet(0)->active);
    GameInput::deviceAdded(0, "Xbox 360 Controller", "c");
    GameInput::deviceRemoved(0);
    EXPECT_EQ(disconnected.size(), 1u);
    // A null device is accepted here and announces nothing.
    manager->onDeviceDisconnected(nullptr);
}

TEST_F(ActionManagerTest, DestroyLetsGoOfEverySubscription) {
    const auto connectedBefore = OrbG::gamepads->deviceConnected->numListeners();
    const auto disconnectedBefore = OrbG::gamepads->deviceDisconnected->numListeners();
    const auto switchBefore = OrbG::signals->preStateSwitch->numListeners();
    auto second = OrbActionManager::make();
    EXPECT_EQ(OrbG::gamepads->deviceConnected->numListeners(), connectedBefore + 1);
    // Making a manager installs the static Steam controller connect hook.
    EXPECT_TRUE(static_cast<bool>(OrbSteamController::onControllerConnect));
    second->addAction(counted());
    int announced = 0;
    second->deviceDisconnected->add([&](D, int, std::string) { ++announced; });
    second->destroy();
    // Destroy drops the sets and the register, and unsubscribes every listener it added.
    EXPECT_EQ(second->sets, nullptr);
    EXPECT_EQ(second->register_, nullptr);
    EXPECT_EQ(OrbG::gamepads->deviceConnected->numListeners(), connectedBefore);
    EXPECT_EQ(OrbG::gamepads->deviceDisconnected->numListeners(), disconnectedBefore);
    EXPECT_EQ(OrbG::signals->preStateSwitch->numListeners(), switchBefore);
    EXPECT_FALSE(static_cast<bool>(OrbSteamController::onControllerConnect));
    EXPECT_FALSE(static_cast<bool>(OrbSteamController::onOriginUpdate));
    // Whatever still reaches it is ignored.
    GameInput::deviceAdded(0, "Xbox 360 Controller", "a");
    GameInput::deviceRemoved(0);
    second->onDeviceDisconnected(OrbG::gamepads->createByID(2));
    second->onStateSwitched();
    second->update();
    // A second destroy is accepted, and calls made after destroy do nothing.
    second->destroy();
    EXPECT_EQ(announced, 0);
    // Once destroyed, the manager refuses new actions.
    EXPECT_FALSE(second->addAction(counted()));
    EXPECT_EQ(second->getSetActivatedForDevice(D::GAMEPAD, 0), nullptr);
    // The first manager's subscriptions are untouched by the second's.
    EXPECT_EQ(OrbG::signals->preStateSwitch->numListeners(), switchBefore);
}

}  // namespace
