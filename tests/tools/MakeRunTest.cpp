// `make run` builds the game alone, then starts it: a first run does not
// wait for the test programs, which `make build` and `make test` build.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/SourcePaths.h"

namespace make_run {

// The commands `make -n <target>` would run, one per line, in a make of its
// own (not a part of the one that may be running the tests).
std::vector<std::string> plannedCommands(const std::string& target) {
    const std::string command = "env -u MAKEFLAGS -u MFLAGS -u MAKELEVEL make -n -s -C '" +
                                orbtest::sourceDir() + "' " + target +
                                " BUILD=/nonexistent/b JOBS=2 2>/dev/null";
    std::vector<std::string> lines;
    FILE* out = ::popen(command.c_str(), "r");
    if (!out) return lines;
    std::string text;
    char buf[4096];
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, out)) > 0;) text.append(buf, n);
    const int status = ::pclose(out);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The targets of the one build command among `lines`; "" when there is not
// exactly one.
std::string builtTargets(const std::vector<std::string>& lines) {
    std::string found;
    int builds = 0;
    for (const std::string& line : lines) {
        if (line.find("cmake --build") == std::string::npos) continue;
        ++builds;
        const std::size_t at = line.find("--target ");
        found = at == std::string::npos ? "(everything)" : line.substr(at + 9);
    }
    return builds == 1 ? found : "";
}

TEST(MakeRun, BuildsTheGameAloneThenStartsIt) {
    const std::vector<std::string> run = plannedCommands("run");
    ASSERT_FALSE(run.empty()) << "make -n run failed";
    EXPECT_EQ(builtTargets(run), "velora");
    EXPECT_EQ(run.back().rfind("/nonexistent/b/game/velora", 0), 0u) << run.back();

    const std::vector<std::string> build = plannedCommands("build");
    ASSERT_FALSE(build.empty()) << "make -n build failed";
    EXPECT_EQ(builtTargets(build), "velora orb_tests");
}

}  // namespace make_run
