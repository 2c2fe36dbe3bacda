// Precompiled for the test programs that link the engine (cmake/OrbPch.cmake):
// the engine's header and GoogleTest with GoogleMock.
#pragma once

#include "Engine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
