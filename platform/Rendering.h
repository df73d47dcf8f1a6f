#pragma once
// Rendering state the game sets and the front end draws.
#include <memory>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Material.h"
#include "platform/Math.h"

// Anything drawn; the front end skips disabled ones.
class Renderer : public Behaviour {
public:
    Renderer() = default;
    // A copy shares the materials and owns none of them yet.
    Renderer(const Renderer& o) : Behaviour(o), isVisible(o.isVisible), materials(o.materials) {}

    bool isVisible = true;
    // Materials as content assigned them; several renderers may share one.
    std::vector<std::shared_ptr<Material>> materials;

    // This renderer's own copy of its first material: made on first use, so
    // changing it leaves other renderers that shared the original alone.
    // Null without materials.
    Material* material();
    // Makes `m` the first material and this renderer's own (no copy is made).
    void SetMaterial(std::shared_ptr<Material> m);
    // The first material as assigned (possibly shared), or null.
    Material* sharedMaterial() const { return materials.empty() ? nullptr : materials.front().get(); }
    std::vector<std::shared_ptr<Material>>& sharedMaterials() { return materials; }
    const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return materials; }

private:
    std::weak_ptr<Material> ownMaterial_;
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
