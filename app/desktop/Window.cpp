/*
 * Opens an SDL window with an OpenGL 3.3 core context and owns both until destruction. Open is the
 * one way to get a Window: it checks for a display, starts SDL's video, then makes the window and
 * its context, and a step that fails returns null with the reason in `why`. The remaining methods
 * pass the stored handles to SDL, and SetFullscreen also remembers the windowed size for the way
 * back.
 */
#include "app/desktop/Window.h"

#include <SDL.h>

#include <cstdlib>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define DW_LEAK_CHECKED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define DW_LEAK_CHECKED 1
#endif

#ifdef DW_LEAK_CHECKED
#include <dlfcn.h>
#include <link.h>

#include <string>
#include <vector>

namespace {
// Under the leak checker: the GL driver and the libraries it brought stay
// mapped to the end, so what they keep till exit is named by its library
// (and matched by scripts/lsan-system.supp) instead of by no module at all.
void KeepLibrariesLoaded() {
    // Names are gathered first, so dlopen does not run inside the walk of the loader's list.
    std::vector<std::string> names;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* out) {
            // The main program is listed with an empty name, which is no library to pin.
            if (info->dlpi_name && *info->dlpi_name)
                static_cast<std::vector<std::string>*>(out)->push_back(info->dlpi_name);
            return 0;
        },
        &names);
    // RTLD_NOLOAD loads nothing new; it only adds RTLD_NODELETE to what is already mapped.
    for (const std::string& name : names) dlopen(name.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
}
}  // namespace
#endif

Window::~Window() {
#ifdef DW_LEAK_CHECKED
    // Must come before the context goes, as that may unload the driver.
    KeepLibrariesLoaded();
#endif
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

std::unique_ptr<Window> Window::Open(const char* title, int width, int height, bool vsync, std::string& why) {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    // An empty variable counts as unset. SDL_VIDEODRIVER alone is enough, so a driver that needs
    // no display can still be chosen.
    if ((!x11 || !*x11) && (!wayland || !*wayland) && (!driver || !*driver)) {
        why = "no display: DISPLAY and WAYLAND_DISPLAY are unset";
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        why = std::string("SDL cannot open the display: ") + SDL_GetError();
        return nullptr;
    }
    // From here on an early return runs the destructor, which skips whichever handles are still
    // null.
    std::unique_ptr<Window> w(new Window());
    // SDL reads these attributes when it creates the window and context, so they come first.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    w->window_ = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                  SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!w->window_) {
        why = std::string("SDL cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    w->context_ = SDL_GL_CreateContext(w->window_);
    if (!w->context_) {
        why = std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
        return nullptr;
    }
    SDL_GL_MakeCurrent(w->window_, w->context_);
    // The swap interval applies to the current context. vsync_ ends up true only if it was
    // requested and the driver accepted it.
    w->vsync_ = vsync && SDL_GL_SetSwapInterval(1) == 0;
    if (!vsync) SDL_GL_SetSwapInterval(0);
    SDL_DisplayMode mode;
    // SDL reports 0 for an unknown rate; the default of 60 then stays.
    if (SDL_GetCurrentDisplayMode(SDL_GetWindowDisplayIndex(w->window_), &mode) == 0 && mode.refresh_rate > 0)
        w->refreshRate_ = mode.refresh_rate;
    return w;
}

void Window::Size(int& w, int& h) const { SDL_GetWindowSize(window_, &w, &h); }
void Window::DrawableSize(int& w, int& h) const { SDL_GL_GetDrawableSize(window_, &w, &h); }
void Window::Swap() { SDL_GL_SwapWindow(window_); }

bool Window::SetFullscreen(bool on, std::string& why) {
    // Saved only when entering: a repeated call with `on` would otherwise store the fullscreen
    // size, say 1920x1080 over 1280x720.
    if (on && !fullscreen()) SDL_GetWindowSize(window_, &windowedW_, &windowedH_);
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        why = SDL_GetError();
        return false;
    }
    // Without a window manager nobody gives the old size back.
    if (!on && windowedW_ > 0) SDL_SetWindowSize(window_, windowedW_, windowedH_);
    return true;
}

bool Window::fullscreen() const { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0; }

bool IsFullscreenToggle(int keycode, int modifiers) {
    if (keycode == SDLK_F11) return true;
    // KMOD_ALT covers both Alt keys, so either one matches.
    return (keycode == SDLK_RETURN || keycode == SDLK_KP_ENTER) && (modifiers & KMOD_ALT) != 0;
}
