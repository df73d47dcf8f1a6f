#pragma once
// Named assets (clips, sprites, textures) that components point at. Each name
// has one asset for the whole run, so a pointer to it stays valid.
#include <string>
#include <string_view>

#include "platform/Math.h"

struct AudioClip {
    std::string name;
    float length = 1;  // seconds
    // The clip of that name, made on first use.
    static AudioClip* Named(std::string_view name, float length = 1);
};

struct Sprite {
    std::string name;
    Vector2 size{64, 64};  // native size in reference-canvas pixels
    static Sprite* Named(std::string_view name, Vector2 size = {64, 64});
};

struct Texture {
    std::string name;
    int width = 0, height = 0;
    static Texture* Named(std::string_view name, int width = 0, int height = 0);
};
