// Preloaded into the game program by tests: counts the frames a window shows
// (SDL_UpdateWindowSurface for a software window, SDL_GL_SwapWindow for a GL
// one) and, at the frame numbered by ORB_PROBE_FRAME (default 60), either
//   - with ORB_PROBE_MARK set, creates the (empty) file it names and lets the
//     program run on, so that a test knows the game is past its start and
//     has run frames of its own; or
//   - otherwise writes a software window's picture as a binary PPM to the
//     file named by ORB_PROBE_SHOT and ends the process with exit code 0.
// A program that never gets that far leaves no file.
#include <SDL.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

int frames = 0;

void writeShot(SDL_Window* window, const char* path) {
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (!surface) return;
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGB24, 0);
    if (!rgb) return;
    const std::string temp = std::string(path) + ".part";
    if (FILE* f = std::fopen(temp.c_str(), "wb")) {
        std::fprintf(f, "P6\n%d %d\n255\n", rgb->w, rgb->h);
        bool ok = true;
        for (int y = 0; y < rgb->h && ok; ++y)
            ok = std::fwrite(static_cast<const unsigned char*>(rgb->pixels) + y * rgb->pitch, 3,
                             static_cast<std::size_t>(rgb->w), f) == static_cast<std::size_t>(rgb->w);
        if (std::fclose(f) == 0 && ok) std::rename(temp.c_str(), path);
    }
    SDL_FreeSurface(rgb);
}

// Counts a frame shown; at the chosen one, marks it or takes the picture.
void frameShown(SDL_Window* window, bool software) {
    const char* at = std::getenv("ORB_PROBE_FRAME");
    if (++frames != (at ? std::atoi(at) : 60)) return;
    if (const char* mark = std::getenv("ORB_PROBE_MARK")) {
        const int fd = ::open(mark, O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd >= 0) ::close(fd);
        return;
    }
    if (const char* shot = std::getenv("ORB_PROBE_SHOT"); shot && software) writeShot(window, shot);
    _exit(0);
}

}  // namespace

extern "C" int SDL_UpdateWindowSurface(SDL_Window* window) {
    using Real = int (*)(SDL_Window*);
    static Real real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "SDL_UpdateWindowSurface"));
    const int result = real ? real(window) : -1;
    frameShown(window, true);
    return result;
}

extern "C" void SDL_GL_SwapWindow(SDL_Window* window) {
    using Real = void (*)(SDL_Window*);
    static Real real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "SDL_GL_SwapWindow"));
    if (real) real(window);
    frameShown(window, false);
}
