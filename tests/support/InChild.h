#pragma once
// Runs a piece of a test in a child process of its own, for what must not
// touch the test process: a resource limit, a mount namespace, another user.
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <exception>
#include <functional>
#include <string>

namespace orbtest {

// The text that `body` gives in a forked child. An exception in the child
// gives "!" and its text; a child that dies without giving a text gives
// "!died".
inline std::string inChild(const std::function<std::string()>& body) {
    int out[2];
    if (::pipe(out) != 0) return "!no pipe";
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(out[0]);
        ::close(out[1]);
        return "!no fork";
    }
    if (child == 0) {
        ::close(out[0]);
        std::string text;
        try {
            text = body();
        } catch (const std::exception& e) {
            text = std::string("!") + e.what();
        } catch (...) {
            text = "!thrown";
        }
        const char* p = text.data();
        std::size_t left = text.size();
        while (left > 0) {
            const ssize_t n = ::write(out[1], p, left);
            if (n <= 0) break;
            p += n;
            left -= static_cast<std::size_t>(n);
        }
        ::_exit(0);
    }
    ::close(out[1]);
    std::string text;
    char buf[4096];
    for (;;) {
        const ssize_t n = ::read(out[0], buf, sizeof buf);
        if (n > 0) {
            text.append(buf, static_cast<std::size_t>(n));
        } else if (n == 0 || errno != EINTR) {
            break;
        }
    }
    ::close(out[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "!died";
    return text;
}

// In a child: puts the process in a mount namespace of its own, whose mounts
// nobody else sees and which go with it. False where that is not allowed
// (not root, or a sandbox without it).
inline bool ownMountNamespace() {
    return ::unshare(CLONE_NEWNS) == 0 && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

// In a child with its own mount namespace: a memory file system of `kib`
// KiB over the folder.
inline bool mountSmallDisk(const std::string& folder, int kib) {
    const std::string options = "size=" + std::to_string(kib) + "k";
    return ::mount("orb-test", folder.c_str(), "tmpfs", 0, options.c_str()) == 0;
}

}  // namespace orbtest
