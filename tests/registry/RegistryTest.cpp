// Classes by name in a program that links the layers as the game does. This
// file includes no class header of the engine or the platform: a class whose
// object file the linker dropped would be missing here.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "orb/OrbClass.h"
#include "runtime/Type.h"

namespace {

using runtime::Type;

struct Expected {
    const char* name;
    const char* super;  // "" for none
};

// Classes that are created or reflected on by name, with their super class.
const Expected kClasses[] = {
    {"orb.OrbBasic", ""},
    {"orb.OrbObject", "orb.OrbBasic"},
    {"orb.group.OrbTypedGroup", "orb.OrbBasic"},
    {"orb.OrbState", "orb.group.OrbTypedGroup"},
    {"orb.OrbSubState", "orb.OrbState"},
    {"orb.OrbCamera", "orb.OrbBasic"},
    {"orb.util.OrbTimerManager", "orb.OrbBasic"},
    {"orb.util.OrbTimer", ""},
    {"orb.util.LabelValuePair", ""},
    {"orb.math.OrbBasePoint", ""},
    {"orb.math.OrbCallbackPoint", "orb.math.OrbBasePoint"},
    {"orb.math.OrbRect", ""},
    {"orb.math.OrbRandom", ""},
    {"orb.math.OrbMatrix", ""},
    {"stagekit.display.DisplayObject", ""},
    {"stagekit.display.Sprite", "stagekit.display.DisplayObject"},
    {"stagekit.display.Bitmap", "stagekit.display.DisplayObject"},
    {"stagekit.display.Shape", "stagekit.display.DisplayObject"},
    {"stagekit.display.BitmapData", ""},
    {"hostkit.graphics.Image", ""},
    {"hostkit.utils.Bytes", ""},
    {"hostkit.utils.AssetLibrary", ""},
    {"hostkit.text.Font", ""},
    {"stagekit.text.Font", "hostkit.text.Font"},
};

TEST(Registry, EveryClassIsFoundByNameWithItsSuperClass) {
    for (const auto& e : kClasses) {
        SCOPED_TRACE(e.name);
        const Type* t = Type::byName(e.name);
        ASSERT_NE(t, nullptr) << "not registered in a program that does not name it";
        const Type* s = t->super();
        EXPECT_EQ(s ? s->name() : std::string(), e.super);
    }
}

// Whatever is registered: an instance made by name is of that class and of
// every class up its super chain, so no registration names a wrong base.
TEST(Registry, InstancesMadeByNameBelongToTheirWholeSuperChain) {
    int made = 0;
    for (const Type* t : Type::all()) {
        SCOPED_TRACE(t->name());
        if (!t->canCreate()) continue;
        auto obj = t->createInstance();
        ASSERT_NE(obj, nullptr);
        EXPECT_EQ(Type::nearest(*obj), t);
        for (const Type* s = t; s; s = s->super()) EXPECT_TRUE(obj && Type::nearest(*obj)->isSubclassOf(*s));
        ++made;
    }
    EXPECT_GT(made, 10);
}

// A class declares its base once; an unregistered class in between (as a
// template instance often is) is skipped up to the nearest registered one.
struct Root : runtime::Object {
    ORB_CLASS(Root, void)
    void construct(int v = 1) { value = v; }
    int value = 0;
};
struct Middle : Root {
    ORB_CLASS(Middle, Root)
};
struct Leaf : Middle {
    ORB_CLASS(Leaf, Middle)
    void construct(int v = 7) { Root::construct(v * 2); }
};
const auto regRoot = Type::define<Root>("test.Root");
const auto regLeaf = Type::define<Leaf>("test.Leaf");

TEST(Registry, SuperClassIsReadFromTheClassAndSkipsUnregisteredOnes) {
    const Type* leaf = Type::byName("test.Leaf");
    ASSERT_NE(leaf, nullptr);
    ASSERT_NE(leaf->super(), nullptr);
    EXPECT_EQ(leaf->super()->name(), "test.Root");
    EXPECT_EQ(leaf->super()->super(), nullptr);
    // The factory runs construct with its defaults.
    auto obj = std::dynamic_pointer_cast<Leaf>(leaf->createInstance());
    ASSERT_NE(obj, nullptr);
    EXPECT_EQ(obj->value, 14);
    EXPECT_EQ(Leaf::make(3)->value, 6);
}

}  // namespace
