// Precompiled for the test programs of the platform layers
// (cmake/OrbPch.cmake): the library header and GoogleTest with GoogleMock.
#pragma once

#include "Library.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
