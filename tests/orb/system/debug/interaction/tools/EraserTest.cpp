// The eraser on a small scene: a state holding sprites directly, in a group
// and in a group inside that group, and a sprite group. Activated, it kills
// the selected objects (with Shift down also emptying their slots
// everywhere in the state), clears the selection and switches itself off.
#include "orb/system/debug/interaction/tools/Eraser.h"

#include <gtest/gtest.h>

#include "../InteractionFixture.h"
#include "orb/OrbSprite.h"
#include "orb/group/OrbTypedGroup.h"
#include "orb/group/OrbTypedSpriteGroup.h"

namespace {

using namespace interaction_test;
using orb::OrbBasic;
using orb::OrbG;
using orb::OrbSprite;
using orb::OrbState;
using orb::group::OrbTypedGroup;
using orb::system::debug::interaction::tools::Eraser;

// Fixture scene: `a` sits in three containers (the state, `outer` and `inner`), `b` only in
// `inner`, `other` is never selected, and `grouped` lives inside `sprites`, a group that is itself
// selected. This covers every slot the Shift path has to empty.
class EraserTest : public InteractionTest {
protected:
    void SetUp() override {
        InteractionTest::SetUp();
        state = OrbState::make();
        // Both switch calls come before the assert that the state is current, so everything added
        // below lands in the live state.
        OrbG::switchState(state);
        game->switchState();
        ASSERT_EQ(OrbG::get_state(), state);
        a = OrbSprite::make(10, 10);
        b = OrbSprite::make(20, 20);
        other = OrbSprite::make(30, 30);
        grouped = OrbSprite::make(40, 40);
        outer = OrbTypedGroup<OrbBasic>::make();
        inner = OrbTypedGroup<OrbSprite>::make();
        sprites = orb::group::OrbSpriteGroup::make();
        // state: [outer, a, other, sprites]; outer: [a, inner]; inner: [b, a]
        outer->add(a);
        outer->add(inner);
        inner->add(b);
        inner->add(a);
        sprites->add(grouped);
        state->add(outer);
        state->add(a);
        state->add(other);
        state->add(sprites);
        // The tool at index 2 of the window is the eraser; the cast gives null for any other type
        // and fails the assert.
        eraser = std::dynamic_pointer_cast<Eraser>(tool(2));
        ASSERT_TRUE(eraser);
        // The selection holds two sprites and one group, so the tests can show that sprites are
        // killed and the group is left alone.
        window->selectedItems->add(a);
        window->selectedItems->add(b);
        window->selectedItems->add(sprites);
    }

    std::shared_ptr<OrbState> state;
    std::shared_ptr<OrbSprite> a, b, other, grouped;
    std::shared_ptr<OrbTypedGroup<OrbBasic>> outer;
    std::shared_ptr<OrbTypedGroup<OrbSprite>> inner;
    std::shared_ptr<orb::group::OrbSpriteGroup> sprites;
    std::shared_ptr<Eraser> eraser;
};

TEST_F(EraserTest, WithShiftDownKillsAndEmptiesEverySlotOfTheSelection) {
    // 16 is the Shift key code. It is pressed before activation because the erase runs inside
    // setActiveTool and reads the key state then.
    press(16);
    window->setActiveTool(eraser);
    EXPECT_EQ(window->activeTool, nullptr) << "the eraser switches itself off";
    // Once the eraser has switched itself off, the mouse is back on the system cursor and enabled
    // again.
    EXPECT_TRUE(OrbG::mouse->useSystemCursor);
    EXPECT_TRUE(OrbG::mouse->enabled);
    EXPECT_EQ(window->selectedItems->length, 0);

    EXPECT_FALSE(a->alive);
    EXPECT_FALSE(a->exists);
    EXPECT_FALSE(b->alive);
    EXPECT_TRUE(other->alive);
    EXPECT_TRUE(sprites->alive) << "a group in the selection is left alone";
    EXPECT_TRUE(grouped->alive);
    // `grouped` survives and stays as the single member of `sprites`, because the selected group
    // is not walked into.
    EXPECT_EQ(sprites->group->members.size(), 1u);

    // Slots emptied, lengths kept.
    ASSERT_EQ(state->members.size(), 4u);
    // Only `a`'s slot, index 1, becomes null; the other three slots keep their objects and their
    // positions.
    EXPECT_EQ(state->members[0], outer);
    EXPECT_EQ(state->members[1], nullptr);
    EXPECT_EQ(state->members[2], other);
    EXPECT_EQ(state->members[3], sprites);
    ASSERT_EQ(outer->members.size(), 2u);
    // `a` was at `outer[0]`; `inner` at `outer[1]` stays, since groups are not erased.
    EXPECT_EQ(outer->members[0], nullptr);
    EXPECT_EQ(outer->members[1], inner);
    ASSERT_EQ(inner->members.size(), 2u);
    // `b` and `a` filled both slots of `inner`, so both are now null, but the size stays 2.
    EXPECT_EQ(inner->members[0], nullptr);
    EXPECT_EQ(inner->members[1], nullptr);
    // `length` still counts the emptied slot, 4 and not 3.
    EXPECT_EQ(state->length, 4);
}

TEST_F(EraserTest, WithShiftUpKillsButLeavesTheGroups) {
    // Press then release: the eraser must read Shift as up at activation, not merely as pressed at
    // some earlier point.
    press(16);
    release(16);
    window->setActiveTool(eraser);
    EXPECT_EQ(window->activeTool, nullptr);
    EXPECT_FALSE(a->alive);
    EXPECT_FALSE(b->alive);
    EXPECT_TRUE(sprites->alive);
    EXPECT_EQ(window->selectedItems->length, 0);
    // Dead objects keep their slots, so all three of `a`'s positions and `b`'s still hold them.
    EXPECT_EQ(state->members[1], a);
    EXPECT_EQ(outer->members[0], a);
    EXPECT_EQ(inner->members[0], b);
    EXPECT_EQ(inner->members[1], a);
}

TEST_F(EraserTest, AnEmptySelectionOnlySwitchesTheToolOff) {
    // Shift is held as well, so any kill or slot emptying would show if the empty selection were
    // not handled first.
    window->selectedItems->clear();
    press(16);
    window->setActiveTool(eraser);
    EXPECT_EQ(window->activeTool, nullptr);
    EXPECT_TRUE(a->alive);
    EXPECT_EQ(state->members[1], a);
    EXPECT_EQ(window->selectedItems->length, 0);
}

}  // namespace
