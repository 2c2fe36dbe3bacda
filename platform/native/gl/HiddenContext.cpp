/*
 * Starts SDL's video subsystem and tries context requests in order: 3.3 core, then 2.1, or only
 * 2.1 when legacy is set. Each attempt uses a new hidden 16x16 window. The first window and
 * context that both succeed are kept and made current. The destructor deletes the context,
 * destroys the window and quits the video subsystem.
 */
#include "native/gl/HiddenContext.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include "runtime/Exception.h"

namespace native::gl {

HiddenContext::HiddenContext(bool legacy) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        throw runtime::Exception(std::string("gl: no video: ") + SDL_GetError());
    struct Try {
        int major, minor, profile;
        const char* name;
    };
    const Try tries[] = {{3, 3, SDL_GL_CONTEXT_PROFILE_CORE, "3.3 core"}, {2, 1, 0, "2.1"}};
    for (const Try& t : tries) {
        if (legacy && t.major == 3) continue;
        // Attributes are reset so that values from the previous attempt, such as the core profile
        // mask, do not carry into the 2.1 request.
        SDL_GL_ResetAttributes();
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, t.major);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, t.minor);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, t.profile);
        SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_Window* w = SDL_CreateWindow("orb-gl", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 16, 16,
                                         SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (!w) continue;
        SDL_GLContext c = SDL_GL_CreateContext(w);
        if (!c) {
            // A window whose context failed is destroyed before the next attempt, so only the kept
            // pair remains.
            SDL_DestroyWindow(w);
            continue;
        }
        window_ = w;
        context_ = c;
        description_ = t.name;
        SDL_GL_MakeCurrent(w, c);
        return;
    }
    // Reached only when every attempt failed. The error text is copied, and video is quit here,
    // because no destructor runs for a constructor that throws.
    std::string err = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    throw runtime::Exception("gl: no OpenGL context: " + err);
}

HiddenContext::~HiddenContext() {
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_) SDL_DestroyWindow(static_cast<SDL_Window*>(window_));
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void HiddenContext::makeCurrent() {
    SDL_GL_MakeCurrent(static_cast<SDL_Window*>(window_), static_cast<SDL_GLContext>(context_));
}

std::string HiddenContext::renderer() const {
    const GLubyte* s = glGetString(GL_RENDERER);
    // A null string from the GL becomes an empty result.
    return s ? reinterpret_cast<const char*>(s) : "";
}

}  // namespace native::gl
