#include "platform/window/Surface.h"

#include <SDL.h>

#include <dlfcn.h>

#include <cstdint>
#include <cstring>

// The surface is asked through the GL window system SDL uses: EGL, or GLX on
// X11, never loading one of its own. Only the few names and values used here
// are declared: they are fixed by the two window systems' specifications.

namespace platform {
namespace {

using EglGetCurrentContext = void* (*)();
using EglGetCurrentDisplay = void* (*)();
using EglGetCurrentSurface = void* (*)(std::int32_t which);
using EglQuerySurface = unsigned (*)(void* display, void* surface, std::int32_t attribute, std::int32_t* value);
constexpr std::int32_t kEglHeight = 0x3056;
constexpr std::int32_t kEglWidth = 0x3057;
constexpr std::int32_t kEglDraw = 0x3059;

using GlxGetCurrentDisplay = void* (*)();
using GlxGetCurrentDrawable = unsigned long (*)();
using GlxQueryDrawable = void (*)(void* display, unsigned long drawable, int attribute, unsigned* value);
constexpr int kGlxWidth = 0x801D;
constexpr int kGlxHeight = 0x801E;

template <typename Function>
Function lookUp(const char* name)
{
    return reinterpret_cast<Function>(SDL_GL_GetProcAddress(name));
}

template <typename Function>
Function lookUp(void* library, const char* name)
{
    return reinterpret_cast<Function>(dlsym(library, name));
}

// EGL's entry points in the library SDL has loaded, looked up once: the size
// is asked at every present. The library stays referenced, so the entry
// points stay valid whatever SDL loads and unloads later.
struct EglEntries {
    EglGetCurrentContext getContext = nullptr;
    EglGetCurrentDisplay getDisplay = nullptr;
    EglGetCurrentSurface getSurface = nullptr;
    EglQuerySurface query = nullptr;
};

const EglEntries* eglEntries()
{
    static EglEntries entries;
    static bool found = false;
    if (found) {
        return &entries;
    }
    // Only the EGL library SDL has loaded counts, and until it has, it is
    // asked again. Its names are not asked of SDL: a GL loader hands out a
    // dispatch stub for any name it does not know, EGL's included, and a stub
    // answers nonsense.
    void* library = dlopen("libEGL.so.1", RTLD_LAZY | RTLD_NOLOAD);
    if (library == nullptr) {
        return nullptr;
    }
    entries.getContext = lookUp<EglGetCurrentContext>(library, "eglGetCurrentContext");
    entries.getDisplay = lookUp<EglGetCurrentDisplay>(library, "eglGetCurrentDisplay");
    entries.getSurface = lookUp<EglGetCurrentSurface>(library, "eglGetCurrentSurface");
    entries.query = lookUp<EglQuerySurface>(library, "eglQuerySurface");
    if (entries.getContext == nullptr || entries.getDisplay == nullptr || entries.getSurface == nullptr ||
        entries.query == nullptr) {
        dlclose(library);
        return nullptr;
    }
    found = true;
    return &entries;
}

bool eglSurfaceSize(int* width, int* height)
{
    const EglEntries* egl = eglEntries();
    if (egl == nullptr || egl->getContext() == nullptr) {
        return false;
    }
    void* display = egl->getDisplay();
    void* surface = egl->getSurface(kEglDraw);
    std::int32_t w = 0, h = 0;
    if (surface == nullptr || egl->query(display, surface, kEglWidth, &w) == 0 ||
        egl->query(display, surface, kEglHeight, &h) == 0) {
        return false;
    }
    *width = w;
    *height = h;
    return true;
}

bool glxSurfaceSize(int* width, int* height)
{
    auto getDisplay = lookUp<GlxGetCurrentDisplay>("glXGetCurrentDisplay");
    auto getDrawable = lookUp<GlxGetCurrentDrawable>("glXGetCurrentDrawable");
    auto query = lookUp<GlxQueryDrawable>("glXQueryDrawable");
    if (getDisplay == nullptr || getDrawable == nullptr || query == nullptr) {
        return false;
    }
    void* display = getDisplay();
    unsigned long drawable = getDrawable();
    if (display == nullptr || drawable == 0) {
        return false;
    }
    unsigned w = 0, h = 0;
    query(display, drawable, kGlxWidth, &w);
    query(display, drawable, kGlxHeight, &h);
    *width = static_cast<int>(w);
    *height = static_cast<int>(h);
    return true;
}

} // namespace

bool currentSurfaceSize(SDL_Window* window, int* width, int* height)
{
    if (window == nullptr || SDL_GL_GetCurrentWindow() != window || SDL_GL_GetCurrentContext() == nullptr) {
        return false;
    }
    int w = 0, h = 0;
    bool known = eglSurfaceSize(&w, &h);
    // GLX names are only asked of SDL's X11 driver while it does not draw
    // through EGL: only then are they GLX's own.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!known && driver != nullptr && std::strcmp(driver, "x11") == 0) {
        known = glxSurfaceSize(&w, &h);
    }
    if (!known || w <= 0 || h <= 0) {
        return false;
    }
    *width = w;
    *height = h;
    return true;
}

} // namespace platform
