#pragma once
// What the session loop calls each frame when a window is there. The
// headless run has none and advances a fixed 1/60 s a frame.
#include <nlohmann/json_fwd.hpp>
#include <string>

class FrontEnd {
public:
    virtual ~FrontEnd() = default;
    // Before the engine's frame: window events into the input state. False
    // when the player closed the window.
    virtual bool BeginFrame() = 0;
    // Real seconds the coming frame advances.
    virtual float FrameDelta() = 0;
    // After the engine's frame: draw, present and wait for the next one.
    virtual void EndFrame() = 0;
    // The run is over (the screenshot is saved).
    virtual bool finished() const = 0;
    // Front-end figures for the report (frame times, the screenshot).
    virtual void AddToReport(nlohmann::json& report) const = 0;
    // Saves the next frame drawn as a PNG at `path` (a script's screenshot line);
    // false where nothing is drawn.
    virtual bool RequestScreenshot(const std::string& path) {
        (void)path;
        return false;
    }
    // Why the run failed to do what was asked of the front end, "" when it
    // did not (a screenshot that could not be written).
    virtual std::string failure() const { return {}; }
};
