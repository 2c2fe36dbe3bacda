// Windows without a close button take running ids and start with the
// visibility saved for their id in the engine's save slot ("windowSettings"):
// the default list written once when absent, entries read as flags, and
// contents of the wrong kind read as no entry without a failure.
#include <gtest/gtest.h>

#include "../../util/SaveTestSupport.h"
#include "orb/OrbG.h"
#include "orb/system/debug/Window.h"
#include "orb/util/OrbSave.h"

namespace {

using orb::OrbG;
using orb::system::debug::Window;
namespace fs = std::filesystem;

struct WindowSaveTest : orbtest::SaveFolder {
    void SetUp() override {
        orbtest::SaveFolder::SetUp();
        Window::windowAmount = 0;
        OrbG::save->destroy();
    }
    void TearDown() override {
        OrbG::save->destroy();
        orbtest::SaveFolder::TearDown();
    }
    fs::path file() const { return companyFolder() / "VeloraRazizur.sol"; }
    // The engine slot bound to a file of this content (none: no file).
    void bindTo(const char* text) {
        OrbG::save->destroy();
        orb::util::OrbSharedObject::all = nullptr;
        if (text) writeFile(file(), text);
        ASSERT_TRUE(OrbG::save->bind("VeloraRazizur"));
    }
    static std::shared_ptr<Window> plain() { return Window::make("W", nullptr, 100, 50); }
};

TEST_F(WindowSaveTest, AnUnboundSlotLeavesWindowsVisible) {
    auto a = plain();
    auto b = plain();
    EXPECT_TRUE(a->get_visible());
    EXPECT_TRUE(b->get_visible());
    EXPECT_EQ(a->_id, 0);
    EXPECT_EQ(b->_id, 1);
    EXPECT_EQ(Window::windowAmount, 2);
    EXPECT_FALSE(fs::exists(file()));
}

TEST_F(WindowSaveTest, TheFirstWindowWritesTheDefaultListOnce) {
    bindTo(nullptr);
    auto first = plain();
    EXPECT_TRUE(first->get_visible());
    const auto& list = OrbG::save->data["windowSettings"];
    ASSERT_TRUE(list.isArray());
    ASSERT_EQ(list.size(), 10u);
    for (std::size_t i = 0; i < 10; ++i) EXPECT_EQ(list.at(i), runtime::Dynamic(true)) << i;
    EXPECT_EQ(contentOf(file()), "oy14:windowSettingsatttttttttthg");

    // Later windows read it; the file is not written again.
    fs::remove(file());
    for (int i = 1; i < 10; ++i) EXPECT_TRUE(plain()->get_visible()) << i;
    EXPECT_FALSE(fs::exists(file()));
    // From the eleventh on there is no entry: hidden.
    auto eleventh = plain();
    EXPECT_EQ(eleventh->_id, 10);
    EXPECT_FALSE(eleventh->get_visible());
}

TEST_F(WindowSaveTest, SavedEntriesAreReadAsFlags) {
    struct Case {
        const char* file;
        std::vector<bool> visible;  // windows 0, 1, 2, ...
    } cases[] = {
        {"oy14:windowSettingsatfthg", {true, false, true, false}},
        {"oy14:windowSettingsanthg", {false, true, false}},  // null: hidden
        // Entries of the wrong kind count as no entry.
        {"oy14:windowSettingsai1y4:trued1.5thg", {false, false, false, true}},
        // A value that is no list counts as no entry for every window, and stays.
        {"oy14:windowSettingsy3:abcg", {false, false}},
        {"oy14:windowSettingsi7g", {false}},
        {"oy14:windowSettingsoy1:atgg", {false}},
        {"oy14:windowSettingstg", {false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        bindTo(c.file);
        Window::windowAmount = 0;
        for (std::size_t i = 0; i < c.visible.size(); ++i)
            EXPECT_EQ(plain()->get_visible(), c.visible[i]) << i;
        EXPECT_FALSE(OrbG::save->data["windowSettings"].isNull()) << "kept, not replaced";
    }
}

TEST_F(WindowSaveTest, ClosableWindowsTakeNoIdAndReadNothing) {
    bindTo("oy14:windowSettingsafhg");
    auto closable = Window::make("C", nullptr, 100, 50, true, std::nullopt, true);
    EXPECT_TRUE(closable->get_visible());
    EXPECT_EQ(closable->_id, 0);
    EXPECT_EQ(Window::windowAmount, 0);
    auto plainOne = plain();
    EXPECT_EQ(plainOne->_id, 0);
    EXPECT_FALSE(plainOne->get_visible());
    EXPECT_EQ(Window::windowAmount, 1);
}

TEST_F(WindowSaveTest, InitWritesTheListWithoutFlushing) {
    bindTo("oy5:otheri3g");
    Window::initWindowsSave();
    EXPECT_EQ(OrbG::save->data["windowSettings"].size(), 10u);
    EXPECT_EQ(OrbG::save->data["other"], runtime::Dynamic(3));
    EXPECT_EQ(contentOf(file()), "oy5:otheri3g") << "not written";
}

}  // namespace
