// The camera front end on a game under both render methods: numbering,
// display-list order, default targets, removal, reset and the background.
#include "orb/system/frontEnds/CameraFrontEnd.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "orb/OrbCamera.h"
#include "orb/OrbG.h"
#include "orb/OrbGame.h"
#include "orb/OrbState.h"
#include "stagekit/display/Stage.h"

using orb::OrbCamera;
using orb::OrbG;
using orb::OrbGame;

namespace {

// A game of 640 × 360 on a stage of that size, drawn by the tile method
// (a GL context) or the blit method.
class CameraFrontEndTest : public ::testing::TestWithParam<bool> {
protected:
    // Adding the game to the stage leaves the front end with one main camera of the game's size.
    // The front end is a global reached through OrbG::cameras and is not owned here.
    void SetUp() override {
        stage = stagekit::display::Stage::create(nullptr, 640, 360);
        // True selects the tile method on an opengl context; false selects the blit method on
        // cairo.
        stage->setContextType(tile() ? "opengl" : "cairo");
        game = OrbGame::make(
            640, 360, [] { return orb::OrbState::make(); }, 60, 60, true);
        // The game reads its time from now, so frame() alone decides how far each frame advances.
        game->getTimer = [this] { return now; };
        stage->addChild(game);
        fe = OrbG::cameras.get();
        // The listeners are kept as members so that TearDown removes these same objects from the
        // global front end's signals.
        added = [this](std::shared_ptr<OrbCamera> c) { events.push_back("added " + std::to_string(c->ID)); };
        removed = [this](std::shared_ptr<OrbCamera> c) {
            events.push_back("removed " + std::to_string(c->ID));
        };
        fe->cameraAdded->add(added);
        fe->cameraRemoved->add(removed);
    }
    void TearDown() override {
        // The listeners and the global game are cleared because the front end lives on into the
        // next test.
        fe->cameraAdded->remove(added);
        fe->cameraRemoved->remove(removed);
        OrbG::game = nullptr;
        game.reset();
        stage.reset();
    }
    bool tile() const { return GetParam(); }
    std::shared_ptr<OrbCamera> add(bool defaultTarget = true) {
        return fe->add(OrbCamera::make(0, 0, 100, 100), defaultTarget);
    }
    std::vector<int> ids() const {
        std::vector<int> out;
        for (auto& c : fe->list) out.push_back(c->ID);
        return out;
    }
    // Position of the camera's sprite among the game's children, which sets the drawing order.
    int indexOf(const std::shared_ptr<OrbCamera>& c) { return game->getChildIndex(c->flashSprite); }
    void frame(int ms = 17) {
        now += ms;
        stage->frame();
    }

    std::shared_ptr<stagekit::display::Stage> stage;
    std::shared_ptr<OrbGame> game;
    orb::system::frontEnds::CameraFrontEnd* fe = nullptr;
    orb::system::frontEnds::CameraFrontEnd::CameraSignal::Listener added, removed;
    std::vector<std::string> events;
    int now = 1000;
};

TEST_P(CameraFrontEndTest, AfterResetOneCameraOfTheGamesSize) {
    ASSERT_EQ(fe->list.size(), 1u);
    auto main = fe->list[0];
    EXPECT_EQ(main, OrbG::camera);
    EXPECT_EQ(main->ID, 0);
    EXPECT_EQ(main->width, 640);
    EXPECT_EQ(main->height, 360);
    ASSERT_EQ(fe->defaults->size(), 1u);
    EXPECT_EQ(fe->defaults->front(), main);
    EXPECT_EQ(OrbCamera::_defaultCameras, fe->defaults);
    auto c1 = add();
    auto c2 = add();
    // IDs follow list position, and each add fires cameraAdded once.
    EXPECT_EQ(ids(), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(events, (std::vector<std::string>{"added 1", "added 2"}));
    // Each new camera lies above the earlier ones and below the input container.
    EXPECT_EQ(indexOf(main) + 1, indexOf(c1));
    EXPECT_EQ(indexOf(c1) + 1, indexOf(c2));
    EXPECT_EQ(indexOf(c2) + 1, game->getChildIndex(game->_inputContainer));
}

TEST_P(CameraFrontEndTest, NumberingAfterRemovalDependsOnTheRenderMethod) {
    auto c1 = add();
    auto c2 = add();
    fe->remove(c1);
    EXPECT_FALSE(c1->exists);
    // The later camera takes the freed slot directly above the main camera.
    EXPECT_EQ(game->getChildIndex(c2->flashSprite), indexOf(fe->list[0]) + 1);
    // Renumbered only under the tile method.
    EXPECT_EQ(ids(), (std::vector<int>{0, tile() ? 1 : 2}));
    EXPECT_EQ(events.back(), "removed 1");
    // The defaults still hold the main camera and c2.
    EXPECT_EQ(fe->defaults->size(), 2u);
}

TEST_P(CameraFrontEndTest, RemoveWithoutDestroyKeepsTheCameraForAnotherAdd) {
    auto c1 = add();
    add();
    // With false, the camera leaves the list and the display list but is not destroyed.
    fe->remove(c1, false);
    EXPECT_TRUE(c1->exists);
    EXPECT_EQ(c1->flashSprite->get_parent(), nullptr);
    fe->add(c1);
    // Re-added, it gets ID 2 and goes last in the list, again directly below the input container.
    EXPECT_EQ(c1->ID, 2);
    EXPECT_EQ(fe->list.back(), c1);
    EXPECT_EQ(indexOf(c1) + 1, game->getChildIndex(game->_inputContainer));
    // Removing a null or unlisted camera does nothing.
    events.clear();
    fe->remove(nullptr);
    auto stranger = OrbCamera::make(0, 0, 10, 10);
    fe->remove(stranger);
    EXPECT_TRUE(stranger->exists);
    EXPECT_TRUE(events.empty());
}

TEST_P(CameraFrontEndTest, RemovingTheMainCameraMovesItToTheNextDefault) {
    auto main = OrbG::camera;
    auto side = add(false);
    auto other = add();
    // The main camera passes to the next default, other; side was added outside the defaults and
    // is skipped.
    fe->remove(main);
    EXPECT_EQ(OrbG::camera, other);
    fe->remove(other);
    // With no default left there is no main camera, and the colour reads as opaque black.
    EXPECT_EQ(OrbG::camera, nullptr);
    EXPECT_EQ(fe->get_bgColor(), static_cast<int>(0xFF000000u));
    EXPECT_TRUE(side->exists);
}

// Under tile, a drawn camera's canvas holds drawing commands; under blit, its buffer holds its
// background colour.
TEST_P(CameraFrontEndTest, ACameraOutsideTheDefaultsIsStillDrawn) {
    auto side = add(false);
    EXPECT_EQ(fe->defaults->size(), 1u);
    side->bgColor = static_cast<int>(0xFF00FF00u);
    frame();
    if (tile()) {
        EXPECT_FALSE(side->canvas()->get_graphics()->empty());
    } else {
        EXPECT_EQ(side->buffer()->getPixel32(5, 5), 0xFF00FF00u);
    }
}

// Only visibility stops the fill; a blit pixel of 0 means the buffer was never filled.
TEST_P(CameraFrontEndTest, AnInvisibleCameraIsNotFilledButAnInactiveOneIs) {
    auto hidden = add();
    auto idle = add();
    hidden->bgColor = idle->bgColor = static_cast<int>(0xFF0000FFu);
    hidden->set_visible(false);
    idle->active = false;
    frame();
    if (tile()) {
        EXPECT_TRUE(hidden->canvas()->get_graphics()->empty());
        EXPECT_FALSE(idle->canvas()->get_graphics()->empty());
    } else {
        EXPECT_EQ(hidden->buffer()->getPixel32(5, 5), 0u);
        EXPECT_EQ(idle->buffer()->getPixel32(5, 5), 0xFF0000FFu);
    }
}

TEST_P(CameraFrontEndTest, BackgroundColourOfAllCameras) {
    auto c1 = add();
    // The setter returns the colour it set and gives it to every listed camera.
    EXPECT_EQ(fe->set_bgColor(0x12345678), 0x12345678);
    EXPECT_EQ(c1->bgColor, 0x12345678);
    EXPECT_EQ(OrbG::camera->bgColor, 0x12345678);
    EXPECT_EQ(fe->get_bgColor(), 0x12345678);
    // A new camera starts with the main camera's colour.
    EXPECT_EQ(OrbCamera::make(0, 0, 10, 10)->bgColor, 0x12345678);
}

TEST_P(CameraFrontEndTest, ResetDestroysEveryCamera) {
    auto c1 = add();
    auto old = OrbG::camera;
    // Every camera, the old main one included, is destroyed, and a new main camera with ID 0 takes
    // its place.
    fe->reset();
    EXPECT_FALSE(c1->exists);
    EXPECT_FALSE(old->exists);
    ASSERT_EQ(fe->list.size(), 1u);
    EXPECT_EQ(fe->list[0]->ID, 0);
    EXPECT_EQ(OrbG::camera, fe->list[0]);
    // Reset with a given camera takes that one.
    auto given = OrbCamera::make(0, 0, 50, 50);
    // Given a camera, reset makes it the main one with ID 0 instead of creating one.
    fe->reset(given);
    EXPECT_EQ(OrbG::camera, given);
    EXPECT_EQ(given->ID, 0);
    EXPECT_EQ(fe->list.size(), 1u);
}

// Each test runs under both render methods, named Tile and Blit.
INSTANTIATE_TEST_SUITE_P(RenderMethods, CameraFrontEndTest, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Tile" : "Blit"; });

}  // namespace
