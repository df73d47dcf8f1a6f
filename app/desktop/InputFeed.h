#pragma once
// Turns the window's SDL events into the engine's input state: keys, mouse,
// touches and game controllers. The game reads Input and the pedals.
#include <memory>
#include <string>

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

    // Community controller mappings kept in the data folder
    // ("gamecontrollerdb.txt"), beside the ones SDL reads itself from
    // SDL_GAMECONTROLLERCONFIG and SDL_GAMECONTROLLERCONFIG_FILE. The number
    // added; 0 without a file; -1 (with a warning) for one SDL cannot read.
    static int LoadControllerMappings(const std::string& dataDir);

private:
    struct State;
    std::unique_ptr<State> state_;
};
