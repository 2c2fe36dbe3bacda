/*
 * Gives the base engine object its life-cycle setters, its camera lookup and its ID numbering, and
 * registers its fields with the runtime type system as orb.OrbBasic.
 */
#include "orb/OrbBasic.h"

#include "runtime/Construct.h"
#include "runtime/Registration.h"
#include "runtime/Type.h"

namespace orb {

int OrbBasic::idEnumerator = 0;
OrbCameraListRef OrbBasic::_defaultCameras;

// Every construct() takes the next number from one static counter, so the first three objects
// built get 0, 1 and 2.
void OrbBasic::construct() { ID = idEnumerator++; }

void OrbBasic::destroy() {
    set_exists(false);
    // With its own list dropped, get_cameras() falls back to the shared default.
    _cameras = nullptr;
}

void OrbBasic::kill() {
    set_alive(false);
    set_exists(false);
}

void OrbBasic::revive() {
    set_alive(true);
    set_exists(true);
}

void OrbBasic::update(double) {}
void OrbBasic::draw() {}

// Each setter stores the value and returns it.
bool OrbBasic::set_visible(bool value) { return visible = value; }
bool OrbBasic::set_active(bool value) { return active = value; }
bool OrbBasic::set_exists(bool value) { return exists = value; }
bool OrbBasic::set_alive(bool value) { return alive = value; }

// An object with a list of its own ignores the default entirely, even when that list is empty.
OrbCameraListRef OrbBasic::get_cameras() const { return _cameras ? _cameras : _defaultCameras; }

OrbCameraListRef OrbBasic::set_cameras(OrbCameraListRef value) { return _cameras = std::move(value); }

RUNTIME_REGISTRATION(orb_OrbBasic) {
    runtime::Type::define<OrbBasic>("orb.OrbBasic")
        .field("ID", &OrbBasic::ID)
        .property("active", &OrbBasic::active, &OrbBasic::set_active)
        .property("visible", &OrbBasic::visible, &OrbBasic::set_visible)
        .property("alive", &OrbBasic::alive, &OrbBasic::set_alive)
        .property("exists", &OrbBasic::exists, &OrbBasic::set_exists)
        .field("orbType", &OrbBasic::orbType);
    // The field "cameras" joins in the camera's registration, which follows
    // this one: reading a list of cameras by name needs the camera class.
}

}  // namespace orb
