#pragma once
// The SDL window with its OpenGL 3.3 core context.
#include <memory>
#include <string>

struct SDL_Window;

// F11, or Alt with Return (either Return key), switches fullscreen.
bool IsFullscreenToggle(int keycode, int modifiers);

class Window {
public:
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Null with the reason in `why` when there is no display or no 3.3 core context.
    static std::unique_ptr<Window> Open(const char* title, int width, int height, bool vsync,
                                        std::string& why);

    SDL_Window* sdl() const { return window_; }
    void* context() const { return context_; }
    // Window size (what the mouse and widgets use) and drawable pixels.
    void Size(int& w, int& h) const;
    void DrawableSize(int& w, int& h) const;
    int refreshRate() const { return refreshRate_; }
    bool vsync() const { return vsync_; }
    void Swap();
    // Fullscreen at the desktop's resolution (no mode change), or back to the
    // window it was; false with SDL's reason in `why` when it cannot.
    bool SetFullscreen(bool on, std::string& why);
    bool fullscreen() const;

private:
    Window() = default;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    int refreshRate_ = 60;
    bool vsync_ = false;
    int windowedW_ = 0, windowedH_ = 0;  // the size to go back to from fullscreen
};
