// Gamepad mappings against their reference tables. The tables are kept here
// as the text they are written in (model columns, "-1" for a missing
// control), so that a slip in the mapping code shows as a cell mismatch.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "orb/input/gamepad/OrbGamepadControlId.h"
#include "orb/input/gamepad/id/LogitechID.h"
#include "orb/input/gamepad/id/MFiID.h"
#include "orb/input/gamepad/id/MayflashWiiRemoteID.h"
#include "orb/input/gamepad/id/OUYAID.h"
#include "orb/input/gamepad/id/PS4ID.h"
#include "orb/input/gamepad/id/PSVitaID.h"
#include "orb/input/gamepad/id/SwitchJoyconLeftID.h"
#include "orb/input/gamepad/id/SwitchJoyconRightID.h"
#include "orb/input/gamepad/id/SwitchProID.h"
#include "orb/input/gamepad/id/WiiRemoteID.h"
#include "orb/input/gamepad/id/XInputID.h"
#include "orb/input/gamepad/mappings/LogitechMapping.h"
#include "orb/input/gamepad/mappings/MFiMapping.h"
#include "orb/input/gamepad/mappings/MayflashWiiRemoteMapping.h"
#include "orb/input/gamepad/mappings/OUYAMapping.h"
#include "orb/input/gamepad/mappings/PS4Mapping.h"
#include "orb/input/gamepad/mappings/PSVitaMapping.h"
#include "orb/input/gamepad/mappings/SwitchJoyconLeftMapping.h"
#include "orb/input/gamepad/mappings/SwitchJoyconRightMapping.h"
#include "orb/input/gamepad/mappings/SwitchProMapping.h"
#include "orb/input/gamepad/mappings/WiiRemoteMapping.h"
#include "orb/input/gamepad/mappings/XInputMapping.h"

namespace {

using namespace orb::input::gamepad;
using namespace orb::input::gamepad::mappings;
using Stick = std::shared_ptr<const OrbGamepadAnalogStick>;

// Rows of "| id | name | cell | cell ... |"; returns id -> cells.
std::map<int, std::vector<std::string>> parseTable(const std::string& text) {
    // Each line is split on '|', and every cell is trimmed of spaces. Cells that are empty or only
    // spaces are dropped, so the pipes at the start and end of a line add nothing. For example, "|
    // 0 | `A` | 6 | 6 |" becomes {"0", "`A`", "6", "6"}, and rows[0] = {"6", "6"}.
    std::map<int, std::vector<std::string>> rows;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        std::vector<std::string> cells;
        std::string cell;
        std::istringstream ls(line);
        while (std::getline(ls, cell, '|')) {
            auto b = cell.find_first_not_of(' '), e = cell.find_last_not_of(' ');
            if (b != std::string::npos) cells.push_back(cell.substr(b, e - b + 1));
        }
        // Blank lines, and any line with fewer than an id, a name and one cell, are skipped.
        if (cells.size() < 3) continue;
        const int id = std::stoi(cells[0]);
        // The name cell is dropped, so column 0 of a row is the first model's cell. A repeated id
        // replaces the earlier row.
        rows[id] = std::vector<std::string>(cells.begin() + 2, cells.end());
    }
    return rows;
}

// The columns follow the order of singleTableModels: XInput, PS4, PSVita, Logitech, MFi, OUYA,
// SwitchPro, JoyconLeft, JoyconRight. An engine id with no row is expected to map to -1 for every
// model.
const char* const kSingleTable = R"(
| 0 | `A` | 6 | 6 | 6 | 1 | 6 | 6 | 6 | 6 | 6 |
| 1 | `B` | 7 | 7 | 7 | 2 | 7 | 7 | 7 | 7 | 7 |
| 2 | `X` | 8 | 8 | 8 | 0 | 8 | 8 | 8 | 8 | 8 |
| 3 | `Y` | 9 | 9 | 9 | 3 | 9 | 9 | 9 | 9 | 9 |
| 4 | `LEFT_SHOULDER` | 15 | 15 | 15 | 4 | 15 | 15 | 15 | 15 | 15 |
| 5 | `RIGHT_SHOULDER` | 16 | 16 | 16 | 5 | 16 | 16 | 16 | 16 | 16 |
| 6 | `BACK` | 10 | 10 | 10 | 8 | 10 | -1 | 10 | -1 | -1 |
| 7 | `START` | 12 | 12 | 12 | 9 | 12 | -1 | 12 | 12 | 12 |
| 8 | `LEFT_STICK_CLICK` | 13 | 13 | -1 | 10 | 13 | 13 | 13 | 13 | 13 |
| 9 | `RIGHT_STICK_CLICK` | 14 | 14 | -1 | 11 | 14 | 14 | 14 | -1 | -1 |
| 10 | `GUIDE` | -1 | 11 | -1 | -5 | 11 | 16777234 | 11 | -1 | 11 |
| 11 | `DPAD_UP` | 17 | 17 | 17 | 16 | 17 | 17 | 17 | -1 | -1 |
| 12 | `DPAD_DOWN` | 18 | 18 | 18 | 17 | 18 | 18 | 18 | -1 | -1 |
| 13 | `DPAD_LEFT` | 19 | 19 | 19 | 18 | 19 | 19 | 19 | -1 | -1 |
| 14 | `DPAD_RIGHT` | 20 | 20 | 20 | 19 | 20 | 20 | 20 | -1 | -1 |
| 17 | `LEFT_TRIGGER` | 4 | 4 | -1 | 6 | 4 | 4 | 4 | 4 | -1 |
| 18 | `RIGHT_TRIGGER` | 5 | 5 | -1 | 7 | 5 | 5 | 5 | -1 | 5 |
| 30 | `EXTRA_BUTTON_1` | -1 | -1 | -1 | -1 | -1 | -1 | 21 | 10 | 10 |
| 34 | `LEFT_STICK_UP` | 21 | 22 | 21 | 24 | 21 | 23 | 22 | 22 | 22 |
| 35 | `LEFT_STICK_RIGHT` | 24 | 25 | 24 | 27 | 24 | 26 | 25 | 25 | 25 |
| 36 | `LEFT_STICK_DOWN` | 22 | 23 | 22 | 25 | 22 | 24 | 23 | 23 | 23 |
| 37 | `LEFT_STICK_LEFT` | 23 | 24 | 23 | 26 | 23 | 25 | 24 | 24 | 24 |
| 38 | `RIGHT_STICK_UP` | 25 | 26 | 25 | 28 | 25 | 27 | 26 | -1 | -1 |
| 39 | `RIGHT_STICK_RIGHT` | 28 | 29 | 28 | 31 | 28 | 30 | 29 | -1 | -1 |
| 40 | `RIGHT_STICK_DOWN` | 26 | 27 | 26 | 29 | 26 | 28 | 27 | -1 | -1 |
| 41 | `RIGHT_STICK_LEFT` | 27 | 28 | 27 | 30 | 27 | 29 | 28 | -1 | -1 |
)";

// Columns: Wii NONE, NUNCHUCK, CLASSIC; Mayflash NONE, NUNCHUCK, CLASSIC.
// "R<dir>" is the Mayflash right stick's own direction id.
const char* const kWiiTable = R"(
| 0 | `A` | 11 | 9 | 10 | 10 | 10 | 10 |
| 1 | `B` | 12 | 10 | 9 | 11 | 11 | 11 |
| 2 | `X` | 9 | 13 | 11 | 8 | 8 | 8 |
| 3 | `Y` | 10 | 14 | 12 | 9 | 9 | 9 |
| 4 | `LEFT_SHOULDER` | -1 | 11 | 15 | -1 | 15 | 14 |
| 5 | `RIGHT_SHOULDER` | -1 | -1 | 16 | -1 | -1 | 15 |
| 6 | `BACK` | 14 | 16 | 18 | 12 | 12 | 16 |
| 7 | `START` | 13 | 15 | 17 | 13 | 13 | 17 |
| 10 | `GUIDE` | 15 | 17 | 19 | 19 | 19 | 19 |
| 11 | `DPAD_UP` | 22 | 5 | 5 | 22 | 4 | 4 |
| 12 | `DPAD_DOWN` | 23 | 6 | 6 | 23 | 5 | 5 |
| 13 | `DPAD_LEFT` | 24 | 7 | 7 | 24 | 6 | 6 |
| 14 | `DPAD_RIGHT` | 25 | 8 | 8 | 25 | 7 | 7 |
| 17 | `LEFT_TRIGGER` | -1 | 12 | 13 | -1 | 14 | 12 |
| 18 | `RIGHT_TRIGGER` | -1 | -1 | 14 | -1 | -1 | 13 |
| 26 | `TILT_PITCH` | 2 | 3 | -1 | -1 | -1 | -1 |
| 27 | `TILT_ROLL` | 3 | 2 | -1 | -1 | -1 | -1 |
| 28 | `POINTER_X` | -1 | -1 | -1 | -1 | 2 | -1 |
| 29 | `POINTER_Y` | -1 | -1 | -1 | -1 | 3 | -1 |
| 30 | `EXTRA_BUTTON_1` | -1 | -1 | 20 | -1 | -1 | -1 |
| 31 | `EXTRA_BUTTON_2` | -1 | -1 | 21 | -1 | -1 | -1 |
| 34 | `LEFT_STICK_UP` | -1 | 28 | 28 | -1 | 26 | 26 |
| 35 | `LEFT_STICK_RIGHT` | -1 | 31 | 31 | -1 | 29 | 29 |
| 36 | `LEFT_STICK_DOWN` | -1 | 29 | 29 | -1 | 27 | 27 |
| 37 | `LEFT_STICK_LEFT` | -1 | 30 | 30 | -1 | 28 | 28 |
| 38 | `RIGHT_STICK_UP` | -1 | -1 | 32 | -1 | -1 | Rup |
| 39 | `RIGHT_STICK_RIGHT` | -1 | -1 | 35 | -1 | -1 | Rright |
| 40 | `RIGHT_STICK_DOWN` | -1 | -1 | 33 | -1 | -1 | Rdown |
| 41 | `RIGHT_STICK_LEFT` | -1 | -1 | 34 | -1 | -1 | Rleft |
)";

// left and right are the ID class's stick descriptors, and null means the model has no such stick.
// motion and pointer are the expected support flags.
struct Model {
    const char* name;
    std::function<std::shared_ptr<OrbGamepadMapping>()> make;
    Stick left, right;
    bool motion, pointer;
};

// The order of this list must match the table's columns, because the test picks cells by the
// model's position m.
std::vector<Model> singleTableModels() {
    using namespace orb::input::gamepad::id;
    return {
        {"XInput", [] { return XInputMapping::make(); }, XInputID::LEFT_ANALOG_STICK,
         XInputID::RIGHT_ANALOG_STICK, false, false},
        {"PS4", [] { return PS4Mapping::make(); }, PS4ID::LEFT_ANALOG_STICK, PS4ID::RIGHT_ANALOG_STICK, true,
         true},
        {"PSVita", [] { return PSVitaMapping::make(); }, PSVitaID::LEFT_ANALOG_STICK,
         PSVitaID::RIGHT_ANALOG_STICK, false, false},
        {"Logitech", [] { return LogitechMapping::make(); }, LogitechID::LEFT_ANALOG_STICK,
         LogitechID::RIGHT_ANALOG_STICK, false, false},
        {"MFi", [] { return MFiMapping::make(); }, MFiID::LEFT_ANALOG_STICK, MFiID::RIGHT_ANALOG_STICK, false,
         false},
        {"OUYA", [] { return OUYAMapping::make(); }, OUYAID::LEFT_ANALOG_STICK, OUYAID::RIGHT_ANALOG_STICK,
         false, false},
        {"SwitchPro", [] { return SwitchProMapping::make(); }, SwitchProID::LEFT_ANALOG_STICK,
         SwitchProID::RIGHT_ANALOG_STICK, true, false},
        {"JoyconLeft", [] { return SwitchJoyconLeftMapping::make(); }, SwitchJoyconLeftID::LEFT_ANALOG_STICK,
         nullptr, true, false},
        {"JoyconRight", [] { return SwitchJoyconRightMapping::make(); },
         SwitchJoyconRightID::LEFT_ANALOG_STICK, nullptr, true, false},
    };
}

// The loop runs over engine ids -3 to 45. That covers negative ids, ids between rows and ids past
// the table, all of which are expected to give -1.
TEST(GamepadMapping, SingleTableModelsTranslateEveryIdAsTheTableSays) {
    const auto rows = parseTable(kSingleTable);
    const auto models = singleTableModels();
    for (std::size_t m = 0; m < models.size(); ++m) {
        SCOPED_TRACE(models[m].name);
        auto mapping = models[m].make();
        for (int id = -3; id <= 45; ++id) {
            auto row = rows.find(id);
            // Cell m belongs to model m. For example, PSVita is m = 2, and it maps
            // LEFT_STICK_CLICK to -1.
            const int expected = row == rows.end() ? -1 : std::stoi(row->second.at(m));
            EXPECT_EQ(mapping->getRawID(id), expected) << "engine id " << id;
        }
    }
}

TEST(GamepadMapping, SticksAndSupportFlagsPerModel) {
    for (const auto& model : singleTableModels()) {
        SCOPED_TRACE(model.name);
        auto mapping = model.make();
        // EXPECT_EQ on shared_ptr compares the pointers, so the mapping must hand out the ID
        // class's own static descriptor, not an equal copy.
        EXPECT_EQ(mapping->leftStick, model.left);
        EXPECT_EQ(mapping->rightStick, model.right);
        EXPECT_EQ(mapping->getAnalogStick(OrbGamepadControlId::LEFT_ANALOG_STICK), model.left);
        EXPECT_EQ(mapping->getAnalogStick(OrbGamepadControlId::RIGHT_ANALOG_STICK), model.right);
        // DPAD is not a stick id, so the lookup gives null for every model.
        EXPECT_EQ(mapping->getAnalogStick(OrbGamepadControlId::DPAD), nullptr);
        EXPECT_EQ(mapping->supportsMotion, model.motion);
        EXPECT_EQ(mapping->supportsPointer, model.pointer);
        EXPECT_EQ(mapping->attachment, OrbGamepadAttachment::NONE);
    }
}

TEST(GamepadMapping, FlippedAxes) {
    auto vita = PSVitaMapping::make();
    auto wii = WiiRemoteMapping::make(OrbGamepadAttachment::WII_CLASSIC_CONTROLLER);
    auto mayflash = MayflashWiiRemoteMapping::make(OrbGamepadAttachment::WII_CLASSIC_CONTROLLER);
    auto xinput = XInputMapping::make();
    // Axes are checked from -1 to 6. PSVita flips axes 1 and 3, the Wii remote with a classic
    // controller flips axis 4 only, and the other two models flip nothing.
    for (int axis = -1; axis <= 6; ++axis) {
        EXPECT_EQ(vita->isAxisFlipped(axis), axis == 1 || axis == 3) << axis;
        EXPECT_EQ(wii->isAxisFlipped(axis), axis == 4) << axis;
        EXPECT_FALSE(mayflash->isAxisFlipped(axis)) << axis;
        EXPECT_FALSE(xinput->isAxisFlipped(axis)) << axis;
    }
}

TEST(GamepadMapping, WiiModelsTranslateByAttachment) {
    using orb::input::gamepad::id::MayflashWiiRemoteID;
    const auto rows = parseTable(kWiiTable);
    const auto right = MayflashWiiRemoteID::RIGHT_ANALOG_STICK;
    // The R cells resolve to the Mayflash right stick's raw ids as read at run time, so the table
    // does not have to fix those numbers.
    const std::map<std::string, int> own = {{"Rup", right->rawUp},
                                            {"Rright", right->rawRight},
                                            {"Rdown", right->rawDown},
                                            {"Rleft", right->rawLeft}};
    const OrbGamepadAttachment attachments[] = {OrbGamepadAttachment::NONE,
                                                OrbGamepadAttachment::WII_NUNCHUCK,
                                                OrbGamepadAttachment::WII_CLASSIC_CONTROLLER};
    for (int model = 0; model < 2; ++model) {
        for (int a = 0; a < 3; ++a) {
            std::shared_ptr<OrbGamepadMapping> mapping;
            if (model == 0)
                mapping = WiiRemoteMapping::make(attachments[a]);
            else
                mapping = MayflashWiiRemoteMapping::make(attachments[a]);
            SCOPED_TRACE(std::string(model == 0 ? "Wii" : "Mayflash") + " attachment " + std::to_string(a));
            for (int id = -3; id <= 45; ++id) {
                auto row = rows.find(id);
                int expected = -1;
                if (row != rows.end()) {
                    // The cell index is model * 3 + attachment. The Wii remote uses columns 0 to 2
                    // and Mayflash uses 3 to 5; for example, Mayflash with a classic controller
                    // reads column 5.
                    const std::string& cell = row->second.at(static_cast<std::size_t>(model * 3 + a));
                    expected = own.count(cell) ? own.at(cell) : std::stoi(cell);
                }
                EXPECT_EQ(mapping->getRawID(id), expected) << "engine id " << id;
            }
        }
    }
}

// Each attachment's table can be read directly whatever the current attachment is. A
// nunchuk-attached remote still answers 11 for A by default and 10 from the classic controller
// table, as in the A row of kWiiTable.
TEST(GamepadMapping, WiiTablesCanBeAskedWhateverTheAttachment) {
    auto wii = WiiRemoteMapping::make(OrbGamepadAttachment::WII_NUNCHUCK);
    EXPECT_EQ(wii->getRawDefault(OrbGamepadControlId::A), 11);
    EXPECT_EQ(wii->getRawNunchuk(OrbGamepadControlId::A), 9);
    EXPECT_EQ(wii->getRawClassicController(OrbGamepadControlId::A), 10);
    auto mayflash = MayflashWiiRemoteMapping::make();
    EXPECT_EQ(mayflash->getRawClassicController(OrbGamepadControlId::BACK), 16);
    EXPECT_EQ(mayflash->getRawNunchuk(OrbGamepadControlId::POINTER_Y), 3);
}

TEST(GamepadMapping, WiiSticksFollowTheAttachment) {
    using orb::input::gamepad::id::WiiRemoteID;
    // Made without an attachment: NONE, but the setter never ran, so no sticks.
    auto bare = WiiRemoteMapping::make();
    EXPECT_EQ(bare->attachment, OrbGamepadAttachment::NONE);
    EXPECT_EQ(bare->leftStick, nullptr);
    EXPECT_EQ(bare->rightStick, nullptr);
    // Even with no sticks, getRawID uses the NONE table, which gives 22 for DPAD_UP.
    EXPECT_EQ(bare->getRawID(OrbGamepadControlId::DPAD_UP), 22);
    EXPECT_TRUE(bare->supportsMotion);
    EXPECT_FALSE(bare->supportsPointer);

    auto wii = WiiRemoteMapping::make(OrbGamepadAttachment::NONE);
    EXPECT_EQ(wii->leftStick, WiiRemoteID::REMOTE_DPAD);
    EXPECT_EQ(wii->rightStick, nullptr);
    // set_attachment returns the new attachment and swaps in that attachment's sticks.
    EXPECT_EQ(wii->set_attachment(OrbGamepadAttachment::WII_CLASSIC_CONTROLLER),
              OrbGamepadAttachment::WII_CLASSIC_CONTROLLER);
    EXPECT_EQ(wii->leftStick, WiiRemoteID::LEFT_ANALOG_STICK);
    EXPECT_EQ(wii->rightStick, WiiRemoteID::RIGHT_ANALOG_STICK);
    EXPECT_EQ(wii->getRawID(OrbGamepadControlId::RIGHT_STICK_UP), 32);
    // With a nunchuk, the right stick is gone and its direction ids map to -1, while the left
    // stick stays.
    wii->set_attachment(OrbGamepadAttachment::WII_NUNCHUCK);
    EXPECT_EQ(wii->getRawID(OrbGamepadControlId::RIGHT_STICK_UP), -1);
    EXPECT_EQ(wii->rightStick, nullptr);
    EXPECT_EQ(wii->leftStick, WiiRemoteID::LEFT_ANALOG_STICK);

    auto mayflash = MayflashWiiRemoteMapping::make(OrbGamepadAttachment::NONE);
    // The Mayflash support flags are the reverse of the Wii remote's.
    EXPECT_FALSE(mayflash->supportsMotion);
    EXPECT_TRUE(mayflash->supportsPointer);
}

// x | y | up | down | left | right | threshold | mode (D = ONLY_DIGITAL, B = BOTH)
struct Descriptor {
    // These are the expected values for one stick descriptor. The mode is 'D' for ONLY_DIGITAL or
    // 'B' for BOTH.
    const char* name;
    Stick stick;
    int x, y, up, down, left, right;
    char mode;
};

TEST(GamepadStickDescriptors, EveryModelsStaticsHoldTheirIds) {
    using namespace orb::input::gamepad::id;
    const Descriptor table[] = {
        {"XInput L", XInputID::LEFT_ANALOG_STICK, 0, 1, 21, 22, 23, 24, 'B'},
        {"XInput R", XInputID::RIGHT_ANALOG_STICK, 2, 3, 25, 26, 27, 28, 'B'},
        {"PS4 L", PS4ID::LEFT_ANALOG_STICK, 0, 1, 22, 23, 24, 25, 'B'},
        {"PS4 R", PS4ID::RIGHT_ANALOG_STICK, 2, 3, 26, 27, 28, 29, 'B'},
        {"PSVita L", PSVitaID::LEFT_ANALOG_STICK, 0, 1, 21, 22, 23, 24, 'B'},
        {"PSVita R", PSVitaID::RIGHT_ANALOG_STICK, 2, 3, 25, 26, 27, 28, 'B'},
        {"Logitech L", LogitechID::LEFT_ANALOG_STICK, 0, 1, 24, 25, 26, 27, 'B'},
        {"Logitech R", LogitechID::RIGHT_ANALOG_STICK, 2, 3, 28, 29, 30, 31, 'B'},
        {"MFi L", MFiID::LEFT_ANALOG_STICK, 0, 1, 21, 22, 23, 24, 'B'},
        {"MFi R", MFiID::RIGHT_ANALOG_STICK, 2, 3, 25, 26, 27, 28, 'B'},
        {"OUYA L", OUYAID::LEFT_ANALOG_STICK, 0, 1, 23, 24, 25, 26, 'B'},
        {"OUYA R", OUYAID::RIGHT_ANALOG_STICK, 2, 3, 27, 28, 29, 30, 'B'},
        {"SwitchPro L", SwitchProID::LEFT_ANALOG_STICK, 0, 1, 22, 23, 24, 25, 'B'},
        {"SwitchPro R", SwitchProID::RIGHT_ANALOG_STICK, 2, 3, 26, 27, 28, 29, 'B'},
        {"JoyconLeft", SwitchJoyconLeftID::LEFT_ANALOG_STICK, 0, 1, 22, 23, 24, 25, 'B'},
        {"JoyconRight", SwitchJoyconRightID::LEFT_ANALOG_STICK, 0, 1, 22, 23, 24, 25, 'B'},
        {"Wii dpad", WiiRemoteID::REMOTE_DPAD, 0, 1, 22, 23, 24, 25, 'D'},
        {"Wii L", WiiRemoteID::LEFT_ANALOG_STICK, 0, 1, 28, 29, 30, 31, 'B'},
        {"Wii R", WiiRemoteID::RIGHT_ANALOG_STICK, 2, 3, 32, 33, 34, 35, 'B'},
        {"Mayflash dpad", MayflashWiiRemoteID::REMOTE_DPAD, 0, 1, 22, 23, 24, 25, 'D'},
        {"Mayflash L", MayflashWiiRemoteID::LEFT_ANALOG_STICK, 0, 1, 26, 27, 28, 29, 'B'},
    };
    for (const auto& d : table) {
        SCOPED_TRACE(d.name);
        ASSERT_NE(d.stick, nullptr);
        EXPECT_EQ(d.stick->x, d.x);
        EXPECT_EQ(d.stick->y, d.y);
        EXPECT_EQ(d.stick->rawUp, d.up);
        EXPECT_EQ(d.stick->rawDown, d.down);
        EXPECT_EQ(d.stick->rawLeft, d.left);
        EXPECT_EQ(d.stick->rawRight, d.right);
        // Every descriptor listed here uses the default digital threshold of 0.5.
        EXPECT_EQ(d.stick->digitalThreshold, 0.5);
        EXPECT_EQ(d.stick->mode,
                  d.mode == 'D' ? OrbAnalogToDigitalMode::ONLY_DIGITAL : OrbAnalogToDigitalMode::BOTH);
    }
}

TEST(GamepadStickDescriptors, MayflashRightStickHasDirectionIdsOfItsOwn) {
    using orb::input::gamepad::id::MayflashWiiRemoteID;
    const auto r = MayflashWiiRemoteID::RIGHT_ANALOG_STICK;
    EXPECT_EQ(r->x, 2);
    EXPECT_EQ(r->y, 3);
    // Putting the four direction ids in a set checks that they are all distinct.
    const std::set<int> dirs = {r->rawUp, r->rawDown, r->rawLeft, r->rawRight};
    EXPECT_EQ(dirs.size(), 4u);
    // No other raw id of the model, in any attachment's table, is one of them.
    auto mayflash = MayflashWiiRemoteMapping::make();
    // The default and nunchuk tables are checked for ids 0 to 37, and the classic controller table
    // for ids 0 to 33 only.
    for (int id = 0; id <= 37; ++id) {
        for (int raw : {mayflash->getRawDefault(id), mayflash->getRawNunchuk(id)})
            EXPECT_EQ(dirs.count(raw), 0u) << id;
        if (id < 34) {
            EXPECT_EQ(dirs.count(mayflash->getRawClassicController(id)), 0u) << id;
        }
    }
    // Each of the right stick's direction ids lies above 29.
    for (int d : dirs) EXPECT_TRUE(d > 29) << d;
}

TEST(GamepadStickDescriptors, SettingsFillOnlyWhatTheyGive) {
    // The two-argument form gives -1 for each direction id, threshold 0.5 and mode BOTH.
    const OrbGamepadAnalogStick bare(4, 5);
    EXPECT_EQ(bare.x, 4);
    EXPECT_EQ(bare.y, 5);
    EXPECT_EQ(bare.rawUp, -1);
    EXPECT_EQ(bare.rawDown, -1);
    EXPECT_EQ(bare.rawLeft, -1);
    EXPECT_EQ(bare.rawRight, -1);
    EXPECT_EQ(bare.digitalThreshold, 0.5);
    EXPECT_EQ(bare.mode, OrbAnalogToDigitalMode::BOTH);

    // Settings fields left unset keep the -1 and 0.5 defaults; only up and down are taken from
    // them.
    OrbGamepadStickSettings some;
    some.up = 7;
    some.down = 8;
    const OrbGamepadAnalogStick partial(0, 1, some);
    EXPECT_EQ(partial.rawUp, 7);
    EXPECT_EQ(partial.rawDown, 8);
    EXPECT_EQ(partial.rawLeft, -1);
    EXPECT_EQ(partial.rawRight, -1);
    EXPECT_EQ(partial.digitalThreshold, 0.5);
}

}  // namespace
