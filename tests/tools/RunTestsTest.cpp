// tools/run-tests.sh on small ctest folders written by the test: a test that
// failed only because LeakSanitizer's own check crashed runs once more and
// that run decides; a real failure is never run again, not even beside such a
// crash.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/Command.h"
#include "tests/support/ScratchDir.h"
#include "tests/support/SourcePaths.h"

namespace run_tests {

namespace fs = std::filesystem;

// What a test program prints when the leak checker's thread crashes after
// the test passed.
constexpr const char* kCheckerCrash =
    "echo 'Tracer caught signal 11: addr=0x13c0 pc=0x7f5e132e80f0 sp=0x7f5e021ffd10'; "
    "echo '==2858==LeakSanitizer has encountered a fatal error.'; exit 1";

struct FakeTest {
    std::string name;
    std::string script;  // run by /bin/sh in the folder; "tries" counts its runs there
};

// A ctest folder holding `tests`; each script first appends a line to
// <name>.tries.
fs::path ctestFolder(const std::vector<FakeTest>& tests) {
    const fs::path dir = orbtest::scratchDir("run-tests");
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream file(dir / "CTestTestfile.cmake");
    for (const FakeTest& t : tests) {
        file << "add_test(" << t.name << " /bin/sh -c \"echo >> " << t.name << ".tries; " << t.script
             << "\")\n"
             << "set_tests_properties(" << t.name << " PROPERTIES WORKING_DIRECTORY \"" << dir.string()
             << "\")\n";
    }
    return dir;
}

int tries(const fs::path& dir, const std::string& name) {
    std::ifstream in(dir / (name + ".tries"));
    int lines = 0;
    for (std::string line; std::getline(in, line);) ++lines;
    return lines;
}

orbtest::CommandResult runTests(const fs::path& dir) {
    // A display is named so that no Xvfb is started for these tests.
    return orbtest::runCommand("env DISPLAY=none " + orbtest::toolPath("run-tests.sh") + " '" + dir.string() +
                               "' 2 2>&1");
}

TEST(RunTests, OnlyACrashOfTheLeakCheckerIsRunOnceMore) {
    // Fails the first time it runs, as a crashed check does, and passes after.
    const std::string crashOnce = std::string("[ $(wc -l < crash.tries) -gt 1 ] && exit 0; ") + kCheckerCrash;
    struct Case {
        const char* what;
        std::vector<FakeTest> tests;
        int status;
        std::vector<std::pair<std::string, int>> tries;
    };
    const std::vector<Case> cases = {
        {"a crash of the checker alone, then a pass",
         {{"crash", crashOnce}, {"steady", "exit 0"}},
         0,
         {{"crash", 2}, {"steady", 1}}},
        {"a crash of the checker every time", {{"crash", kCheckerCrash}}, 8, {{"crash", 2}}},
        {"a crash beside a failed assertion",
         {{"crash", crashOnce}, {"assertion", "echo '[  FAILED  ] Suite.Case'; exit 1"}},
         8,
         {{"crash", 1}, {"assertion", 1}}},
        {"a crash after a leak report",
         {{"crash",
           std::string("echo '==9==ERROR: LeakSanitizer: detected memory leaks'; ") + kCheckerCrash}},
         8,
         {{"crash", 1}}},
        {"a plain failure", {{"plain", "exit 1"}}, 8, {{"plain", 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path dir = ctestFolder(c.tests);
        const orbtest::CommandResult r = runTests(dir);
        EXPECT_EQ(r.status, c.status) << r.output;
        for (const auto& [name, expected] : c.tries) EXPECT_EQ(tries(dir, name), expected) << name;
        fs::remove_all(dir);
    }
}

}  // namespace run_tests
