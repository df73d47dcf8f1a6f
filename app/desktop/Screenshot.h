#pragma once
// Saves what the bound framebuffer holds as a PNG.
#include <string>

// Reads width x height pixels of the current read buffer and writes them,
// top row first, to `path`. False with the reason in `why` on failure.
bool SaveScreenshot(const std::string& path, int width, int height, std::string& why);
