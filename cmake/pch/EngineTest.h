// Precompiled for the test programs that link the engine (cmake/OrbPch.cmake):
// the engine's header and GoogleTest (GoogleMock as in Test.h).
#pragma once

#include "Engine.h"

#include <gtest/gtest.h>
