#pragma once
// Draws the scene state of the platform with OpenGL 3.3 core: every active
// mesh renderer (re-uploaded only when its mesh's version changed), the sun
// with a shadow map when the level asks for shadows, fog and sky, particles
// as billboards, and line and trail ribbons.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/desktop/ShadowMap.h"
#include "platform/Math.h"
#include "platform/Matrix4x4.h"

class Camera;
class Mesh;

class GlRenderer {
public:
    GlRenderer();
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // Compiles the shaders; false with the reason when the context cannot.
    bool Init(std::string& why);
    // The cameras' view of the scene into the bound framebuffer of this size.
    void DrawScene(int width, int height);

    // The full-screen camera drawn last frame (null when none) and its
    // view-projection, for the report's screen box.
    Camera* lastCamera() const { return lastCamera_; }
    const Matrix4x4& lastViewProj() const { return lastViewProj_; }
    // Mesh uploads since start (a new mesh, or a changed version); those
    // that sent only the span of vertices a dent or a repair changed.
    int64_t uploads() const { return uploads_ + partialUploads_; }
    int64_t partialUploads() const { return partialUploads_; }
    int drawnMeshes() const { return drawnMeshes_; }
    // Meshes with buffers on the GPU now.
    int cachedMeshes() const { return static_cast<int>(meshes_.size()); }

    struct Program;  // a linked shader program with its uniform locations

private:
    struct GpuMesh;
    struct Item;
    GpuMesh* Upload(const std::shared_ptr<Mesh>& mesh);
    void DrawCamera(Camera& cam, int width, int height, bool clears);
    void DrawSky(Camera& cam, const Matrix4x4& viewProj);
    void DrawEffects(Camera& cam, const Matrix4x4& view, const Matrix4x4& viewProj);
    void SweepCache();

    std::unique_ptr<Program> lit_, depth_, unlit_, sky_;
    std::unordered_map<const Mesh*, std::unique_ptr<GpuMesh>> meshes_;
    ShadowMap shadow_;
    bool shadowReady_ = false;
    unsigned skyVao_ = 0;
    unsigned fxVao_ = 0, fxVbo_ = 0;
    Camera* lastCamera_ = nullptr;
    Matrix4x4 lastViewProj_ = Matrix4x4::identity();
    int64_t uploads_ = 0, partialUploads_ = 0;
    int64_t frame_ = 0;
    int drawnMeshes_ = 0;
};
