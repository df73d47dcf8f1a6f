#pragma once
// Named assets (clips, sprites, textures) that components point at. Each name
// has one asset for the whole run, so a pointer to it stays valid.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Math.h"

struct AudioClip {
    std::string name;
    float length = 1;  // seconds
    // The clip of that name, made on first use.
    static AudioClip* Named(std::string_view name, float length = 1);
};

struct Texture;

struct Sprite {
    std::string name;
    Vector2 size{64, 64};  // native size in reference-canvas pixels
    // Its picture, when it has one (else the front end draws a rounded patch).
    Texture* texture = nullptr;
    static Sprite* Named(std::string_view name, Vector2 size = {64, 64});
};

// A decal pattern the front end draws itself, in the material's colour.
enum class TexturePattern { None, Stripes, Checks, Flames, WoodGrain };

// A texture: a name, optionally a pattern, and optionally pixels (RGBA, 8 bits
// a channel, rows from the bottom up) that the front end uploads each time
// `version` changes. Without pixels it is not drawn.
struct Texture {
    std::string name;
    int width = 0, height = 0;
    TexturePattern pattern = TexturePattern::None;
    std::vector<uint8_t> pixels;
    uint64_t version = 0;
    // Sampled smoothly and repeated past 0..1 (off: nearest pixel, clamped at the edges).
    bool smooth = true;
    bool repeat = true;

    bool hasPixels() const {
        return width > 0 && height > 0 && pixels.size() == static_cast<size_t>(width) * height * 4;
    }
    // Replaces the pixels (a size that does not match leaves it without).
    void SetPixels(int w, int h, std::vector<uint8_t> rgba);
    static Texture* Named(std::string_view name, int width = 0, int height = 0);
};
