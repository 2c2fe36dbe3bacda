// Preloaded into a program to time its start. It notes, on the monotonic
// clock:
//   - the moment the program's window is mapped: the return of the call that
//     maps it (SDL_CreateWindow of a window without the hidden flag, or the
//     first SDL_ShowWindow). SDL's X11 back end returns from those calls only
//     once the X server has reported the window mapped (MapNotify);
//   - the first frame the window shows, whatever it holds: the return of
//     SDL_GL_SwapWindow for a GL window, of SDL_UpdateWindowSurface for a
//     software one;
//   - the first frame that shows a picture: a GL frame whose back buffer is
//     not black at every one of nine points spread over the window (the
//     program's empty background is black). A software frame counts as a
//     picture.
// At the first picture the probe writes one line to the file named by
// ORB_FIRST_FRAME_FILE,
//   <picture ns> <VmHWM kB> <VmRSS kB> <mapped ns> <first frame ns> <frames before the picture>
// (0 for a moment that did not happen) and ends the process at once with
// exit code 0. With ORB_FIRST_FRAME_DUMP set, each GL frame up to the picture
// is also written, as the swap shows it, to <ORB_FIRST_FRAME_DUMP><n>.ppm
// (n from 0), to look at what the window showed.
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

constexpr std::uint32_t kHidden = 0x00000008;  // SDL_WINDOW_HIDDEN
constexpr unsigned kBack = 0x0405;             // GL_BACK
constexpr unsigned kRgba = 0x1908;             // GL_RGBA
constexpr unsigned kUnsignedByte = 0x1401;     // GL_UNSIGNED_BYTE

long long mappedNs = 0, firstFrameNs = 0;
int framesBefore = 0;

long long nowNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

long statusField(const char* text, const char* name) {
    const char* at = std::strstr(text, name);
    return at ? std::strtol(at + std::strlen(name), nullptr, 10) : 0;
}

void report(long long pictureNs) {
    char status[8192] = {};
    if (int fd = open("/proc/self/status", O_RDONLY); fd >= 0) {
        const ssize_t n = read(fd, status, sizeof status - 1);
        if (n > 0) status[n] = 0;
        close(fd);
    }
    const char* path = std::getenv("ORB_FIRST_FRAME_FILE");
    if (!path) return;
    char line[256];
    const int len = std::snprintf(line, sizeof line, "%lld %ld %ld %lld %lld %d\n", pictureNs,
                                  statusField(status, "VmHWM:"), statusField(status, "VmRSS:"), mappedNs,
                                  firstFrameNs, framesBefore);
    if (int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC, 0644); fd >= 0) {
        if (write(fd, line, static_cast<std::size_t>(len)) != len) std::perror("first frame probe");
        close(fd);
    }
}

template <class Fn>
Fn next(const char* name) {
    return reinterpret_cast<Fn>(dlsym(RTLD_NEXT, name));
}

// Whether the GL back buffer of the window about to be swapped holds
// anything but black at nine points spread over it.
bool backBufferShowsPicture(void* window) {
    using GetSize = void (*)(void*, int*, int*);
    using GetProc = void* (*)(const char*);
    static auto drawableSize = next<GetSize>("SDL_GL_GetDrawableSize");
    static auto getProc = next<GetProc>("SDL_GL_GetProcAddress");
    if (!drawableSize || !getProc) return true;
    using ReadBuffer = void (*)(unsigned);
    using ReadPixels = void (*)(int, int, int, int, unsigned, unsigned, void*);
    auto readBuffer = reinterpret_cast<ReadBuffer>(getProc("glReadBuffer"));
    auto readPixels = reinterpret_cast<ReadPixels>(getProc("glReadPixels"));
    if (!readBuffer || !readPixels) return true;
    int w = 0, h = 0;
    drawableSize(window, &w, &h);
    if (w <= 0 || h <= 0) return true;
    readBuffer(kBack);
    if (const char* dump = std::getenv("ORB_FIRST_FRAME_DUMP")) {
        static int frame = 0;
        char name[512];
        std::snprintf(name, sizeof name, "%s%d.ppm", dump, frame++);
        if (FILE* f = std::fopen(name, "wb")) {
            unsigned char* rgba = static_cast<unsigned char*>(std::malloc(std::size_t(w) * h * 4));
            if (rgba) {
                readPixels(0, 0, w, h, kRgba, kUnsignedByte, rgba);
                std::fprintf(f, "P6\n%d %d\n255\n", w, h);
                for (int row = h - 1; row >= 0; --row)
                    for (int col = 0; col < w; ++col)
                        std::fwrite(rgba + (std::size_t(row) * w + col) * 4, 1, 3, f);
                std::free(rgba);
            }
            std::fclose(f);
        }
    }
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            unsigned char px[4] = {};
            readPixels((w - 1) * (1 + 2 * i) / 6, (h - 1) * (1 + 2 * j) / 6, 1, 1, kRgba, kUnsignedByte, px);
            if (px[0] | px[1] | px[2]) return true;
        }
    }
    return false;
}

void shown(bool picture) {
    const long long at = nowNs();
    if (!firstFrameNs) firstFrameNs = at;
    if (!picture) {
        ++framesBefore;
        return;
    }
    report(at);
}

}  // namespace

extern "C" {

void* SDL_CreateWindow(const char* title, int x, int y, int w, int h, std::uint32_t flags) {
    auto real = next<void* (*)(const char*, int, int, int, int, std::uint32_t)>("SDL_CreateWindow");
    void* window = real ? real(title, x, y, w, h, flags) : nullptr;
    if (window && !(flags & kHidden) && !mappedNs) mappedNs = nowNs();
    return window;
}

void SDL_ShowWindow(void* window) {
    if (auto real = next<void (*)(void*)>("SDL_ShowWindow")) real(window);
    if (!mappedNs) mappedNs = nowNs();
}

void SDL_GL_SwapWindow(void* window) {
    const bool picture = backBufferShowsPicture(window);
    if (auto real = next<void (*)(void*)>("SDL_GL_SwapWindow")) real(window);
    shown(picture);
    if (picture) _exit(0);
}

int SDL_UpdateWindowSurface(void* window) {
    int result = -1;
    if (auto real = next<int (*)(void*)>("SDL_UpdateWindowSurface")) result = real(window);
    shown(true);
    _exit(result == 0 ? 0 : 1);
}

}  // extern "C"
