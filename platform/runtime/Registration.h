#pragma once
// Registration by name that survives every way of linking a layer.
//
// A unit that registers classes or enumerations by name does so in one
// registration step, named after its file, outside any unnamed namespace:
//
//   RUNTIME_REGISTRATION(orb_things_OrbThing) {
//       runtime::Type::define<OrbThing>("orb.things.OrbThing")
//           .property("speed", &OrbThing::speed, &OrbThing::set_speed);
//   }
//
// and its layer names the step once in the layer's registration list
// (platform/hostkit/HostkitClasses.cpp, platform/stagekit/StagekitClasses.cpp,
// orb/OrbClasses.cpp, game/GameClasses.cpp):
//
//   #define ORB_REGISTRATIONS(X) X(orb_OrbBasic) X(orb_things_OrbThing) ...
//   RUNTIME_REGISTRATION_LIST(orb, ORB_REGISTRATIONS)
//
// The list keeps every step in the program: the layer's CMake target tells
// the linker to keep the list's unit (cmake/OrbLayer.cmake), the list names
// every step and each step names its classes. A program therefore finds every
// class of every layer it links, however it links it, even a class it never
// names. The steps run once, in list order, when the program first asks the
// registry for anything (runtime::Type, runtime::EnumType), which is after
// every static initialiser has run: a step may use any static of its unit.

namespace runtime::registration {

// Queues a layer's list of steps; called by RUNTIME_REGISTRATION_LIST at
// start-up.
bool add(void (*steps)());
// Runs the queued lists that have not run yet. Every registry query calls it;
// a query made by a step while its list runs returns what is registered so far.
void runPending();

}  // namespace runtime::registration

#define RUNTIME_REGISTRATION(id) extern "C" void runtime_registration_##id()

#define RUNTIME_REGISTRATION_DECLARE_(id) RUNTIME_REGISTRATION(id);
#define RUNTIME_REGISTRATION_CALL_(id) runtime_registration_##id();

// The registration list of a layer: declares the steps LIST names and queues
// them under the symbol runtime_registrations_<layer>, which the layer's
// target keeps in every program that links it.
#define RUNTIME_REGISTRATION_LIST(layer, LIST)       \
    LIST(RUNTIME_REGISTRATION_DECLARE_)              \
    extern "C" {                                     \
    extern const bool runtime_registrations_##layer; \
    }                                                \
    const bool runtime_registrations_##layer =       \
        ::runtime::registration::add([] { LIST(RUNTIME_REGISTRATION_CALL_) });
