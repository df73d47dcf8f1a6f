#pragma once
// Draws the frame's render snapshot with OpenGL 3.3 core, and nothing but it:
// each camera's view of its draws (meshes uploaded when their version
// changed, just the changed vertices when that is all), the sun with a
// shadow pass chosen by the quality level, up to eight point and spot lights, fog and sky, particles as
// billboards, and line and trail ribbons.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/desktop/ShadowMap.h"
#include "platform/Math.h"
#include "platform/Matrix4x4.h"
#include "platform/RenderSnapshot.h"

class Mesh;
class RenderTexture;
struct Texture;

class GlRenderer {
public:
    GlRenderer();
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // Compiles the shaders; false with the reason when the context cannot.
    bool Init(std::string& why);
    // The snapshot's views into the bound framebuffer of this size.
    void DrawScene(const RenderSnapshot& snap, int width, int height);

    // The shadow pass for a quality level and the scene's setting: none at
    // level 0 (or when the scene has shadows off), one hard lookup in a
    // smaller map at level 1 (or when the scene asks for hard ones only),
    // four filtered lookups at level 2.
    enum class ShadowTier { None, Hard, Filtered };
    static ShadowTier TierOf(const RenderSnapshot& snap);
    static constexpr int kFilteredShadowMap = 1024;
    static constexpr int kHardShadowMap = 512;
    // Point and spot lights shading one view: the nearest ones it sees.
    static constexpr int kMaxLamps = 8;

    // The full-screen view drawn last frame (null when none; it lives as long
    // as that snapshot) and its view-projection, for the report's screen box.
    const RenderSnapshot::View* lastView() const { return lastView_; }
    const Matrix4x4& lastViewProj() const { return lastViewProj_; }
    // Mesh uploads since start (a new mesh, or a changed version); those
    // that sent only the span of vertices a dent or a repair changed.
    int64_t uploads() const { return uploads_ + partialUploads_; }
    int64_t partialUploads() const { return partialUploads_; }
    int drawnMeshes() const { return drawnMeshes_; }
    // Meshes with buffers on the GPU now.
    int cachedMeshes() const { return static_cast<int>(meshes_.size()); }
    // Milliseconds of last frame's drawing spent on the main thread's own
    // work (culling, sorting, building effects), outside GL calls.
    double cpuMs() const { return cpuMs_; }

    struct Program;  // a linked shader program with its uniform locations

    // The GL texture of a texture with pixels, uploaded when its version changed.
    unsigned TextureOf(const Texture& t);
    // The texture a map view of the last snapshot was drawn into (0 for none).
    unsigned MapTexture(int view) const;
    static constexpr int kMapSize = 256;
    // Frames between two draws of a map's view.
    static constexpr int kMapEvery = 4;

private:
    struct GpuMesh;
    struct GpuTexture;
    struct GpuTarget;
    struct Item;
    enum class CameraClear { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };
    GpuMesh* Upload(const RenderSnapshot::MeshEntry& entry);
    // Into `framebuffer` (the screen's or a target texture's) of that size.
    void DrawView(const RenderSnapshot& snap, const RenderSnapshot::View& cam, int width, int height,
                  unsigned framebuffer, bool withShadows);
    void DrawSky(const RenderSnapshot::View& cam, const Matrix4x4& viewProj);
    void DrawEffects(const RenderSnapshot& snap, const RenderSnapshot::View& cam, const Matrix4x4& viewProj);
    void SweepCache();
    // The colour texture a camera's target texture was drawn into (0 before its first draw).
    unsigned TargetColour(const std::shared_ptr<const RenderTexture>& t);
    // The framebuffer of a target texture, made (when `make`) or remade for its size and generation.
    GpuTarget* Target(const std::shared_ptr<const RenderTexture>& t, bool make);

    std::unique_ptr<Program> lit_, depth_, unlit_, sky_;
    std::unordered_map<const Mesh*, std::unique_ptr<GpuMesh>> meshes_;
    std::unordered_map<const Texture*, std::unique_ptr<GpuTexture>> textures_;
    std::unordered_map<const RenderTexture*, std::unique_ptr<GpuTarget>> targets_;
    int64_t textureUploads_ = 0;
    std::vector<std::shared_ptr<RenderTexture>> mapTargets_;
    std::vector<unsigned> mapColours_;
    std::vector<GpuMesh*> gpu_;  // per snapshot mesh, once uploaded this frame
    ShadowMap shadow_, hardShadow_;
    bool shadowReady_ = false;
    unsigned skyVao_ = 0;
    unsigned fxVao_ = 0, fxVbo_ = 0;
    const RenderSnapshot::View* lastView_ = nullptr;
    Matrix4x4 lastViewProj_ = Matrix4x4::identity();
    int64_t uploads_ = 0, partialUploads_ = 0;
    int64_t frame_ = 0;
    int drawnMeshes_ = 0;
    double cpuMs_ = 0;
};
