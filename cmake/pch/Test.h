// Precompiled for the test programs of the platform layers
// (cmake/OrbPch.cmake): the library header and GoogleTest. GoogleMock is
// left to the few files that include it: in every test file it would cost
// more than those files save.
#pragma once

#include "Library.h"

#include <gtest/gtest.h>
