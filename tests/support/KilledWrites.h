#pragma once
// Kills a process that writes a file over and over, round after round, at
// chosen moments of its writes, for the tests that a killed write leaves one
// whole version behind. The moments come from watching the file's folder
// (inotify), not from sleeping: in round r the writer is killed as soon as
// 1 + r % 6 changes to the folder have been seen (a temporary file made,
// written, renamed into place, closed, a leftover deleted). The kill is sent
// once the event is read, and the writer runs on meanwhile, so it lands at
// or somewhat after that step. No one kill is sure to land mid-write: the
// rounds aim at every step of a write, and they go on until enough of them
// cut a write and enough found the killed writer's version (below).
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

namespace orbtest {

struct KilledWrites {
    int rounds = 0;
    // Rounds whose kill left the writer's temporary file: a write cut in
    // its middle.
    int cutMidWrite = 0;
    // Rounds after which the file held a version the killed writer wrote.
    int foundNewer = 0;
};

// Runs rounds until `wanted` rounds of each kind above were seen, or
// `maxRounds`. In each, `writeForever(round)` runs in a child process until
// the kill; then `check(round)` reads what is left and gives true when the
// file holds a version that round's writer wrote. The temporary files are
// those named "<file>.<pid>-<n>.tmp" in `dir`.
inline KilledWrites killWritesInRounds(const std::filesystem::path& dir, int maxRounds, int wanted,
                                       const std::function<void(int round)>& writeForever,
                                       const std::function<bool(int round)>& check) {
    KilledWrites seen;
    for (int round = 0; round < maxRounds && (seen.cutMidWrite < wanted || seen.foundNewer < wanted);
         ++round) {
        const int watch = ::inotify_init1(IN_CLOEXEC);
        if (watch < 0 ||
            ::inotify_add_watch(watch, dir.c_str(),
                                IN_CREATE | IN_MODIFY | IN_MOVED_TO | IN_CLOSE_WRITE | IN_DELETE) < 0) {
            ADD_FAILURE() << "cannot watch " << dir;
            if (watch >= 0) ::close(watch);
            return seen;
        }
        const pid_t child = ::fork();
        if (child < 0) {
            ADD_FAILURE() << "fork failed";
            ::close(watch);
            return seen;
        }
        if (child == 0) {
            writeForever(round);
            ::_exit(0);
        }
        const int changes = 1 + round % 6;
        for (int count = 0; count < changes;) {
            pollfd p{watch, POLLIN, 0};
            // Only a bound for a writer that stopped changing anything.
            if (::poll(&p, 1, 20000) <= 0) {
                ADD_FAILURE() << "round " << round << ": the writer changed nothing for 20 s";
                break;
            }
            alignas(inotify_event) char buf[4096];
            const ssize_t n = ::read(watch, buf, sizeof buf);
            for (ssize_t at = 0; at < n; ++count)
                at += static_cast<ssize_t>(sizeof(inotify_event) +
                                           reinterpret_cast<inotify_event*>(buf + at)->len);
        }
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ::close(watch);

        const std::string mark = "." + std::to_string(child) + "-";
        for (const auto& e : std::filesystem::directory_iterator(dir)) {
            const std::string name = e.path().filename().string();
            if (name.find(mark) != std::string::npos && e.path().extension() == ".tmp") {
                ++seen.cutMidWrite;
                break;
            }
        }
        if (check(round)) ++seen.foundNewer;
        ++seen.rounds;
    }
    return seen;
}

}  // namespace orbtest
