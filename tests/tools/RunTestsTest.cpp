// tools/run-tests.sh on small ctest folders written by the test: a test that
// passed and then failed only because LeakSanitizer's own check crashed runs
// once more and that run decides; any other failure is never run again, not
// even beside such a crash.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/Command.h"
#include "tests/support/ScratchDir.h"
#include "tests/support/SourcePaths.h"

namespace run_tests {

namespace fs = std::filesystem;

// GoogleTest's last line for a program whose one test passed.
const std::string kPassed = "echo '[  PASSED  ] 1 test.'; ";
// What a test program prints when the leak checker's thread crashes.
const std::string kCrashLines =
    "echo 'Tracer caught signal 11: addr=0x13c0 pc=0x7f5e132e80f0 sp=0x7f5e021ffd10'; "
    "echo '==2858==LeakSanitizer has encountered a fatal error.'; ";
// A test that passed, then the checker crashed and the program exited with
// an error code, as LeakSanitizer's fatal error ends it.
const std::string kCheckerCrash = kPassed + kCrashLines + "exit 1";

struct FakeTest {
    std::string name;
    std::string script;           // run by /bin/sh in the folder; "tries" counts its runs there
    std::string properties = {};  // more ctest properties ("TIMEOUT 0.5"), or none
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
             << "\" " << t.properties << ")\n";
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
    const std::string crashOnce = "[ $(wc -l < crash.tries) -gt 1 ] && exit 0; " + kCheckerCrash;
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
           kPassed + "echo '==9==ERROR: LeakSanitizer: detected memory leaks'; " + kCrashLines + "exit 1"}},
         8,
         {{"crash", 1}}},
        {"a plain failure", {{"plain", "exit 1"}}, 8, {{"plain", 1}}},
        // Each of these prints the checker's crash, yet the test did not pass.
        {"a crash without GoogleTest's pass", {{"unpassed", kCrashLines + "exit 1"}}, 8, {{"unpassed", 1}}},
        {"a failed check after the pass (a static's destructor)",
         {{"check", kPassed + "echo 'x.cpp:12: Failure'; " + kCrashLines + "exit 1"}},
         8,
         {{"check", 1}}},
        {"a time-out", {{"hang", kPassed + kCrashLines + "exec sleep 10", "TIMEOUT 0.5"}}, 8, {{"hang", 1}}},
        {"a segmentation fault", {{"segv", kPassed + kCrashLines + "kill -SEGV $$"}}, 8, {{"segv", 1}}},
        {"an uncaught exception",
         {{"thrown", kPassed + "echo 'terminate called after throwing an instance of std::runtime_error'; " +
                         kCrashLines + "kill -ABRT $$"}},
         8,
         {{"thrown", 1}}},
        {"an uncaught exception, then an error exit code",
         {{"thrown", kPassed + "echo 'terminate called after throwing an instance of std::runtime_error'; " +
                         kCrashLines + "exit 1"}},
         8,
         {{"thrown", 1}}},
        {"a crash beside a test that could not run",
         {{"crash", crashOnce}, {"unrun", "exit 0", "REQUIRED_FILES /nonexistent/required-file"}},
         8,
         {{"crash", 1}, {"unrun", 0}}},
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
