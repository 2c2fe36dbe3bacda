#pragma once
// Runs a shell command as the tests of the project's tools do: its exit
// status and what it wrote to standard output (add "2>&1" to the command for
// its errors too).
#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace orbtest {

struct CommandResult {
    int status = -1;  // the exit code; -1 when it did not start or did not exit
    std::string output;
};

inline CommandResult runCommand(const std::string& command) {
    CommandResult r;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return r;
    char buffer[4096];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) r.output.append(buffer, n);
    const int status = pclose(pipe);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

}  // namespace orbtest
