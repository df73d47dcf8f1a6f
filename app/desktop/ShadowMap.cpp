/*
 * Renders depth as the light sees it into a texture and works out the matrix that goes with it.
 * Init must come first: it creates the texture and the framebuffer and keeps the size that Fit
 * derives its texel from and Begin uses as viewport. What is drawn between Begin and End lands in
 * the map.
 */
#include "app/desktop/ShadowMap.h"

#include <cmath>

#include "app/desktop/Gl.h"

ShadowMap::~ShadowMap() {
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (texture_) glDeleteTextures(1, &texture_);
}

bool ShadowMap::Init(int size) {
    size_ = size;
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_FLOAT,
                 nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Hardware comparison: each lookup is already a 2x2 filtered test.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture_, 0);
    // Only depth is attached, so colour output is switched off; older GL versions would otherwise
    // call the framebuffer incomplete.
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    const bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return ok;
}

void ShadowMap::Fit(Vector3 lightDir, Vector3 center, float radius) {
    Vector3 f = lightDir.normalized();
    // Snap the centre to whole texels so shadow edges hold still as the camera moves.
    Vector3 up = std::fabs(f.y) > 0.99f ? Vector3(0, 0, 1) : Vector3(0, 1, 0);
    // A nearly vertical light takes Z as its up, since crossing parallel vectors leaves no right
    // axis.
    Vector3 r = Vector3::Cross(up, f).normalized();
    Vector3 u = Vector3::Cross(f, r);
    // World units per texel: radius 50 on a 1024 map gives 100 / 1024, about 0.098.
    const float texel = 2 * radius / static_cast<float>(size_ > 0 ? size_ : 1);
    float cr = std::floor(Vector3::Dot(center, r) / texel) * texel;
    float cu = std::floor(Vector3::Dot(center, u) / texel) * texel;
    // Depth needs no snapping, as a shift along the light moves no texel sideways.
    float cf = Vector3::Dot(center, f);
    Vector3 snapped = r * cr + u * cu + f * cf;
    // Right-handed view looking down -Z along the light.
    Vector3 eye = snapped - f * (radius * 2);
    Matrix4x4 view = Matrix4x4::identity();
    const Vector3 back = f * -1.0f;
    view.SetRow(0, Vector4(r, -Vector3::Dot(r, eye)));
    view.SetRow(1, Vector4(u, -Vector3::Dot(u, eye)));
    view.SetRow(2, Vector4(back, -Vector3::Dot(back, eye)));
    view.SetRow(3, Vector4(0, 0, 0, 1));
    // With the eye two radii back, the sphere spans depths of one to three radii; the rest of the
    // range leaves room for casters outside it.
    viewProj_ = Matrix4x4::Ortho(-radius, radius, -radius, radius, 0.1f, radius * 4) * view;
}

void ShadowMap::Begin() {
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glViewport(0, 0, size_, size_);
    glClear(GL_DEPTH_BUFFER_BIT);
}

void ShadowMap::End(int viewportWidth, int viewportHeight, unsigned framebuffer) {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, viewportWidth, viewportHeight);
}
