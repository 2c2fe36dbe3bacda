// The registration list of the application layer: every registration step of its units
// (runtime/Registration.h), each named once. A unit that registers classes or
// enumerations by name adds its step here; the registration test
// (tests/runtime/RegistrationTest.cpp) names every class a list misses.
#include "runtime/Registration.h"

#define HOSTKIT_REGISTRATIONS(X)  \
    X(hostkit_graphics_Image)     \
    X(hostkit_text_Font)          \
    X(hostkit_utils_AssetLibrary) \
    X(hostkit_utils_Bytes)

RUNTIME_REGISTRATION_LIST(hostkit, HOSTKIT_REGISTRATIONS)
