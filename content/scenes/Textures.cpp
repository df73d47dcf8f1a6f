/*
 * Paints small textures pixel by pixel and puts them on blocks. Each texture function passes a
 * name and a paint function to Make, which paints only if the texture of that name has no pixels
 * yet. The name is therefore the cache key: a picture that depends on a parameter needs that
 * parameter in its name. Wear then sets a finished texture, with its tiling and offset, on a
 * block's material.
 */
#include "content/scenes/Textures.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/Assets.h"
#include "platform/GameObject.h"
#include "platform/MeshRenderer.h"

namespace content {
namespace {
// A repeatable speckle in 0..1 from a pixel's place.
float Noise(int x, int y, int seed) {
    // Unsigned arithmetic wraps by definition, so large products and negative coordinates are
    // fine. The seed gives each use its own pattern, and the low 16 bits over 65535 can reach both
    // 0 and 1.
    uint32_t h = static_cast<uint32_t>(x) * 73856093u ^ static_cast<uint32_t>(y) * 19349663u ^
                 static_cast<uint32_t>(seed) * 83492791u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return static_cast<float>(h & 0xffffu) / 65535.0f;
}

uint8_t Byte(float v) { return static_cast<uint8_t>(std::lround(Mathf::Clamp01(v) * 255.0f)); }

template <class Paint>
Texture* Make(const std::string& name, int w, int h, Paint paint) {
    Texture* t = Texture::Named(name, w, h);
    if (t->hasPixels()) return t;
    std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // u and v are taken at the pixel's centre, so they never reach 0 or 1: across 64
            // pixels u runs from about 0.008 to 0.992.
            const Color c =
                paint(x, y, (x + 0.5f) / static_cast<float>(w), (y + 0.5f) / static_cast<float>(h));
            uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 4];
            p[0] = Byte(c.r), p[1] = Byte(c.g), p[2] = Byte(c.b), p[3] = Byte(c.a);
        }
    t->SetPixels(w, h, std::move(px));
    return t;
}

// Alpha is kept. A factor above 1 may push a channel past 1, which Byte clamps later.
Color Shade(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }
}  // namespace

Texture* RoadTexture(Color base) {
    char name[48];
    // The colour is part of the name, so each base gets its own texture. It is rounded to bytes
    // first: a grey of 0.2 gives "Road_333333", and bases that round alike share one picture.
    std::snprintf(name, sizeof name, "Road_%02x%02x%02x", Byte(base.r), Byte(base.g), Byte(base.b));
    return Make(name, 64, 128, [base](int x, int y, float u, float v) {
        const Color white(0.93f, 0.93f, 0.9f);
        if (u < 0.04f || u > 0.96f) return white;
        // At 64 pixels wide the line covers columns 30 to 33. It is painted for half of v only, so
        // repeating the tile along the road makes the dashes.
        if (std::fabs(u - 0.5f) < 0.025f && v < 0.5f) return white;
        return Shade(base, 0.85f + 0.3f * Noise(x, y, 1));
    });
}

Texture* GroundTexture() {
    return Make("Grass", 64, 64, [](int x, int y, float, float) {
        // n changes at every pixel, while m is the same over 4 by 4 pixels, which lays broader
        // patches under the fine speckle.
        const float n = Noise(x, y, 2), m = Noise(x / 4, y / 4, 3);
        return Color(0.78f + 0.2f * n, 0.85f + 0.15f * m, 0.7f + 0.2f * n);
    });
}

Texture* WallTexture() {
    return Make("Bricks", 64, 64, [](int x, int y, float, float) {
        const int row = y / 16;
        // Bricks are 32 by 16 pixels and odd rows shift by half a brick: at y = 20, x = 0 gives bx
        // = 16. Two bricks and four rows fill the tile exactly, so its edges join when repeated.
        const int bx = (x + (row % 2) * 16) % 32;
        if (y % 16 < 2 || bx < 2) return Color(0.85f, 0.83f, 0.8f);
        return Shade(Color(0.8f, 0.45f, 0.35f), 0.85f + 0.2f * Noise(x / 3, y / 3, 4));
    });
}

Texture* CrateTexture() {
    return Make("Planks", 64, 64, [](int x, int y, float u, float v) {
        const bool frame = u < 0.1f || u > 0.9f || v < 0.1f || v > 0.9f || std::fabs(u - v) < 0.06f;
        if (frame) return Color(0.75f, 0.55f, 0.3f);
        // The noise depends only on y / 8, so the grain's waves shift together in bands of eight
        // rows. The factor stays between 0.7 and 1, and the 0.6 seam every 16 rows is darker than
        // any grain.
        const float grain = 0.85f + 0.15f * std::sin(static_cast<float>(x) * 0.9f + 3 * Noise(0, y / 8, 5));
        return Shade(Color(0.95f, 0.75f, 0.45f), (y % 16 < 1) ? 0.6f : grain);
    });
}

Texture* WaterTexture() {
    return Make("Ripples", 64, 64, [](int, int, float u, float v) {
        // Four whole waves fit across u and the sideways sway is one whole sine along v, so the
        // picture meets itself on all four edges.
        const float w = 0.5f + 0.5f * std::sin((u * 2 + std::sin(v * 6.283f) * 0.15f) * 6.283f * 2);
        return Color(0.8f + 0.2f * w, 0.9f + 0.1f * w, 1.0f);
    });
}

Texture* ChevronTexture() {
    return Make("Chevrons", 64, 32, [](int, int, float u, float v) {
        const float arrow = std::fmod(u * 2 + std::fabs(v - 0.5f), 1.0f);
        return arrow < 0.45f ? Color(1, 0.85f, 0.1f) : Color(0.12f, 0.12f, 0.12f);
    });
}

Sprite* IconSprite(const char* name, Color fill, Color ring) {
    Sprite* s = Sprite::Named(name);
    // The sprite's name alone decides reuse: a later call with the same name but other colours
    // returns the first picture.
    if (s->texture) return s;
    s->texture = Make(std::string("Icon_") + name, 64, 64, [fill, ring](int, int, float u, float v) {
        const float r = std::hypot(u - 0.5f, v - 0.5f);
        // Outside the circle the pixel is fully transparent, which rounds off the square picture;
        // the ring takes the outer fifth of the radius.
        if (r > 0.5f) return Color(0, 0, 0, 0);
        return r > 0.4f ? ring : fill;
    });
    s->texture->repeat = false;
    return s;
}

// Does nothing for a null block, or one without a renderer or material, so callers need no check
// of their own.
void Wear(GameObject* block, Texture* texture, Vector2 tiles, Vector2 offset, bool ownColour) {
    auto* r = block ? block->GetComponent<MeshRenderer>() : nullptr;
    Material* m = r ? r->material() : nullptr;
    if (!m) return;
    // Only the tint turns white; the material's alpha is carried over so that a see-through block
    // stays so.
    if (ownColour) m->SetColor("_Color", Color(1, 1, 1, m->color().a));
    m->SetTexture("_MainTex", texture);
    m->SetTextureScale("_MainTex", tiles);
    m->SetTextureOffset("_MainTex", offset);
}
}  // namespace content
