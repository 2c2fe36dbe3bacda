/*
 * Checks the display tree and Stage. It covers child ordering and reparenting, errors on misuse,
 * stage events across subtrees, alpha clamping, copy behaviour of scrollRect and colour
 * transforms, sizes measured in the parent, coordinate conversion, stage resize and root. named
 * builds labelled Sprites, and childNames lists a container's children by name so that orders
 * compare as vectors. Tests that need a stage make one with Stage::create.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "runtime/Exception.h"
#include "runtime/Reflect.h"
#include "stagekit/display/Bitmap.h"
#include "stagekit/display/MovieClip.h"
#include "stagekit/display/Shape.h"
#include "stagekit/display/Sprite.h"
#include "stagekit/display/Stage.h"
#include "stagekit/filters/BitmapFilter.h"

using namespace stagekit::display;
using stagekit::events::Event;
using Listener = stagekit::events::EventDispatcher::Listener;
using stagekit::geom::Rectangle;

namespace {

std::shared_ptr<Sprite> named(const std::string& n) {
    auto s = std::make_shared<Sprite>();
    s->set_name(n);
    return s;
}

std::vector<std::string> childNames(const DisplayObjectContainer& c) {
    std::vector<std::string> out;
    for (auto& ch : c.children()) out.push_back(ch->get_name());
    return out;
}

// addChild on a child that is already present moves it to the end of the list (the front) rather
// than adding it twice. addChildAt with index 0 moves it to the start.
TEST(DisplayList, AddChildMovesAnExistingChildToTheFront) {
    auto p = std::make_shared<Sprite>();
    auto a = named("a"), b = named("b"), c = named("c");
    p->addChild(a);
    p->addChild(b);
    p->addChild(c);
    p->addChild(a);
    EXPECT_EQ(childNames(*p), (std::vector<std::string>{"b", "c", "a"}));
    p->addChildAt(a, 0);
    EXPECT_EQ(childNames(*p), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(p->getChildIndex(c), 2);
    EXPECT_EQ(p->getChildAt(1), b);
    EXPECT_EQ(p->get_numChildren(), 3);
    // Taking a child from another parent.
    auto q = std::make_shared<Sprite>();
    // Adding b to q takes it out of p first, so an object has only one parent at a time.
    q->addChild(b);
    EXPECT_EQ(b->get_parent(), q.get());
    EXPECT_EQ(childNames(*p), (std::vector<std::string>{"a", "c"}));
    p->removeChild(a);
    EXPECT_EQ(a->get_parent(), nullptr);
    EXPECT_EQ(childNames(*p), (std::vector<std::string>{"c"}));
}

// Each bad call throws runtime::Exception: adding an object to itself or to its descendant,
// removing or looking up a non-child, or using an index past the end. Afterwards, the child list
// and stranger's parent are unchanged.
TEST(DisplayList, MisuseRaisesErrorsAndChangesNothing) {
    auto p = named("p"), child = named("child"), stranger = named("stranger");
    p->addChild(child);
    EXPECT_THROW(p->addChild(p), runtime::Exception);
    EXPECT_THROW(child->addChild(p), runtime::Exception);  // an ancestor
    EXPECT_THROW(p->removeChild(stranger), runtime::Exception);
    EXPECT_THROW(p->getChildIndex(stranger), runtime::Exception);
    EXPECT_THROW(p->getChildAt(1), runtime::Exception);
    EXPECT_THROW(p->addChildAt(stranger, 5), runtime::Exception);
    EXPECT_EQ(childNames(*p), (std::vector<std::string>{"child"}));
    EXPECT_EQ(stranger->get_parent(), nullptr);
}

// ADDED_TO_STAGE reaches each object of the subtree, parent before child, during the addChild call
// itself. target is that object, and get_stage is already set.
TEST(DisplayList, AddedToStageReachesAWholeSubtreeSynchronously) {
    auto stage = Stage::create(nullptr, 100, 100);
    auto top = named("top"), mid = named("mid"), leaf = named("leaf");
    top->addChild(mid);
    mid->addChild(leaf);
    std::vector<std::string> log;
    for (auto& s : {top, mid, leaf}) {
        std::string n = s->get_name();
        Sprite* raw = s.get();
        // The listener holds stage by value and checks target and stage at dispatch time.
        s->addEventListener(Event::ADDED_TO_STAGE, Listener([&log, n, raw, stage](Event& e) {
                                EXPECT_EQ(e.target, raw);  // no bubbling: each gets its own
                                EXPECT_EQ(raw->get_stage(), stage.get());
                                log.push_back(n);
                            }));
        s->addEventListener(Event::REMOVED_FROM_STAGE,
                            Listener([&log, n](Event&) { log.push_back("-" + n); }));
    }
    EXPECT_EQ(top->get_stage(), nullptr);
    stage->addChild(top);
    EXPECT_EQ(log, (std::vector<std::string>{"top", "mid", "leaf"}));

    // Adding to an object already on the stage announces at once too.
    log.clear();
    auto late = named("late");
    late->addEventListener(Event::ADDED_TO_STAGE, Listener([&log](Event&) { log.push_back("late"); }));
    leaf->addChild(late);
    EXPECT_EQ(log, (std::vector<std::string>{"late"}));

    log.clear();
    // REMOVED_FROM_STAGE follows the same top-down order. Afterwards each descendant, the late
    // child included, has no stage.
    stage->removeChild(top);
    EXPECT_EQ(log, (std::vector<std::string>{"-top", "-mid", "-leaf"}));
    EXPECT_EQ(leaf->get_stage(), nullptr);
    EXPECT_EQ(late->get_stage(), nullptr);

    // Off the stage: nothing announced.
    log.clear();
    auto loose = named("loose");
    loose->addChild(top);
    EXPECT_TRUE(log.empty());
}

// start is the alpha set first, delta is added to the value read back, and expected is the result
// kept in [0, 1].
struct AlphaCase {
    double start, delta, expected;
};

void PrintTo(const AlphaCase& c, std::ostream* os) {
    *os << c.start << " + " << c.delta << " gives " << c.expected;
}

class AlphaClamp : public testing::TestWithParam<AlphaCase> {};

TEST_P(AlphaClamp, EveryAssignmentStaysWithinZeroAndOne) {
    auto s = std::make_shared<Sprite>();
    s->set_alpha(GetParam().start);
    s->set_alpha(s->get_alpha() + GetParam().delta);
    EXPECT_DOUBLE_EQ(s->get_alpha(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, AlphaClamp,
                         testing::Values(AlphaCase{0.1, -0.2, 0.0}, AlphaCase{1.0, 0.2, 1.0},
                                         AlphaCase{0.5, 0.25, 0.75}, AlphaCase{-3, 0, 0.0},
                                         AlphaCase{7, 0, 1.0},
                                         AlphaCase{std::numeric_limits<double>::quiet_NaN(), 0, 0.0}),
                         [](const testing::TestParamInfo<AlphaCase>& info) {
                             // Names use the index, because values such as NaN or negatives would
                             // not make valid test names.
                             return "case" + std::to_string(info.index);
                         });

// Setting alpha by field name through Reflect is clamped just like set_alpha, so 1.5 becomes 1.
TEST(DisplayList, AlphaWrittenByNameIsClampedToo) {
    auto s = std::make_shared<Sprite>();
    runtime::Reflect::setField(runtime::Dynamic(std::static_pointer_cast<runtime::Object>(s)), "alpha",
                               runtime::Dynamic(1.5));
    EXPECT_DOUBLE_EQ(s->get_alpha(), 1.0);
}

// get_scrollRect returns an optional copy. Changes apply only once it is passed back to
// set_scrollRect, and nullopt removes the rectangle.
TEST(DisplayList, ScrollRectIsReadAsACopy) {
    auto s = std::make_shared<Sprite>();
    EXPECT_FALSE(s->get_scrollRect().has_value());
    s->set_scrollRect(Rectangle(0, 0, 0, 0));
    auto r = s->get_scrollRect();
    ASSERT_TRUE(r.has_value());
    r->width = 50;
    r->height = 40;
    EXPECT_EQ(s->get_scrollRect()->width, 0);  // editing the copy changes nothing
    s->set_scrollRect(r);
    EXPECT_EQ(s->get_scrollRect()->width, 50);
    s->set_scrollRect(std::nullopt);
    EXPECT_FALSE(s->get_scrollRect().has_value());
}

// The drawn 40 × 10 rectangle and the 20 × 30 bitmap at x 30 give bounds 0 to 50 by 0 to 30, which
// are then scaled by scaleX and scaleY.
TEST(DisplayList, WidthAndHeightAreBoundsInTheParent) {
    auto s = std::make_shared<Sprite>();
    s->get_graphics()->beginFill(0xFF0000);
    s->get_graphics()->drawRect(0, 0, 40, 10);
    auto bd = std::make_shared<BitmapData>(20, 30);
    auto b = std::make_shared<Bitmap>(bd);
    b->set_x(30);
    s->addChild(b);
    EXPECT_DOUBLE_EQ(s->get_width(), 50);
    EXPECT_DOUBLE_EQ(s->get_height(), 30);
    s->set_scaleX(2);
    s->set_scaleY(0.5);
    EXPECT_DOUBLE_EQ(s->get_width(), 100);
    EXPECT_DOUBLE_EQ(s->get_height(), 15);
    // set_width works back to a scale: 25 / 50 = 0.5.
    s->set_width(25);
    EXPECT_DOUBLE_EQ(s->get_scaleX(), 0.5);
    // A scroll rectangle gives the size of the window onto the content.
    s->set_scrollRect(Rectangle(5, 5, 10, 8));
    // The 10 × 8 window at scales 0.5 and 0.5 gives 5 × 4.
    EXPECT_DOUBLE_EQ(s->get_width(), 5);
    EXPECT_DOUBLE_EQ(s->get_height(), 4);
}

TEST(DisplayList, ColorTransformIsACopyUntilAssignedBack) {
    auto s = std::make_shared<Sprite>();
    // The Transform hands out a copy, so edits reach the object only through set_colorTransform.
    auto ct = s->get_transform().get_colorTransform();
    ct.redMultiplier = 0.5;
    EXPECT_DOUBLE_EQ(s->get_colorTransform().redMultiplier, 1);
    s->get_transform().set_colorTransform(ct);
    EXPECT_DOUBLE_EQ(s->get_colorTransform().redMultiplier, 0.5);
}

// set_filters accepts no list or an empty one, but throws when given a filter.
TEST(DisplayList, FiltersAcceptNoneOrEmptyOnly) {
    auto s = std::make_shared<Sprite>();
    EXPECT_NO_THROW(s->set_filters(std::nullopt));
    EXPECT_NO_THROW(s->set_filters(DisplayObject::FilterList{}));
    DisplayObject::FilterList one{std::make_shared<stagekit::filters::BitmapFilter>()};
    EXPECT_THROW(s->set_filters(one), runtime::Exception);
}

TEST(DisplayList, LocalAndGlobalCoordinatesThroughTheTree) {
    auto stage = Stage::create(nullptr, 100, 100);
    auto outer = std::make_shared<Sprite>();
    auto inner = std::make_shared<Sprite>();
    stage->addChild(outer);
    outer->addChild(inner);
    outer->set_x(10);
    outer->set_scaleX(2);
    inner->set_y(5);
    inner->set_rotation(90);
    // inner's (1, 0) turned by 90° becomes (0, 1), and y 5 moves it to (0, 6) in outer. Outer
    // doubles x and adds 10, giving (10, 6).
    auto g = inner->localToGlobal({1, 0});
    EXPECT_NEAR(g.x, 10, 1e-12);
    EXPECT_NEAR(g.y, 6, 1e-12);
    auto l = inner->globalToLocal(g);
    EXPECT_NEAR(l.x, 1, 1e-12);
    EXPECT_NEAR(l.y, 0, 1e-12);
    // A mouse move at that stage point sets mouseX and mouseY in inner's local space by the
    // inverse of the same chain.
    stage->dispatchMouseMove(10, 6);
    EXPECT_NEAR(inner->get_mouseX(), 1, 1e-12);
    EXPECT_NEAR(inner->get_mouseY(), 0, 1e-12);
}

// onResize stores the new stageWidth and stageHeight before dispatching RESIZE, and sends no event
// when the size is unchanged.
TEST(Stage, ResizeUpdatesTheSizeBeforeTheEvent) {
    auto stage = Stage::create(nullptr, 100, 50);
    int seenW = 0, seenH = 0, count = 0;
    stage->addEventListener(Event::RESIZE, Listener([&](Event&) {
                                seenW = stage->get_stageWidth();
                                seenH = stage->get_stageHeight();
                                ++count;
                            }));
    stage->onResize(640, 480);
    EXPECT_EQ(seenW, 640);
    EXPECT_EQ(seenH, 480);
    stage->onResize(640, 480);  // no change, no event
    EXPECT_EQ(count, 1);
    EXPECT_EQ(stage->get_scaleMode(), StageScaleMode::NO_SCALE);
    // These checks fix the integer values of the stage enums.
    EXPECT_EQ(static_cast<int>(StageScaleMode::NO_SCALE), 2);
    EXPECT_EQ(static_cast<int>(StageAlign::TOP_LEFT), 6);
    EXPECT_EQ(static_cast<int>(StageDisplayState::FULL_SCREEN), 0);
    EXPECT_EQ(static_cast<int>(StageDisplayState::NORMAL), 2);
    EXPECT_EQ(stage->get_contextType(), "opengl");
    stage->set_frameRate(10);
    EXPECT_DOUBLE_EQ(stage->frameRate(), 10);
}

// The stage's first child is root, whose stage pointer is the stage itself.
TEST(Stage, RootIsTheFirstChild) {
    auto stage = Stage::create(nullptr, 10, 10);
    EXPECT_EQ(stage->getChildAt(0), stage->root());
    EXPECT_EQ(Stage::current(), stage);
    EXPECT_EQ(stage->root()->get_stage(), stage.get());
}

}  // namespace
