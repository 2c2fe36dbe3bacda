// Every controller model's mapping as one table: for each model the raw id of
// each engine control id (one list per Wii attachment), the sticks whose
// directions stand for the stick-direction ids, the sticks initValues sets
// and the support flags. The mapping classes are thin views over their row.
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

namespace orb::input::gamepad::mappings {

namespace {

using namespace id;
using C = OrbGamepadControlId;
using RawEntry = OrbGamepadMapping::RawEntry;
using Stick = std::shared_ptr<const OrbGamepadAnalogStick>;

// One list of a model: engine id to raw id, and the sticks (null for none)
// whose four raw direction ids answer the stick-direction ids it lacks.
struct RawTable {
    // Views a constexpr array of static storage, so the span stays valid for the program's life.
    // An empty span makes lookup give -1 for every id.
    std::span<const RawEntry> entries;
    // Points to the raw-id class's static shared_ptr instead of holding a copy. The descriptor is
    // therefore read when rawOf runs, not when this table is built during static initialization,
    // whose order across files the language leaves open.
    const Stick* left = nullptr;
    const Stick* right = nullptr;
};

// One controller model's row: three lists chosen by attachment, plus what initValues copies into
// the mapping. Non-Wii models leave the nunchuk and classic lists empty.
struct Model {
    RawTable none;     // without an attachment: every model
    RawTable nunchuk;  // the Wii models with a nunchuk
    RawTable classic;  // and with a classic controller
    // The sticks and flags initValues sets (the Wii models' sticks come with
    // the attachment instead).
    const Stick* left = nullptr;
    // Null means initValues leaves the mapping's stick untouched rather than clearing it.
    const Stick* right = nullptr;
    // Only true turns a flag on; false leaves the value that construct set.
    bool motion = false;
    bool pointer = false;
};

// XInput has no GUIDE row, so the guide gives -1.
constexpr RawEntry kXInput[] = {{C::A, 6},
                                {C::B, 7},
                                {C::X, 8},
                                {C::Y, 9},
                                {C::LEFT_SHOULDER, 15},
                                {C::RIGHT_SHOULDER, 16},
                                {C::BACK, 10},
                                {C::START, 12},
                                {C::LEFT_STICK_CLICK, 13},
                                {C::RIGHT_STICK_CLICK, 14},
                                {C::DPAD_UP, 17},
                                {C::DPAD_DOWN, 18},
                                {C::DPAD_LEFT, 19},
                                {C::DPAD_RIGHT, 20},
                                {C::LEFT_TRIGGER, 4},
                                {C::RIGHT_TRIGGER, 5}};
// PS4 has the XInput rows plus GUIDE on raw 11.
constexpr RawEntry kPS4[] = {{C::A, 6},
                             {C::B, 7},
                             {C::X, 8},
                             {C::Y, 9},
                             {C::LEFT_SHOULDER, 15},
                             {C::RIGHT_SHOULDER, 16},
                             {C::BACK, 10},
                             {C::START, 12},
                             {C::LEFT_STICK_CLICK, 13},
                             {C::RIGHT_STICK_CLICK, 14},
                             {C::GUIDE, 11},
                             {C::DPAD_UP, 17},
                             {C::DPAD_DOWN, 18},
                             {C::DPAD_LEFT, 19},
                             {C::DPAD_RIGHT, 20},
                             {C::LEFT_TRIGGER, 4},
                             {C::RIGHT_TRIGGER, 5}};
// PS Vita has no stick clicks, triggers or guide; those ids give -1.
constexpr RawEntry kPSVita[] = {{C::A, 6},
                                {C::B, 7},
                                {C::X, 8},
                                {C::Y, 9},
                                {C::LEFT_SHOULDER, 15},
                                {C::RIGHT_SHOULDER, 16},
                                {C::BACK, 10},
                                {C::START, 12},
                                {C::DPAD_UP, 17},
                                {C::DPAD_DOWN, 18},
                                {C::DPAD_LEFT, 19},
                                {C::DPAD_RIGHT, 20}};
// Logitech is the only table with raw 0 and a negative guide id. lookup returns -5 as is, since
// only -1 means absent.
constexpr RawEntry kLogitech[] = {{C::A, 1},
                                  {C::B, 2},
                                  {C::X, 0},
                                  {C::Y, 3},
                                  {C::LEFT_SHOULDER, 4},
                                  {C::RIGHT_SHOULDER, 5},
                                  {C::BACK, 8},
                                  {C::START, 9},
                                  {C::LEFT_STICK_CLICK, 10},
                                  {C::RIGHT_STICK_CLICK, 11},
                                  {C::GUIDE, -5},
                                  {C::DPAD_UP, 16},
                                  {C::DPAD_DOWN, 17},
                                  {C::DPAD_LEFT, 18},
                                  {C::DPAD_RIGHT, 19},
                                  {C::LEFT_TRIGGER, 6},
                                  {C::RIGHT_TRIGGER, 7}};
// MFi has the same rows as kPS4.
constexpr RawEntry kMFi[] = {{C::A, 6},
                             {C::B, 7},
                             {C::X, 8},
                             {C::Y, 9},
                             {C::LEFT_SHOULDER, 15},
                             {C::RIGHT_SHOULDER, 16},
                             {C::BACK, 10},
                             {C::START, 12},
                             {C::LEFT_STICK_CLICK, 13},
                             {C::RIGHT_STICK_CLICK, 14},
                             {C::GUIDE, 11},
                             {C::DPAD_UP, 17},
                             {C::DPAD_DOWN, 18},
                             {C::DPAD_LEFT, 19},
                             {C::DPAD_RIGHT, 20},
                             {C::LEFT_TRIGGER, 4},
                             {C::RIGHT_TRIGGER, 5}};
// OUYA has no BACK or START rows, and its guide's raw id lies far past every other.
constexpr RawEntry kOUYA[] = {{C::A, 6},
                              {C::B, 7},
                              {C::X, 8},
                              {C::Y, 9},
                              {C::LEFT_SHOULDER, 15},
                              {C::RIGHT_SHOULDER, 16},
                              {C::LEFT_STICK_CLICK, 13},
                              {C::RIGHT_STICK_CLICK, 14},
                              {C::GUIDE, 16777234},
                              {C::DPAD_UP, 17},
                              {C::DPAD_DOWN, 18},
                              {C::DPAD_LEFT, 19},
                              {C::DPAD_RIGHT, 20},
                              {C::LEFT_TRIGGER, 4},
                              {C::RIGHT_TRIGGER, 5}};
// Switch Pro has the PS4 rows plus EXTRA_BUTTON_1 on raw 21.
constexpr RawEntry kSwitchPro[] = {{C::A, 6},
                                   {C::B, 7},
                                   {C::X, 8},
                                   {C::Y, 9},
                                   {C::LEFT_SHOULDER, 15},
                                   {C::RIGHT_SHOULDER, 16},
                                   {C::BACK, 10},
                                   {C::START, 12},
                                   {C::LEFT_STICK_CLICK, 13},
                                   {C::RIGHT_STICK_CLICK, 14},
                                   {C::GUIDE, 11},
                                   {C::DPAD_UP, 17},
                                   {C::DPAD_DOWN, 18},
                                   {C::DPAD_LEFT, 19},
                                   {C::DPAD_RIGHT, 20},
                                   {C::LEFT_TRIGGER, 4},
                                   {C::RIGHT_TRIGGER, 5},
                                   {C::EXTRA_BUTTON_1, 21}};
// The left Joy-Con has no d-pad, BACK, guide or right stick click. EXTRA_BUTTON_1 takes raw 10,
// which BACK uses in the XInput-style tables.
constexpr RawEntry kSwitchJoyconLeft[] = {{C::A, 6},
                                          {C::B, 7},
                                          {C::X, 8},
                                          {C::Y, 9},
                                          {C::LEFT_SHOULDER, 15},
                                          {C::RIGHT_SHOULDER, 16},
                                          {C::START, 12},
                                          {C::LEFT_STICK_CLICK, 13},
                                          {C::LEFT_TRIGGER, 4},
                                          {C::EXTRA_BUTTON_1, 10}};
// The right Joy-Con has RIGHT_TRIGGER instead of LEFT_TRIGGER, plus a GUIDE row. Its stick click
// is LEFT_STICK_CLICK, matching the stick that serves as its left stick.
constexpr RawEntry kSwitchJoyconRight[] = {{C::A, 6},
                                           {C::B, 7},
                                           {C::X, 8},
                                           {C::Y, 9},
                                           {C::LEFT_SHOULDER, 15},
                                           {C::RIGHT_SHOULDER, 16},
                                           {C::START, 12},
                                           {C::LEFT_STICK_CLICK, 13},
                                           {C::GUIDE, 11},
                                           {C::RIGHT_TRIGGER, 5},
                                           {C::EXTRA_BUTTON_1, 10}};
// Bare Wii remote: the tilt ids sit in the same list as the buttons, on raw 2 and 3. There are no
// shoulder, trigger or stick-direction rows.
constexpr RawEntry kWiiRemote[] = {
    {C::A, 11},          {C::B, 12},         {C::X, 9},        {C::Y, 10},         {C::BACK, 14},
    {C::START, 13},      {C::GUIDE, 15},     {C::DPAD_UP, 22}, {C::DPAD_DOWN, 23}, {C::DPAD_LEFT, 24},
    {C::DPAD_RIGHT, 25}, {C::TILT_PITCH, 2}, {C::TILT_ROLL, 3}};
// With a nunchuk, TILT_PITCH and TILT_ROLL take raw 3 and 2, the reverse of the bare remote, and
// the d-pad moves to 5 to 8.
constexpr RawEntry kWiiRemoteNunchuk[] = {{C::A, 9},
                                          {C::B, 10},
                                          {C::X, 13},
                                          {C::Y, 14},
                                          {C::LEFT_SHOULDER, 11},
                                          {C::BACK, 16},
                                          {C::START, 15},
                                          {C::GUIDE, 17},
                                          {C::DPAD_UP, 5},
                                          {C::DPAD_DOWN, 6},
                                          {C::DPAD_LEFT, 7},
                                          {C::DPAD_RIGHT, 8},
                                          {C::LEFT_TRIGGER, 12},
                                          {C::TILT_PITCH, 3},
                                          {C::TILT_ROLL, 2}};
// With a classic controller, A and B take 10 and 9 and both extra buttons exist. No tilt rows
// remain, so the motion ids give -1.
constexpr RawEntry kWiiRemoteClassic[] = {{C::A, 10},
                                          {C::B, 9},
                                          {C::X, 11},
                                          {C::Y, 12},
                                          {C::LEFT_SHOULDER, 15},
                                          {C::RIGHT_SHOULDER, 16},
                                          {C::BACK, 18},
                                          {C::START, 17},
                                          {C::GUIDE, 19},
                                          {C::DPAD_UP, 5},
                                          {C::DPAD_DOWN, 6},
                                          {C::DPAD_LEFT, 7},
                                          {C::DPAD_RIGHT, 8},
                                          {C::LEFT_TRIGGER, 13},
                                          {C::RIGHT_TRIGGER, 14},
                                          {C::EXTRA_BUTTON_1, 20},
                                          {C::EXTRA_BUTTON_2, 21}};
// Mayflash bare remote: the same rows as the getRawDefault table of MayflashWiiRemoteMapping, with
// no tilt or pointer rows.
constexpr RawEntry kMayflashWiiRemote[] = {{C::A, 10},         {C::B, 11},         {C::X, 8},
                                           {C::Y, 9},          {C::BACK, 12},      {C::START, 13},
                                           {C::GUIDE, 19},     {C::DPAD_UP, 22},   {C::DPAD_DOWN, 23},
                                           {C::DPAD_LEFT, 24}, {C::DPAD_RIGHT, 25}};
// Mayflash with a nunchuk: the only list holding POINTER_X and POINTER_Y, on raw 2 and 3.
constexpr RawEntry kMayflashWiiRemoteNunchuk[] = {{C::A, 10},
                                                  {C::B, 11},
                                                  {C::X, 8},
                                                  {C::Y, 9},
                                                  {C::LEFT_SHOULDER, 15},
                                                  {C::BACK, 12},
                                                  {C::START, 13},
                                                  {C::GUIDE, 19},
                                                  {C::DPAD_UP, 4},
                                                  {C::DPAD_DOWN, 5},
                                                  {C::DPAD_LEFT, 6},
                                                  {C::DPAD_RIGHT, 7},
                                                  {C::LEFT_TRIGGER, 14},
                                                  {C::POINTER_X, 2},
                                                  {C::POINTER_Y, 3}};
// Mayflash with a classic controller: there are no pointer rows, so the pointer ids give -1 here
// even though the model's pointer flag is on.
constexpr RawEntry kMayflashWiiRemoteClassic[] = {{C::A, 10},
                                                  {C::B, 11},
                                                  {C::X, 8},
                                                  {C::Y, 9},
                                                  {C::LEFT_SHOULDER, 14},
                                                  {C::RIGHT_SHOULDER, 15},
                                                  {C::BACK, 16},
                                                  {C::START, 17},
                                                  {C::GUIDE, 19},
                                                  {C::DPAD_UP, 4},
                                                  {C::DPAD_DOWN, 5},
                                                  {C::DPAD_LEFT, 6},
                                                  {C::DPAD_RIGHT, 7},
                                                  {C::LEFT_TRIGGER, 12},
                                                  {C::RIGHT_TRIGGER, 13}};

// The fields in order are none, nunchuk, classic, left, right, motion and pointer. Non-Wii models
// point both their none list and initValues at the same two descriptors, so stick-direction raw
// ids and analog reads come from the same sticks.
const Model kXInputModel{{kXInput, &XInputID::LEFT_ANALOG_STICK, &XInputID::RIGHT_ANALOG_STICK},
                         {},
                         {},
                         &XInputID::LEFT_ANALOG_STICK,
                         &XInputID::RIGHT_ANALOG_STICK,
                         false,
                         false};
// PS4 turns on both motion and pointer, yet kPS4 has no tilt or pointer rows, so those ids map to
// -1.
const Model kPS4Model{{kPS4, &PS4ID::LEFT_ANALOG_STICK, &PS4ID::RIGHT_ANALOG_STICK},
                      {},
                      {},
                      &PS4ID::LEFT_ANALOG_STICK,
                      &PS4ID::RIGHT_ANALOG_STICK,
                      true,
                      true};
// PS Vita keeps both flags false; its axis reversal is handled by PSVitaMapping::isAxisFlipped
// below.
const Model kPSVitaModel{{kPSVita, &PSVitaID::LEFT_ANALOG_STICK, &PSVitaID::RIGHT_ANALOG_STICK},
                         {},
                         {},
                         &PSVitaID::LEFT_ANALOG_STICK,
                         &PSVitaID::RIGHT_ANALOG_STICK,
                         false,
                         false};
// Logitech keeps both flags off. Its GUIDE row's -5 reaches the caller, since rawOf only falls
// back on -1.
const Model kLogitechModel{{kLogitech, &LogitechID::LEFT_ANALOG_STICK, &LogitechID::RIGHT_ANALOG_STICK},
                           {},
                           {},
                           &LogitechID::LEFT_ANALOG_STICK,
                           &LogitechID::RIGHT_ANALOG_STICK,
                           false,
                           false};
// MFi shares PS4's rows but, unlike PS4, keeps motion and pointer off.
const Model kMFiModel{{kMFi, &MFiID::LEFT_ANALOG_STICK, &MFiID::RIGHT_ANALOG_STICK},
                      {},
                      {},
                      &MFiID::LEFT_ANALOG_STICK,
                      &MFiID::RIGHT_ANALOG_STICK,
                      false,
                      false};
// OUYA keeps both flags off. BACK and START find neither a row nor a stick, so they give -1.
const Model kOUYAModel{{kOUYA, &OUYAID::LEFT_ANALOG_STICK, &OUYAID::RIGHT_ANALOG_STICK},
                       {},
                       {},
                       &OUYAID::LEFT_ANALOG_STICK,
                       &OUYAID::RIGHT_ANALOG_STICK,
                       false,
                       false};
// Switch Pro turns on motion; pointer stays false.
const Model kSwitchProModel{{kSwitchPro, &SwitchProID::LEFT_ANALOG_STICK, &SwitchProID::RIGHT_ANALOG_STICK},
                            {},
                            {},
                            &SwitchProID::LEFT_ANALOG_STICK,
                            &SwitchProID::RIGHT_ANALOG_STICK,
                            true,
                            false};
// The left Joy-Con has one stick, so right direction ids give -1. getAnalogStick returns null for
// the right stick, which makes its analog state checks false.
const Model kSwitchJoyconLeftModel{{kSwitchJoyconLeft, &SwitchJoyconLeftID::LEFT_ANALOG_STICK, nullptr},
                                   {},
                                   {},
                                   &SwitchJoyconLeftID::LEFT_ANALOG_STICK,
                                   nullptr,
                                   true,
                                   false};
// The right Joy-Con's single stick, SwitchJoyconRightID::LEFT_ANALOG_STICK, is used as the left
// stick; there is no right stick.
const Model kSwitchJoyconRightModel{{kSwitchJoyconRight, &SwitchJoyconRightID::LEFT_ANALOG_STICK, nullptr},
                                    {},
                                    {},
                                    &SwitchJoyconRightID::LEFT_ANALOG_STICK,
                                    nullptr,
                                    true,
                                    false};
// The bare remote's list has no sticks, so stick-direction ids give -1 until an attachment is set.
// Left and right are null because set_attachment supplies the sticks, and initFrom then leaves
// them alone. Motion is on.
const Model kWiiRemoteModel{
    {kWiiRemote, nullptr, nullptr},
    {kWiiRemoteNunchuk, &WiiRemoteID::LEFT_ANALOG_STICK, nullptr},
    {kWiiRemoteClassic, &WiiRemoteID::LEFT_ANALOG_STICK, &WiiRemoteID::RIGHT_ANALOG_STICK},
    nullptr,
    nullptr,
    true,
    false};
// Same shape as the Wii remote row, but with pointer on and motion off.
const Model kMayflashWiiRemoteModel{
    {kMayflashWiiRemote, nullptr, nullptr},
    {kMayflashWiiRemoteNunchuk, &MayflashWiiRemoteID::LEFT_ANALOG_STICK, nullptr},
    {kMayflashWiiRemoteClassic, &MayflashWiiRemoteID::LEFT_ANALOG_STICK,
     &MayflashWiiRemoteID::RIGHT_ANALOG_STICK},
    nullptr,
    nullptr,
    false,
    true};

// The raw id of an engine id in one list, the sticks read at the time of the
// call; -1 when neither has it.
int rawOf(const RawTable& table, int ID) {
    // Example with PS4 and LEFT_STICK_LEFT: kPS4 lacks the id, so lookup gives -1 and
    // stickDirection returns the rawLeft of PS4ID's left stick.
    const int raw = OrbGamepadMapping::lookup(table.entries, ID);
    if (raw != -1) return raw;
    // The table's pointers are dereferenced here, at each call. A null pointer becomes a null
    // stick, which stickDirection turns into -1.
    return OrbGamepadMapping::stickDirection(ID, table.left ? *table.left : nullptr,
                                             table.right ? *table.right : nullptr);
}

// Chooses the list by attachment on each query; NONE and any value not listed use the bare list.
int rawFor(const Model& model, OrbGamepadAttachment attachment, int ID) {
    switch (attachment) {
        case OrbGamepadAttachment::WII_NUNCHUCK:
            return rawOf(model.nunchuk, ID);
        case OrbGamepadAttachment::WII_CLASSIC_CONTROLLER:
            return rawOf(model.classic, ID);
        case OrbGamepadAttachment::NONE:
            break;
    }
    return rawOf(model.none, ID);
}

void initFrom(OrbGamepadMapping& mapping, const Model& model) {
    // This only sets values and never clears them. construct runs set_attachment before
    // initValues, so a Wii model keeps its attachment sticks because its row's left and right are
    // null.
    if (model.left) mapping.leftStick = *model.left;
    if (model.right) mapping.rightStick = *model.right;
    if (model.motion) mapping.supportsMotion = true;
    if (model.pointer) mapping.supportsPointer = true;
}

}  // namespace

// Non-Wii models read only their none list. An attachment passed to construct is recorded by the
// base but changes no answer.
void XInputMapping::initValues() { initFrom(*this, kXInputModel); }
int XInputMapping::getRawID(int ID) { return rawOf(kXInputModel.none, ID); }

void PS4Mapping::initValues() { initFrom(*this, kPS4Model); }
int PS4Mapping::getRawID(int ID) { return rawOf(kPS4Model.none, ID); }

void PSVitaMapping::initValues() { initFrom(*this, kPSVitaModel); }
int PSVitaMapping::getRawID(int ID) { return rawOf(kPSVitaModel.none, ID); }

void LogitechMapping::initValues() { initFrom(*this, kLogitechModel); }
int LogitechMapping::getRawID(int ID) { return rawOf(kLogitechModel.none, ID); }

void MFiMapping::initValues() { initFrom(*this, kMFiModel); }
int MFiMapping::getRawID(int ID) { return rawOf(kMFiModel.none, ID); }

void OUYAMapping::initValues() { initFrom(*this, kOUYAModel); }
int OUYAMapping::getRawID(int ID) { return rawOf(kOUYAModel.none, ID); }

void SwitchProMapping::initValues() { initFrom(*this, kSwitchProModel); }
int SwitchProMapping::getRawID(int ID) { return rawOf(kSwitchProModel.none, ID); }

void SwitchJoyconLeftMapping::initValues() { initFrom(*this, kSwitchJoyconLeftModel); }
int SwitchJoyconLeftMapping::getRawID(int ID) { return rawOf(kSwitchJoyconLeftModel.none, ID); }

void SwitchJoyconRightMapping::initValues() { initFrom(*this, kSwitchJoyconRightModel); }
int SwitchJoyconRightMapping::getRawID(int ID) { return rawOf(kSwitchJoyconRightModel.none, ID); }

// Raw 1 and 3: the y axes of both sticks, read at the time of the call.
bool PSVitaMapping::isAxisFlipped(int axisID) {
    // The x axes and every other raw axis are left unnegated.
    return axisID == PSVitaID::LEFT_ANALOG_STICK->y || axisID == PSVitaID::RIGHT_ANALOG_STICK->y;
}

void WiiRemoteMapping::initValues() { initFrom(*this, kWiiRemoteModel); }
// The attachment is read at each call, so a later set_attachment changes the answers at once.
int WiiRemoteMapping::getRawID(int ID) { return rawFor(kWiiRemoteModel, attachment, ID); }
// Each of these reads its own list, whatever the current attachment.
int WiiRemoteMapping::getRawDefault(int ID) { return rawOf(kWiiRemoteModel.none, ID); }
int WiiRemoteMapping::getRawNunchuk(int ID) { return rawOf(kWiiRemoteModel.nunchuk, ID); }
int WiiRemoteMapping::getRawClassicController(int ID) { return rawOf(kWiiRemoteModel.classic, ID); }
// Sets the sticks first, then the stored value; the base returns the value it stored.
OrbGamepadAttachment WiiRemoteMapping::set_attachment(OrbGamepadAttachment value) {
    setWiiSticks(value, WiiRemoteID::REMOTE_DPAD, WiiRemoteID::LEFT_ANALOG_STICK,
                 WiiRemoteID::RIGHT_ANALOG_STICK);
    return OrbGamepadMapping::set_attachment(value);
}

void MayflashWiiRemoteMapping::initValues() { initFrom(*this, kMayflashWiiRemoteModel); }
// Same per-query choice as the Wii remote, over the Mayflash rows.
int MayflashWiiRemoteMapping::getRawID(int ID) { return rawFor(kMayflashWiiRemoteModel, attachment, ID); }
// These three ignore the attachment, so a caller can ask any list regardless of the current one.
int MayflashWiiRemoteMapping::getRawDefault(int ID) { return rawOf(kMayflashWiiRemoteModel.none, ID); }
int MayflashWiiRemoteMapping::getRawNunchuk(int ID) { return rawOf(kMayflashWiiRemoteModel.nunchuk, ID); }
int MayflashWiiRemoteMapping::getRawClassicController(int ID) {
    return rawOf(kMayflashWiiRemoteModel.classic, ID);
}
// Same order as WiiRemoteMapping::set_attachment, with the Mayflash descriptors.
OrbGamepadAttachment MayflashWiiRemoteMapping::set_attachment(OrbGamepadAttachment value) {
    setWiiSticks(value, MayflashWiiRemoteID::REMOTE_DPAD, MayflashWiiRemoteID::LEFT_ANALOG_STICK,
                 MayflashWiiRemoteID::RIGHT_ANALOG_STICK);
    return OrbGamepadMapping::set_attachment(value);
}

// Negates raw axis 4 only, for every attachment.
bool WiiRemoteMapping::isAxisFlipped(int axisID) { return axisID == 4; }

}  // namespace orb::input::gamepad::mappings
