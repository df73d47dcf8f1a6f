#pragma once
// A depth texture rendered from the sun, fitted around what the camera sees
// within the shadow distance.
#include "platform/Math.h"
#include "platform/Matrix4x4.h"

class ShadowMap {
public:
    ShadowMap() = default;
    ~ShadowMap();
    ShadowMap(const ShadowMap&) = delete;
    ShadowMap& operator=(const ShadowMap&) = delete;

    bool Init(int size);
    // The light's view-projection for a sun shining along `lightDir`, covering
    // a sphere of `radius` around `center`.
    void Fit(Vector3 lightDir, Vector3 center, float radius);
    // Binds the map as the target and clears it; End puts back the viewport.
    void Begin();
    void End(int viewportWidth, int viewportHeight, unsigned framebuffer = 0);

    const Matrix4x4& viewProj() const { return viewProj_; }
    unsigned texture() const { return texture_; }
    int size() const { return size_; }

private:
    unsigned fbo_ = 0;
    unsigned texture_ = 0;
    int size_ = 0;
    Matrix4x4 viewProj_ = Matrix4x4::identity();
};
