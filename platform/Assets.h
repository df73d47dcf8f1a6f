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

// Textures have no pixels here: a texture is either a name the front end does
// not draw, or one of the patterns it draws itself, in the material's colour.
enum class TexturePattern { None, Stripes, Checks, Flames, WoodGrain };

struct Texture {
    std::string name;
    int width = 0, height = 0;
    TexturePattern pattern = TexturePattern::None;
    static Texture* Named(std::string_view name, int width = 0, int height = 0);
};
