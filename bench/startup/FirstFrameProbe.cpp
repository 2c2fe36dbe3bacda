// Preloaded into a program to time its start: the first time the program
// shows a frame (SDL_GL_SwapWindow for a GL window, SDL_UpdateWindowSurface
// for a software one), the probe writes one line to the file named by
// ORB_FIRST_FRAME_FILE,
//   <monotonic clock in ns> <VmHWM kB> <VmRSS kB>
// shows the frame and ends the process at once with exit code 0.
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

long statusField(const char* text, const char* name) {
    const char* at = std::strstr(text, name);
    return at ? std::strtol(at + std::strlen(name), nullptr, 10) : 0;
}

void report() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    char status[8192] = {};
    if (int fd = open("/proc/self/status", O_RDONLY); fd >= 0) {
        const ssize_t n = read(fd, status, sizeof status - 1);
        if (n > 0) status[n] = 0;
        close(fd);
    }
    const char* path = std::getenv("ORB_FIRST_FRAME_FILE");
    if (!path) return;
    char line[128];
    const int len = std::snprintf(line, sizeof line, "%lld %ld %ld\n",
                                  static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec,
                                  statusField(status, "VmHWM:"), statusField(status, "VmRSS:"));
    if (int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC, 0644); fd >= 0) {
        if (write(fd, line, static_cast<std::size_t>(len)) != len) std::perror("first frame probe");
        close(fd);
    }
}

template <class Fn>
Fn next(const char* name) {
    return reinterpret_cast<Fn>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" {

void SDL_GL_SwapWindow(void* window) {
    report();
    if (auto real = next<void (*)(void*)>("SDL_GL_SwapWindow")) real(window);
    _exit(0);
}

int SDL_UpdateWindowSurface(void* window) {
    report();
    if (auto real = next<int (*)(void*)>("SDL_UpdateWindowSurface")) real(window);
    _exit(0);
}

}  // extern "C"
