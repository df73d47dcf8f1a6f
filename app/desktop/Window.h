#pragma once
// The SDL window with its OpenGL 3.3 core context.
#include <memory>
#include <string>

struct SDL_Window;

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

private:
    Window() = default;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    int refreshRate_ = 60;
    bool vsync_ = false;
};
