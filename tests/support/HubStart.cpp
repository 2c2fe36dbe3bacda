// Linked into every test program that uses the engine (cmake/OrbTest.cmake):
// starts the engine's hub before the first test, as a program does at its
// start, so that a test may use the services (OrbG::bitmap, signals, random,
// ...) and make engine objects without making a game first. Nothing of the
// engine runs at load: the environment is only registered here, and
// GoogleTest sets it up after main has begun.
#include <gtest/gtest.h>

#include "orb/OrbG.h"

namespace {

class HubStart : public testing::Environment {
public:
    void SetUp() override { orb::OrbG::staticInit(); }
};

testing::Environment* const hubStart = testing::AddGlobalTestEnvironment(new HubStart);

}  // namespace
