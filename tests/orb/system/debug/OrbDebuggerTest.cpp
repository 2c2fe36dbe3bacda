// Belonging to the debugger: an object inside an OrbDebugger at any depth
// belongs, one outside every OrbDebugger does not.
#include "orb/system/debug/OrbDebugger.h"

#include <gtest/gtest.h>

#include "runtime/Type.h"
#include "stagekit/display/Shape.h"

namespace {

using orb::system::debug::OrbDebugger;
using stagekit::display::Shape;
using stagekit::display::Sprite;

// Three cases are covered: no debugger exists, objects nested under one, and an object detached
// from it.
TEST(OrbDebugger, ObjectsInsideBelongAtAnyDepth) {
    auto scene = std::make_shared<Sprite>();
    auto loose = scene->addChild(std::make_shared<Shape>());
    // With no debugger anywhere, a shape sitting directly in the scene does not belong.
    EXPECT_FALSE(OrbDebugger::contains(loose.get())) << "no debugger exists";

    auto debugger = scene->addChild(OrbDebugger::make());
    auto panel = debugger->addChild(std::make_shared<Sprite>());
    // deep sits two sprites below the debugger, so belonging must not depend on being a direct
    // child.
    auto deep = panel->addChild(std::make_shared<Sprite>())->addChild(std::make_shared<Shape>());
    EXPECT_TRUE(OrbDebugger::contains(debugger.get()));
    EXPECT_TRUE(OrbDebugger::contains(panel.get()));
    EXPECT_TRUE(OrbDebugger::contains(deep.get()));
    EXPECT_FALSE(OrbDebugger::contains(loose.get()));
    // The scene holding the debugger is outside it: being an ancestor of a debugger does not
    // count.
    EXPECT_FALSE(OrbDebugger::contains(scene.get()));
    // A null object is accepted and does not belong.
    EXPECT_FALSE(OrbDebugger::contains(nullptr));

    // A subclass counts as well.
    struct MyDebugger : OrbDebugger {};
    // mine is never added to the scene; a detached subclass instance still makes its children
    // belong.
    auto mine = std::make_shared<MyDebugger>();
    auto inMine = mine->addChild(std::make_shared<Shape>());
    EXPECT_TRUE(OrbDebugger::contains(inMine.get()));

    // Taken out, it no longer belongs.
    panel->removeChildAt(0);
    EXPECT_EQ(panel->get_numChildren(), 0);
    EXPECT_FALSE(OrbDebugger::contains(deep.get()));
}

TEST(OrbDebugger, IsASpriteMadeByName) {
    // The runtime type registry finds OrbDebugger by its dotted name, and createInstance yields an
    // empty sprite.
    const auto* type = runtime::Type::byName("orb.system.debug.OrbDebugger");
    ASSERT_TRUE(type);
    auto made = std::dynamic_pointer_cast<OrbDebugger>(type->createInstance());
    ASSERT_TRUE(made);
    EXPECT_EQ(made->get_numChildren(), 0);
    EXPECT_TRUE(type->isSubclassOf(*runtime::Type::byName("stagekit.display.Sprite")));
}

}  // namespace
