/*
 * Reads shader properties from one map per type, so the same name can hold a colour and a float
 * side by side. A name that was never set gives a neutral default, such as white or a scale of 1.
 */
#include "platform/Material.h"

namespace {
template <class M, class T>
T Lookup(const M& m, std::string_view k, T def) {
    auto it = m.find(k);
    return it == m.end() ? def : it->second;
}
}  // namespace

Color Material::GetColor(std::string_view p) const { return Lookup(colors_, p, Color::white()); }
float Material::GetFloat(std::string_view p) const { return Lookup(floats_, p, 0.0f); }
Vector3 Material::GetVector(std::string_view p) const { return Lookup(vectors_, p, Vector3()); }
Texture* Material::GetTexture(std::string_view p) const {
    // The cast fixes T as Texture*; a bare nullptr would deduce a type that cannot hold the
    // result.
    return Lookup(textures_, p, static_cast<Texture*>(nullptr));
}
std::shared_ptr<RenderTexture> Material::GetRenderTexture(std::string_view p) const {
    auto it = renderTextures_.find(p);
    return it == renderTextures_.end() ? nullptr : it->second.lock();
}
Vector2 Material::GetTextureOffset(std::string_view p) const { return Lookup(offsets_, p, Vector2()); }
Vector2 Material::GetTextureScale(std::string_view p) const { return Lookup(scales_, p, Vector2(1, 1)); }
Matrix4x4 Material::GetMatrix(std::string_view p) const {
    return Lookup(matrices_, p, Matrix4x4::identity());
}
// Tests for keys, not values: a texture set to null or a dropped render texture still counts.
// Offsets and scales are not consulted.
bool Material::HasProperty(std::string_view p) const {
    return colors_.count(p) || floats_.count(p) || vectors_.count(p) || textures_.count(p) ||
           renderTextures_.count(p) || matrices_.count(p);
}
