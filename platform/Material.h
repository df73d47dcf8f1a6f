#pragma once
// A material: a shader name and named float, colour, vector and texture
// properties, as the game sets them ("_Color", "_MainTex", ...).
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/Assets.h"
#include "platform/Math.h"
#include "platform/Matrix4x4.h"

class RenderTexture;

class Material {
public:
    Material() = default;
    explicit Material(std::string n, Color c = Color::white()) : name(std::move(n)) { SetColor("_Color", c); }

    std::string name;
    std::string shader = "Standard";
    int renderQueue = 2000;
    // The shader's maximum level of detail: the front end picks the richest
    // variant at or below it (water: 100, 150, 200, 250).
    int maximumLOD = 600;

    Color color() const { return GetColor("_Color"); }
    void SetColor(std::string_view prop, Color c) { colors_[std::string(prop)] = c; }
    Color GetColor(std::string_view prop) const;
    void SetFloat(std::string_view prop, float f) { floats_[std::string(prop)] = f; }
    float GetFloat(std::string_view prop) const;
    void SetVector(std::string_view prop, Vector3 v) { vectors_[std::string(prop)] = v; }
    Vector3 GetVector(std::string_view prop) const;
    void SetTexture(std::string_view prop, Texture* t) { textures_[std::string(prop)] = t; }
    Texture* GetTexture(std::string_view prop) const;
    // A camera's target texture as a texture property. Held weakly: once the
    // texture is dropped the property reads as absent (null), never dangling.
    void SetRenderTexture(std::string_view prop, const std::shared_ptr<RenderTexture>& t) {
        renderTextures_[std::string(prop)] = t;
    }
    std::shared_ptr<RenderTexture> GetRenderTexture(std::string_view prop) const;
    void SetTextureOffset(std::string_view prop, Vector2 o) { offsets_[std::string(prop)] = o; }
    Vector2 GetTextureOffset(std::string_view prop) const;
    void SetTextureScale(std::string_view prop, Vector2 s) { scales_[std::string(prop)] = s; }
    Vector2 GetTextureScale(std::string_view prop) const;
    void SetMatrix(std::string_view prop, const Matrix4x4& m) { matrices_[std::string(prop)] = m; }
    // Identity when unset.
    Matrix4x4 GetMatrix(std::string_view prop) const;
    bool HasProperty(std::string_view prop) const;

private:
    std::map<std::string, Color, std::less<>> colors_;
    std::map<std::string, float, std::less<>> floats_;
    std::map<std::string, Vector3, std::less<>> vectors_;
    std::map<std::string, Texture*, std::less<>> textures_;
    std::map<std::string, std::weak_ptr<RenderTexture>, std::less<>> renderTextures_;
    std::map<std::string, Vector2, std::less<>> offsets_;
    std::map<std::string, Vector2, std::less<>> scales_;
    std::map<std::string, Matrix4x4, std::less<>> matrices_;
};
