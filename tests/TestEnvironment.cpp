// Linked into every test program: sets the environment the tests run in
// before anything starts SDL or OpenAL. A variable already set (by the
// person running the tests) is left as it is, except the per-user data
// folder.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include <unistd.h>

namespace {

struct TestEnvironment {
    const pid_t owner = ::getpid();
    const std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("orb-test-data-" + std::to_string(owner));

    TestEnvironment() {
        setenv("ALSOFT_DRIVERS", "null", 0);
        setenv("ORB_SOURCE_DIR", ORB_SOURCE_DIR, 0);
        // Per-user data (save files, the storage folder) never goes to the
        // real user's folders during tests, nor to a folder that another test
        // process, running at the same time, reads and writes.
        setenv("XDG_DATA_HOME", data.c_str(), 1);
#ifdef ORB_TEST_HEADLESS
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
#endif
    }
    // A forked child that exits normally runs this too: only the process that
    // made the folder removes it.
    ~TestEnvironment() {
        if (::getpid() != owner) return;
        std::error_code ignored;
        std::filesystem::remove_all(data, ignored);
    }
};

const TestEnvironment environment;

}  // namespace
