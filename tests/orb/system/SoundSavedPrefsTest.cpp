// The sound front end takes the saved volume and mute state from the engine's
// save slot when it is made, and only from a bound slot.
#include <gtest/gtest.h>

#include "../util/SaveTestSupport.h"
#include "orb/OrbG.h"
#include "orb/system/frontEnds/SoundFrontEnd.h"
#include "orb/util/OrbSave.h"

namespace {

using orb::OrbG;
using orb::system::frontEnds::SoundFrontEnd;

struct SoundSavedPrefsTest : orbtest::SaveFolder {
    void TearDown() override {
        OrbG::save->destroy();
        orbtest::SaveFolder::TearDown();
    }
    // The engine slot bound to a file of this content.
    void bindTo(const std::string& text) {
        OrbG::save->destroy();
        orb::util::OrbSharedObject::all = nullptr;
        writeFile(companyFolder() / "VeloraRazizur.sol", text);
        ASSERT_TRUE(OrbG::save->bind("VeloraRazizur"));
    }
};

TEST_F(SoundSavedPrefsTest, AnUnboundSlotLeavesTheDefaults) {
    OrbG::save->destroy();
    auto front = SoundFrontEnd::make();
    EXPECT_EQ(front->volume, 1);
    EXPECT_FALSE(front->muted);
}

TEST_F(SoundSavedPrefsTest, ReadsVolumeAndMute) {
    struct {
        const char* file;
        double volume;
        bool muted;
    } cases[] = {
        {"oy6:volumed0.3y4:mutetg", 0.3, true},
        {"oy6:volumei1y4:mutefg", 1, false},
        {"oy6:volumed2.5g", 1, false},   // clamped
        {"oy6:volumed-0.5g", 0, false},  // clamped
        {"oy6:volumezy4:mutei1g", 0, true},
        {"oy6:volumeny4:muteng", 1, false},  // null: not read
        {"oy6:volumey3:abcg", 1, false},     // no number: not read
        {"oy5:otheri3g", 1, false},
    };
    for (const auto& c : cases) {
        bindTo(c.file);
        auto front = SoundFrontEnd::make();
        EXPECT_DOUBLE_EQ(front->volume, c.volume) << c.file;
        EXPECT_EQ(front->muted, c.muted) << c.file;
    }
}

TEST_F(SoundSavedPrefsTest, ASlotInErrorIsNotRead) {
    bindTo("oy6:volumed0.3y4:mutetg");
    OrbG::save->status = orb::util::OrbSaveStatus::ERROR("failed");
    auto front = SoundFrontEnd::make();
    EXPECT_EQ(front->volume, 1);
    EXPECT_FALSE(front->muted);
}

}  // namespace
