/*
 * Tests the runtime type registry and reflection against two registered classes, Shape and its
 * subclass Circle. Their registrations run at namespace scope during static initialization, so
 * byName already finds both types when the tests run. The tests look types up by name, create
 * instances through the registered factory, and read and write fields and properties by name or
 * dotted path through Dynamic values. They also check how unregistered classes fall back to their
 * nearest registered base.
 */
#include "runtime/Type.h"

#include <gtest/gtest.h>

#include "runtime/Construct.h"
#include "runtime/Reflect.h"

namespace test_types {

class Shape : public runtime::Object {
public:
    double x = 0;
    int setterCalls = 0;
    double get_alpha() const { return alpha_; }
    double set_alpha(double v) {
        ++setterCalls;
        // Clamps to the range 0 to 1, so set_alpha(3.0) stores and returns 1; setterCalls counts
        // every call, clamped or not.
        return alpha_ = v < 0 ? 0 : v > 1 ? 1 : v;
    }
    std::shared_ptr<Shape> child;

    // Two-phase construction: construct() runs the override of initVars.
    static std::shared_ptr<Shape> create() { return runtime::make<Shape>(); }
    void construct() { initVars(); }
    virtual void initVars() { x = 1; }
    virtual ~Shape() = default;

private:
    double alpha_ = 1;
};

class Circle : public Shape {
public:
    double radius = 0;
    static std::shared_ptr<Circle> create() { return runtime::make<Circle>(); }
    void initVars() override {
        Shape::initVars();
        radius = 5;
    }
};

// The property entry sends reflective reads and writes of "alpha" through get_alpha and set_alpha
// instead of touching alpha_ directly.
const auto shapeReg = runtime::Type::define<Shape>("test.geom.Shape")
                          .factory([] { return Shape::create(); })
                          .field("x", &Shape::x)
                          .field("child", &Shape::child)
                          .property("alpha", &Shape::get_alpha, &Shape::set_alpha);
// super<Shape>() links Circle to Shape, so Circle also reflects x, child and alpha ahead of its
// own radius.
const auto circleReg = runtime::Type::define<Circle>("test.geom.Circle")
                           .super<Shape>()
                           .factory([] { return Circle::create(); })
                           .field("radius", &Circle::radius);

}  // namespace test_types

namespace {

using runtime::Dynamic;
using runtime::Type;
namespace Reflect = runtime::Reflect;
using test_types::Circle;
using test_types::Shape;

TEST(Type, RegistryByNameSuperAndFactory) {
    const Type* circle = Type::byName("test.geom.Circle");
    const Type* shape = Type::byName("test.geom.Shape");
    ASSERT_TRUE(circle && shape);
    EXPECT_EQ(circle->super(), shape);
    EXPECT_TRUE(circle->isSubclassOf(*shape));
    EXPECT_FALSE(shape->isSubclassOf(*circle));
    EXPECT_EQ(circle->shortName(), "Circle");
    EXPECT_EQ(Type::byName("test.geom.Missing"), nullptr);

    auto made = std::dynamic_pointer_cast<Circle>(circle->createInstance());
    ASSERT_TRUE(made);
    EXPECT_EQ(made->radius, 5);  // the derived initVars ran from construct
    EXPECT_EQ(made->x, 1);
    EXPECT_EQ(Type::of(*made), circle);
    // Base fields come first in registration order, the property counts as a field, and the
    // subclass's own field follows.
    EXPECT_EQ(circle->fieldNames(), (std::vector<std::string>{"x", "child", "alpha", "radius"}));
}

TEST(Reflect, WriteByNameGoesThroughSetter) {
    auto c = Circle::create();
    Dynamic d = Dynamic::instance(c);
    // The write goes through set_alpha, which clamps 3.0 to 1 and raises setterCalls to 1.
    Reflect::setField(d, "alpha", 3.0);
    EXPECT_EQ(c->setterCalls, 1);
    EXPECT_DOUBLE_EQ(c->get_alpha(), 1.0);  // clamped by the setter
    EXPECT_DOUBLE_EQ(Reflect::number(d, "alpha"), 1.0);
    Reflect::setField(d, "radius", 7);
    EXPECT_DOUBLE_EQ(c->radius, 7);
    // Writing an unregistered name throws instead of being ignored.
    EXPECT_THROW(Reflect::setField(d, "nope", 1), runtime::Exception);
    EXPECT_TRUE(Reflect::hasField(d, "x"));
    EXPECT_FALSE(Reflect::hasField(d, "nope"));
}

TEST(Reflect, DottedPathsThroughInstancesAndRecords) {
    auto outer = Shape::create();
    outer->child = Shape::create();
    Dynamic d = Dynamic::instance(outer);
    Reflect::setField(d, "child.x", 42);
    EXPECT_DOUBLE_EQ(outer->child->x, 42);
    EXPECT_DOUBLE_EQ(Reflect::number(d, "child.x"), 42);

    Dynamic r = Dynamic::record({{"scale", Dynamic::record({{"x", 1}})}});
    Reflect::setField(r, "scale.x", 2.5);
    EXPECT_DOUBLE_EQ(Reflect::field(r, "scale.x").asFloat(), 2.5);
    // Reading through a missing record segment yields null, while writing through one (next check)
    // throws.
    EXPECT_TRUE(Reflect::field(r, "scale.y.z").isNull());
    EXPECT_THROW(Reflect::setField(r, "missing.x", 1), runtime::Exception);
}

TEST(Type, NameOfUnregisteredClassUsesDots) {
    struct Local : runtime::Object {};
    Local l;
    EXPECT_NE(Type::nameOf(l).find("."), std::string::npos);
    EXPECT_EQ(Type::nameOf(l).find("::"), std::string::npos);
}

}  // namespace

namespace {

// A subclass that its author never registered still reflects through the
// fields of its nearest registered base, and keeps its own class name.
struct UserCircle : test_types::Circle {};

TEST(Type, NearestRegisteredBaseOfAnUnregisteredSubclass) {
    auto u = std::make_shared<UserCircle>();
    // of() matches only the exact registered type, while nearest() walks up to Circle's
    // registration.
    EXPECT_EQ(runtime::Type::of(*u), nullptr);
    EXPECT_EQ(runtime::Type::nearest(*u), runtime::Type::byName("test.geom.Circle"));
    runtime::Dynamic d = runtime::Dynamic::instance(u);
    runtime::Reflect::setField(d, "alpha", 0.5);
    EXPECT_EQ(u->setterCalls, 1);
    // std::make_shared skips construct(), so Circle's initVars never ran and radius keeps its
    // default 0.
    EXPECT_DOUBLE_EQ(runtime::Reflect::number(d, "radius"), 0);
    EXPECT_NE(runtime::Type::nameOf(*u), "test.geom.Circle");
    struct Unrelated : runtime::Object {};
    Unrelated x;
    EXPECT_EQ(runtime::Type::nearest(x), nullptr);
}

}  // namespace
