/*
 * Gives a renderer a private copy of its first material on demand, and samples colour gradients.
 * The material part relies on the weak ownMaterial_ to tell a private material from a shared one;
 * the gradient part keeps no state.
 */
#include "platform/Rendering.h"

Material* Renderer::material() {
    if (materials.empty() || !materials.front()) return nullptr;
    // Matches only while the first slot still holds this renderer's own material. Once that slot
    // is reassigned directly, the next call copies again.
    if (ownMaterial_.lock() != materials.front()) {
        auto copy = std::make_shared<Material>(*materials.front());
        copy->name += " (Instance)";
        materials.front() = copy;
        ownMaterial_ = copy;
    }
    return materials.front().get();
}

void Renderer::SetMaterial(std::shared_ptr<Material> m) {
    if (materials.empty())
        materials.push_back(std::move(m));
    else
        materials.front() = std::move(m);
    ownMaterial_ = materials.front();
}

// Colour and alpha keys are sampled separately, and both lists must be sorted by time. Before the
// first key its value holds, after the last key that one's; without keys the result is opaque
// white.
Color Gradient::Evaluate(float t) const {
    Color c = Color::white();
    if (!colorKeys.empty()) {
        c = colorKeys.front().color;
        if (t >= colorKeys.back().time) {
            c = colorKeys.back().color;
        } else {
            for (size_t i = 1; i < colorKeys.size(); ++i) {
                const auto& a = colorKeys[i - 1];
                const auto& b = colorKeys[i];
                if (t >= a.time && t <= b.time) {
                    float span = b.time - a.time;
                    // With keys at 0.2 and 0.6, t = 0.3 blends a quarter of the way. Two keys at
                    // the same time would divide by zero, so the earlier one is taken.
                    c = Color::Lerp(a.color, b.color, span > 0 ? (t - a.time) / span : 0.0f);
                    break;
                }
            }
        }
    }
    float alpha = 1;
    if (!alphaKeys.empty()) {
        alpha = alphaKeys.front().alpha;
        if (t >= alphaKeys.back().time) {
            alpha = alphaKeys.back().alpha;
        } else {
            for (size_t i = 1; i < alphaKeys.size(); ++i) {
                const auto& a = alphaKeys[i - 1];
                const auto& b = alphaKeys[i];
                if (t >= a.time && t <= b.time) {
                    float span = b.time - a.time;
                    alpha = a.alpha + (b.alpha - a.alpha) * (span > 0 ? (t - a.time) / span : 0.0f);
                    break;
                }
            }
        }
    }
    c.a = alpha;
    return c;
}
