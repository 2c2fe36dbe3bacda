/*
 * Returns SDL's per-user preference folder, always ending in "/", or empty when SDL gives none.
 */
#include "native/sdl/Storage.h"

#include <SDL.h>

namespace native::sdl::Storage {

std::string prefPath(const std::string& company, const std::string& file) {
    char* p = SDL_GetPrefPath(company.c_str(), file.c_str());
    if (!p) return "";
    std::string out(p);
    SDL_free(p);
    if (!out.empty() && out.back() != '/') out += '/';
    return out;
}

}  // namespace native::sdl::Storage
