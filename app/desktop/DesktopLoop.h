#pragma once
// The desktop front end: an SDL window with an OpenGL 3.3 core context that
// draws the scene state and the widgets, feeds input and paces frames.
#include <memory>
#include <string>

class FrontEnd;
struct Options;

// The window for this run, or null with the reason in `why` when there is no
// display or SDL cannot open one.
std::unique_ptr<FrontEnd> OpenDesktop(const Options& options, std::string& why);
