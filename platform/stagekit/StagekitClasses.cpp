// The registration list of the display-list layer: every registration step of its units
// (runtime/Registration.h), each named once. A unit that registers classes or
// enumerations by name adds its step here; the registration test
// (tests/runtime/RegistrationTest.cpp) names every class a list misses.
#include "runtime/Registration.h"

#define STAGEKIT_REGISTRATIONS(X)     \
    X(stagekit_display_Bitmap)        \
    X(stagekit_display_BitmapData)    \
    X(stagekit_display_DisplayObject) \
    X(stagekit_display_Shape)         \
    X(stagekit_display_Sprite)        \
    X(stagekit_text_Font)             \
    X(stagekit_text_TextField)        \
    X(stagekit_text_TextFormat)

RUNTIME_REGISTRATION_LIST(stagekit, STAGEKIT_REGISTRATIONS)
