// Linked into every test program: sets the environment the tests run in
// before anything starts SDL or OpenAL. A variable already set (by the
// person running the tests) is left as it is.
#include <cstdlib>

namespace {

struct TestEnvironment {
    TestEnvironment() {
        setenv("ALSOFT_DRIVERS", "null", 0);
        setenv("ORB_SOURCE_DIR", ORB_SOURCE_DIR, 0);
#ifdef ORB_TEST_HEADLESS
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
#endif
    }
};

const TestEnvironment environment;

}  // namespace
