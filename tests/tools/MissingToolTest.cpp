// tools/check-format.sh and tools/check-clang.sh on a machine without
// clang-format and clang++: each is skipped on a developer's machine, and
// fails with a clear message under CI=true, where a skip would pass a check
// that never ran. The scripts run with a PATH that holds only the few
// programs they need before they look for their tool.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include "tests/support/Command.h"
#include "tests/support/ScratchDir.h"
#include "tests/support/SourcePaths.h"

namespace missing_tool {

namespace fs = std::filesystem;

// The program `name` as the test's own PATH finds it; empty when none does.
fs::path onPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::istringstream dirs(path ? path : "");
    std::string dir;
    while (std::getline(dirs, dir, ':')) {
        const fs::path candidate = fs::path(dir) / name;
        if (!dir.empty() && ::access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return {};
}

// Runs `command` (a script of tools/ and its arguments) with only `bin` on
// PATH and the given CI value (nullptr: CI unset).
orbtest::CommandResult runWithout(const fs::path& bin, const std::string& command, const char* ci) {
    std::string line = "env -i PATH='" + bin.string() + "'";
    if (ci) line += std::string(" CI=") + ci;
    line += " " + orbtest::toolPath(command) + " 2>&1";
    return orbtest::runCommand(line);
}

TEST(MissingTool, SkippedOutsideCiAndAFailureUnderCi) {
    // What the scripts run before they look for their tool: their shells
    // and dirname.
    const fs::path bin = orbtest::scratchDir("missing-tool");
    fs::remove_all(bin);
    fs::create_directories(bin);
    for (const char* program : {"bash", "sh", "dirname"}) {
        const fs::path real = onPath(program);
        ASSERT_FALSE(real.empty()) << program << " is not on PATH";
        fs::create_symlink(real, bin / program);
    }

    struct Case {
        const char* command;
        const char* ci;
        int status;
        const char* says;
    };
    const Case cases[] = {
        {"check-format.sh", nullptr, 0, "check-format: clang-format not found; skipping the format check"},
        {"check-format.sh", "false", 0, "check-format: clang-format not found; skipping the format check"},
        {"check-format.sh", "true", 1,
         "check-format: clang-format not found, and under CI=true the format check cannot be skipped"},
        {"check-format.sh --fix", "true", 1, "under CI=true the format check cannot be skipped"},
        {"check-clang.sh --headers", nullptr, 0, "check-clang: clang++ not found; skipping the clang check"},
        {"check-clang.sh --headers", "true", 1,
         "check-clang: clang++ not found, and under CI=true the clang check cannot be skipped"},
        {"check-clang.sh build 2", "true", 1, "under CI=true the clang check cannot be skipped"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.command) + ", CI=" + (c.ci ? c.ci : "(unset)"));
        const orbtest::CommandResult r = runWithout(bin, c.command, c.ci);
        EXPECT_EQ(r.status, c.status) << r.output;
        EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
    }
    fs::remove_all(bin);
}

}  // namespace missing_tool
