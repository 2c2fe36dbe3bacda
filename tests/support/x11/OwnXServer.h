#pragma once
// An X server of a test's own, for tests that end the server under a
// program: Xvfb with Mesa's software GL (GLX) on a display number that it
// picks itself from the free ones (-displayfd), so it is never the display
// the tests run on nor another test's. It is killed when the object goes.
//
//   orbtest::OwnXServer server;
//   if (server.display().empty()) ORB_UNAVAILABLE() << "no Xvfb";
//   ... a program with DISPLAY=server.display() ...
//   server.kill();
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <string>

namespace orbtest {

class OwnXServer {
public:
    // Starts the server and waits up to 20 s for it to take connections.
    OwnXServer() {
        int ready[2];
        if (::pipe2(ready, O_CLOEXEC) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            const int devNull = ::open("/dev/null", O_RDWR);
            ::dup2(devNull, 0);
            ::dup2(devNull, 1);
            ::dup2(devNull, 2);
            // The copy on 3 stays open across exec (dup2 leaves it without
            // close-on-exec, but does nothing where the pipe is on 3 already).
            if (ready[1] == 3)
                ::fcntl(3, F_SETFD, 0);
            else
                ::dup2(ready[1], 3);
            const char* argv[] = {"Xvfb",      "-displayfd", "3",        "-screen",    "0",   "1280x1024x24",
                                  "-nolisten", "tcp",        "-noreset", "+extension", "GLX", nullptr};
            ::execvp("Xvfb", const_cast<char* const*>(argv));
            ::_exit(127);
        }
        ::close(ready[1]);
        if (pid_ < 0) {
            ::close(ready[0]);
            return;
        }
        // The server writes its number and a line end once it listens.
        std::string number;
        pollfd p{ready[0], POLLIN, 0};
        while (number.find('\n') == std::string::npos && ::poll(&p, 1, 20000) > 0) {
            char buffer[16];
            const ssize_t n = ::read(ready[0], buffer, sizeof buffer);
            if (n <= 0) break;
            number.append(buffer, static_cast<std::size_t>(n));
        }
        ::close(ready[0]);
        std::string digits;
        for (char c : number)
            if (std::isdigit(static_cast<unsigned char>(c))) digits += c;
        if (number.find('\n') != std::string::npos && !digits.empty()) display_ = ":" + digits;
    }
    ~OwnXServer() { kill(); }
    OwnXServer(const OwnXServer&) = delete;
    OwnXServer& operator=(const OwnXServer&) = delete;

    // The display's name (":N"), empty when the server did not start.
    const std::string& display() const { return display_; }

    // Ends the server at once (SIGKILL: its clients find their connections
    // closed) and waits for it.
    void kill() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
    std::string display_;
};

}  // namespace orbtest
