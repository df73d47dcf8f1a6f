#pragma once
// Turns the window's SDL events into the engine's input state: keys, mouse,
// touches and game controllers. The game reads Input and the pedals.
#include <memory>

union SDL_Event;

class InputFeed {
public:
    InputFeed();
    ~InputFeed();
    InputFeed(const InputFeed&) = delete;
    InputFeed& operator=(const InputFeed&) = delete;

    void BeginFrame();  // before SDL_PollEvent each frame
    void Handle(const SDL_Event& e, int windowW, int windowH);
    bool quitRequested() const;  // window closed (SDL_QUIT)

private:
    struct State;
    std::unique_ptr<State> state_;
};
