#pragma once
// Rendering state the game sets and the front end draws.
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"

// Anything drawn; the front end skips disabled ones.
class Renderer : public Behaviour {
public:
    bool isVisible = true;
};

struct GradientColorKey {
    Color color;
    float time = 0;
};
struct GradientAlphaKey {
    float alpha = 1;
    float time = 0;
};
struct Gradient {
    std::vector<GradientColorKey> colorKeys;
    std::vector<GradientAlphaKey> alphaKeys;
    void SetKeys(std::vector<GradientColorKey> c, std::vector<GradientAlphaKey> a) {
        colorKeys = std::move(c);
        alphaKeys = std::move(a);
    }
    Color Evaluate(float t) const;
};

// A particle colour: one colour, or a random pick between two.
struct MinMaxGradient {
    enum class Mode { Color, TwoColors } mode = Mode::Color;
    Color colorMin = Color::white();
    Color colorMax = Color::white();
    static MinMaxGradient Single(Color c) { return {Mode::Color, c, c}; }
    static MinMaxGradient TwoColors(Color a, Color b) { return {Mode::TwoColors, a, b}; }
};
