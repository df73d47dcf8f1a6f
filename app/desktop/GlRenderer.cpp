/*
 * Draws a render snapshot with OpenGL: camera views into textures first, then the map squares,
 * then the views on screen. DrawScene runs once a frame and sends each view through DrawView,
 * which culls and sorts on the CPU, fills the shadow map, clears, and draws solid meshes,
 * see-through ones and effects in that order. GPU copies of meshes and textures outlive the frame
 * and are sent again when their version changes; SweepCache drops the stale ones. Init has to
 * succeed before the first DrawScene, and a GL context must be current for all of it, destruction
 * included.
 */
#include "app/desktop/GlRenderer.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "app/desktop/Gl.h"
#include "app/desktop/VertexPack.h"
#include "platform/Assets.h"
#include "platform/Log.h"
#include "platform/Mesh.h"
#include "platform/RenderSnapshot.h"
#include "platform/RenderTexture.h"

namespace {
// World position feeds both the camera's and the light's projection, so the shadow lookup matches
// the drawn point. Without texture coordinates the largest part of the normal picks the plane: (0,
// 1, 0) maps by x and z, (0.9, 0.1, 0.2) by z and y. On a tie y wins over x, and x over z.
const char* kLitVs = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aUv;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
uniform mat3 uNormalMat;
// Texture coordinates: the mesh's own, or (without) its faces mapped in
// metres along the model's axes, each face on the plane it mostly faces.
uniform int uHasUv;
uniform vec3 uAxisScale;
out vec3 vWorld;
out vec3 vLocal;
out vec3 vNormal;
out vec4 vColor;
out vec4 vLight;
out vec2 vUv;
void main() {
    vec4 w = uModel * vec4(aPos, 1.0);
    vWorld = w.xyz;
    vLocal = aPos;
    vNormal = uNormalMat * aNormal;
    vColor = aColor;
    if (uHasUv == 1) {
        vUv = aUv;
    } else {
        vec3 m = aPos * uAxisScale;
        vec3 a = abs(aNormal);
        vUv = a.y >= a.x && a.y >= a.z ? m.xz : (a.x >= a.z ? m.zy : m.xy);
    }
    vLight = uLightViewProj * w;
    gl_Position = uViewProj * w;
}
)";

const char* kLitFs = R"(#version 330 core
in vec3 vWorld;
in vec3 vLocal;
in vec3 vNormal;
in vec4 vColor;
in vec4 vLight;
in vec2 vUv;
uniform vec4 uColor;
// "_MainTex" with its scale (xy) and offset (zw).
uniform int uTextured;
uniform sampler2D uMainTex;
uniform vec4 uMainST;
// Water: the reflection texture through its projection, mixed by alpha.
uniform int uReflect;
uniform sampler2D uReflection;
uniform mat4 uReflectProj;
uniform vec3 uAxisScale;
// Paint: a pearl tint at grazing angles, a decal pattern in its own colour,
// and the finish's gloss and metal.
uniform int uPaint;
uniform vec3 uPearl;
uniform int uPattern;
uniform vec4 uDecalColor;
uniform float uDecalScale;
uniform float uGloss;
uniform float uMetal;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uCamPos;
uniform int uFogMode;
uniform vec3 uFogColor;
uniform vec3 uFog;  // start, end, density
uniform int uShadows;  // 0 none, 1 one hard lookup, 2 four filtered ones
uniform float uShadowStrength;
uniform sampler2DShadow uShadowMap;
// Point and spot lights: position and range; colour and the spot's cone
// cosine (below -1.5 for a point light); where a spot shines. Bit i of the
// mask: lamp i lights this draw's layer and reaches it.
const int kLamps = 8;
uniform int uLampCount;
uniform vec4 uLampPos[kLamps];
uniform vec4 uLampColor[kLamps];
uniform vec3 uLampDir[kLamps];
uniform int uLampMask;
out vec4 frag;
vec3 Lamps(vec3 n) {
    vec3 sum = vec3(0.0);
    for (int i = 0; i < uLampCount; ++i) {
        if ((uLampMask & (1 << i)) == 0) continue;
        vec3 l = uLampPos[i].xyz - vWorld;
        float d = length(l);
        float range = uLampPos[i].w;
        if (d >= range) continue;
        l /= max(d, 0.0001);
        float k = 1.0 - d / range;
        float fall = k * k;
        float cone = uLampColor[i].w;
        if (cone > -1.5) fall *= smoothstep(cone, mix(cone, 1.0, 0.25), dot(-l, uLampDir[i]));
        // A lamp right on a surface still lights it a little all round.
        sum += uLampColor[i].rgb * fall * (0.25 + 0.75 * max(dot(n, l), 0.0));
    }
    return sum;
}
float Lit() {
    if (uShadows == 0) return 1.0;
    vec3 p = vLight.xyz / vLight.w * 0.5 + 0.5;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    vec2 t = 1.0 / vec2(textureSize(uShadowMap, 0));
    float bias = 0.0015;
    if (uShadows == 1) return mix(1.0, texture(uShadowMap, vec3(p.xy, p.z - bias)), uShadowStrength);
    float s = texture(uShadowMap, vec3(p.xy + vec2(-0.5, -0.5) * t, p.z - bias));
    s += texture(uShadowMap, vec3(p.xy + vec2(0.5, -0.5) * t, p.z - bias));
    s += texture(uShadowMap, vec3(p.xy + vec2(-0.5, 0.5) * t, p.z - bias));
    s += texture(uShadowMap, vec3(p.xy + vec2(0.5, 0.5) * t, p.z - bias));
    return mix(1.0, s * 0.25, uShadowStrength);
}
// How much of the decal covers this point of the body (0..1).
float Decal() {
    vec3 p = vLocal * uDecalScale * 0.25;
    if (uPattern == 1) return step(0.62, fract(p.x * 0.5 + 0.5));
    if (uPattern == 2) return mod(floor(p.x * 2.0) + floor(p.y * 2.0) + floor(p.z * 2.0), 2.0);
    if (uPattern == 3) {
        float tongue = fract(p.z * 0.8 + 0.35 * abs(fract(p.y * 3.0) - 0.5) * 2.0 + 0.15 * sin(p.x * 9.0));
        return step(tongue, 0.38) * step(p.y, 0.55 * uDecalScale * 0.25);
    }
    if (uPattern == 4) {
        float grain = fract(p.x * 0.7 + 0.25 * sin(p.z * 1.3 + p.y * 2.1) + 0.05 * sin(p.z * 23.0));
        return 0.35 + 0.65 * smoothstep(0.2, 0.5, grain) * (1.0 - smoothstep(0.6, 0.9, grain));
    }
    return 0.0;
}
void main() {
    vec3 n = normalize(vNormal);
    vec3 v = normalize(uCamPos - vWorld);
    // Meshes are drawn two-sided: light the face we see.
    if (dot(n, v) < 0.0) n = -n;
    vec4 base = uColor * vColor;
    if (uTextured == 1) base *= texture(uMainTex, vUv * uMainST.xy + uMainST.zw);
    float metal = 0.0, expo = 32.0, strength = 0.2;
    if (uPaint == 1) {
        if (uPattern > 0) base.rgb = mix(base.rgb, uDecalColor.rgb, Decal() * uDecalColor.a);
        base.rgb = mix(base.rgb, uPearl, pow(1.0 - max(dot(n, v), 0.0), 2.0) * 0.6);
        metal = uMetal;
        expo = mix(6.0, 96.0, uGloss);
        strength = mix(0.03, 0.7, uGloss);
    }
    float diff = max(dot(n, uToLight), 0.0);
    vec3 h = normalize(uToLight + v);
    float spec = diff > 0.0 ? pow(max(dot(n, h), 0.0), expo) * strength : 0.0;
    float lit = diff > 0.0 ? Lit() : 1.0;
    vec3 shine = mix(uLightColor, uLightColor * base.rgb * 1.6, metal);
    vec3 lamps = uLampMask != 0 ? Lamps(n) : vec3(0.0);
    vec3 c = base.rgb * (uAmbient + lamps + uLightColor * diff * lit * (1.0 - 0.4 * metal)) + shine * spec * lit;
    if (uReflect == 1) {
        // The projection takes world points scaled by the water's own scale.
        vec4 p = uReflectProj * vec4(vWorld * uAxisScale, 1.0);
        c = mix(c, texture(uReflection, p.xy / p.w).rgb, 0.65);
    }
    float d = length(uCamPos - vWorld);
    float f = 1.0;
    if (uFogMode == 1) f = clamp((uFog.y - d) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0);
    else if (uFogMode == 2) f = exp(-uFog.z * d);
    else if (uFogMode == 3) { float e = uFog.z * d; f = exp(-e * e); }
    frag = vec4(mix(uFogColor, c, f), base.a);
}
)";

// Position sits at location 0 as in the lit shader, so the same mesh vertex arrays serve the
// shadow pass; the other attributes are simply not read.
const char* kDepthVs = R"(#version 330 core
layout(location = 0) in vec3 aPos;
uniform mat4 uModel;
uniform mat4 uViewProj;
void main() { gl_Position = uViewProj * uModel * vec4(aPos, 1.0); }
)";
// Nothing to output: the fixed depth write after the fragment stage is all the shadow map needs.
const char* kDepthFs = R"(#version 330 core
void main() {}
)";

// Particles and ribbons: coloured, optionally a soft round sprite.
const char* kUnlitVs = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec2 aUv;
uniform mat4 uViewProj;
out vec4 vColor;
out vec2 vUv;
void main() {
    vColor = aColor;
    vUv = aUv;
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";
// A negative u marks a ribbon vertex and skips the round fade. For a sprite, (0.5, 0.5) is the
// centre at full alpha and (1, 0.5) lies on the rim at zero. Almost invisible fragments are
// dropped before blending.
const char* kUnlitFs = R"(#version 330 core
in vec4 vColor;
in vec2 vUv;
out vec4 frag;
void main() {
    float a = vColor.a;
    if (vUv.x >= 0.0) a *= 1.0 - smoothstep(0.5, 1.0, length(vUv * 2.0 - 1.0));
    if (a <= 0.003) discard;
    frag = vec4(vColor.rgb, a);
}
)";

// A gradient sky behind everything, from the view ray's height.
const char* kSkyVs = R"(#version 330 core
out vec2 vNdc;
void main() {
    vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2) * 2.0 - 1.0;
    vNdc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";
// Unprojects the same screen point on the near and the far plane; their difference is the view
// ray, whatever the camera's position. The exponents below 1 make the colour leave the horizon
// quickly and settle towards the top and the ground.
const char* kSkyFs = R"(#version 330 core
in vec2 vNdc;
uniform mat4 uInvViewProj;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uGround;
out vec4 frag;
void main() {
    vec4 a = uInvViewProj * vec4(vNdc, -1.0, 1.0);
    vec4 b = uInvViewProj * vec4(vNdc, 1.0, 1.0);
    vec3 dir = normalize(b.xyz / b.w - a.xyz / a.w);
    vec3 c = dir.y >= 0.0 ? mix(uHorizon, uTop, pow(dir.y, 0.6)) : mix(uHorizon, uGround, pow(-dir.y, 0.4));
    frag = vec4(c, 1.0);
}
)";

// Returns 0 with the compiler's log in `why` on failure, and the failed shader is already deleted
// then. On success the caller owns the shader. The log is cut to fit the buffer, with its
// terminating zero.
GLuint Compile(GLenum kind, const char* src, std::string& why) {
    GLuint s = glCreateShader(kind);
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        why = std::string("shader does not compile: ") + log;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

// GL_FALSE means no transposing: GL reads the 16 floats column by column, so the matrix has to be
// stored that way.
void SetMat4(GLint loc, const Matrix4x4& m) { glUniformMatrix4fv(loc, 1, GL_FALSE, m.m); }
void SetColor3(GLint loc, Color c) { glUniform3f(loc, c.r, c.g, c.b); }

// Planes of the view frustum (a, b, c, d with the inside positive), from a view-projection.
struct Frustum {
    Vector4 planes[6];
    // A point is inside when -w <= x <= w in clip space, and likewise for y and z. Each half is a
    // sum or difference of the last row and another: w + x >= 0 gives r3 + r0, the left plane.
    // Dividing by the normal's length turns a plane's value into a distance in world units, which
    // Sees compares with a radius.
    explicit Frustum(const Matrix4x4& m) {
        const Vector4 r0 = m.GetRow(0), r1 = m.GetRow(1), r2 = m.GetRow(2), r3 = m.GetRow(3);
        planes[0] = r3 + r0;
        planes[1] = r3 - r0;
        planes[2] = r3 + r1;
        planes[3] = r3 - r1;
        planes[4] = r3 + r2;
        planes[5] = r3 - r2;
        for (auto& p : planes) {
            float len = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
            // A plane with no direction stays as it is rather than being divided by zero.
            if (len > 0) p = p * (1.0f / len);
        }
    }
    // Rejects a sphere once it lies wholly outside one plane. A sphere near a corner may pass
    // without being visible, which costs a draw but doesn't lose a mesh.
    bool Sees(Vector3 c, float radius) const {
        for (const auto& p : planes)
            if (p.x * c.x + p.y * c.y + p.z * c.z + p.w < -radius) return false;
        return true;
    }
};

// The largest stretch along the model's axes, so a scaled bounding sphere still covers an unevenly
// scaled mesh: scales of 1, 2 and 0.5 turn a radius of 3 into 6.
float MaxScale(const Matrix4x4& m) {
    float sx = m.GetColumn(0).xyz().magnitude(), sy = m.GetColumn(1).xyz().magnitude(),
          sz = m.GetColumn(2).xyz().magnitude();
    return std::max(sx, std::max(sy, sz));
}

}  // namespace

struct GlRenderer::Program {
    GLuint id = 0;
    std::unordered_map<std::string, GLint> locations;
    // Asks GL once per name and keeps the answer. A name the linked program doesn't use gives -1,
    // which is kept too; GL ignores uniform calls at that location.
    GLint operator[](const char* name) {
        auto it = locations.find(name);
        if (it != locations.end()) return it->second;
        GLint loc = glGetUniformLocation(id, name);
        locations.emplace(name, loc);
        return loc;
    }
    ~Program() {
        if (id) glDeleteProgram(id);
    }
};

struct GlRenderer::GpuMesh {
    // Weak, so the cache doesn't keep a mesh alive; it also tells a live mesh from a new one at
    // the same address.
    std::weak_ptr<const Mesh> owner;
    // All bits set stands for nothing uploaded yet, and Upload tests for exactly this value.
    uint64_t version = ~0ull;
    GLuint vao = 0, vbo = 0, ebo = 0;
    GLsizei indexCount = 0;
    int vertexCount = 0;
    bool hasUv = false;
    // Bytes allocated on the GPU, not bytes in use: a smaller mesh refills the buffer and leaves
    // these as they are.
    size_t vboBytes = 0, eboBytes = 0;
    // Local bounds of the uploaded vertices (a span sent alone only grows them).
    Vector3 lo, hi;
    Vector3 center;
    float radius = 0;
    // Frame number of the last Upload call, the age that SweepCache goes by.
    int64_t lastUsed = 0;
    ~GpuMesh() {
        if (ebo) glDeleteBuffers(1, &ebo);
        if (vbo) glDeleteBuffers(1, &vbo);
        if (vao) glDeleteVertexArrays(1, &vao);
    }
};

struct GlRenderer::Item {
    // Borrowed from the mesh cache, as `draw` is from the snapshot: an item is good for one
    // DrawView and must not be kept past it.
    GpuMesh* gpu;
    Matrix4x4 model;
    Color color;
    // Straight-line distance from the camera to the centre of the bounds, used for sorting. The
    // layer culling in DrawView uses the depth along the view direction instead.
    float distance;
    RenderSnapshot::Paint paint;
    // Bit i stands for the i-th lamp in this view's own sorted list, so a mask means nothing in
    // another view.
    int lampMask = 0;
    const RenderSnapshot::Draw* draw = nullptr;
};

struct GlRenderer::GpuTarget {
    std::weak_ptr<const RenderTexture> owner;
    int generation = -1, width = 0, height = 0;
    GLuint fbo = 0, colour = 0, depth = 0;
    // Set after the first view is drawn into it. Until then the texture's contents are undefined
    // and TargetColour reports none.
    bool drawn = false;
    ~GpuTarget() {
        if (fbo) glDeleteFramebuffers(1, &fbo);
        if (colour) glDeleteTextures(1, &colour);
        if (depth) glDeleteRenderbuffers(1, &depth);
    }
};

struct GlRenderer::GpuTexture {
    // Starts at a value meant to differ from the texture's version, so the first TextureOf call
    // uploads.
    uint64_t version = ~0ull;
    GLuint id = 0;
    int64_t lastUsed = 0;
    ~GpuTexture() {
        if (id) glDeleteTextures(1, &id);
    }
};

namespace {
std::unique_ptr<GlRenderer::Program> Link(const char* vs, const char* fs, std::string& why);
}

GlRenderer::GlRenderer() = default;

// The caches are emptied here by hand, and their entries delete their GL objects as they go. The
// context therefore has to outlive the renderer.
GlRenderer::~GlRenderer() {
    meshes_.clear();
    textures_.clear();
    targets_.clear();
    mapTargets_.clear();
    if (fxVbo_) glDeleteBuffers(1, &fxVbo_);
    if (fxVao_) glDeleteVertexArrays(1, &fxVao_);
    if (skyVao_) glDeleteVertexArrays(1, &skyVao_);
}

namespace {
// Null with the reason in `why` when either shader fails to compile or the pair doesn't link.
// After a failed link the program is deleted by its owner `p` on return.
std::unique_ptr<GlRenderer::Program> Link(const char* vs, const char* fs, std::string& why) {
    GLuint v = Compile(GL_VERTEX_SHADER, vs, why);
    if (!v) return nullptr;
    GLuint f = Compile(GL_FRAGMENT_SHADER, fs, why);
    if (!f) {
        glDeleteShader(v);
        return nullptr;
    }
    auto p = std::make_unique<GlRenderer::Program>();
    p->id = glCreateProgram();
    glAttachShader(p->id, v);
    glAttachShader(p->id, f);
    glLinkProgram(p->id);
    // Deleting an attached shader just marks it; GL frees it together with the program. Done
    // before the link check, so both outcomes are covered.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p->id, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetProgramInfoLog(p->id, sizeof log, nullptr, log);
        why = std::string("shaders do not link: ") + log;
        return nullptr;
    }
    return p;
}
}  // namespace

// Each program is linked only if the one before it succeeded. `why` thus holds the first failure,
// and a non-null sky_ proves that all four exist. Missing shadow maps are no failure: the window
// then draws without shadows.
bool GlRenderer::Init(std::string& why) {
    lit_ = Link(kLitVs, kLitFs, why);
    depth_ = lit_ ? Link(kDepthVs, kDepthFs, why) : nullptr;
    unlit_ = depth_ ? Link(kUnlitVs, kUnlitFs, why) : nullptr;
    sky_ = unlit_ ? Link(kSkyVs, kSkyFs, why) : nullptr;
    if (!sky_) return false;
    // Has no attributes at all; the core profile still demands a bound vertex array for a draw
    // call.
    glGenVertexArrays(1, &skyVao_);
    glGenVertexArrays(1, &fxVao_);
    glGenBuffers(1, &fxVbo_);
    glBindVertexArray(fxVao_);
    glBindBuffer(GL_ARRAY_BUFFER, fxVbo_);
    // Nine floats a vertex: position at 0, colour at 3, texture coordinates at 7. The `vertex`
    // helper in DrawEffects writes in this order, so the two must change together.
    const GLsizei stride = 9 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(7 * sizeof(float)));
    glBindVertexArray(0);
    // The second map isn't tried when the first fails, and either failure turns shadows off for
    // good.
    shadowReady_ = shadow_.Init(kFilteredShadowMap) && hardShadow_.Init(kHardShadowMap);
    if (!shadowReady_) Debug::LogWarning("window: no shadow map on this GPU; drawing without shadows");
    return true;
}

GlRenderer::ShadowTier GlRenderer::TierOf(const RenderSnapshot& s) {
    // The quality level chooses the pass; the scene may ask for less.
    if (s.qualityLevel <= 0 || s.shadows <= 0) return ShadowTier::None;
    // The lower of the two settings wins: quality 2 with shadows 1 is hard, and so is quality 1
    // with shadows 2.
    if (s.qualityLevel == 1 || s.shadows == 1) return ShadowTier::Hard;
    return ShadowTier::Filtered;
}

// Brings the GPU copy of a mesh up to date and returns it. It either sends nothing, sends the span
// of vertices that moved, or sends everything again. DrawView calls this once per mesh and frame,
// and the pointer stays valid until the cache entry is dropped.
GlRenderer::GpuMesh* GlRenderer::Upload(const RenderSnapshot::MeshEntry& entry) {
    const Mesh* mesh = entry.mesh.get();
    auto& slot = meshes_[mesh];
    // A new mesh at the address of a freed one is a new mesh.
    if (slot && slot->owner.lock() != entry.mesh) slot.reset();
    if (!slot) {
        slot = std::make_unique<GpuMesh>();
        slot->owner = entry.mesh;
        glGenVertexArrays(1, &slot->vao);
        glGenBuffers(1, &slot->vbo);
        glGenBuffers(1, &slot->ebo);
        // The vertex array records the attribute layout, the buffer behind each attribute and the
        // index buffer. Drawing later needs just this one bind.
        glBindVertexArray(slot->vao);
        glBindBuffer(GL_ARRAY_BUFFER, slot->vbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, slot->ebo);
        const GLsizei stride = vertexpack::kFloats * sizeof(float);
        // Position at 0, normal at 3, colour at 6, texture coordinates at 10, counted in floats.
        // The offsets have to match the order in which vertexpack::Pack writes and the locations
        // in the lit shader.
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(10 * sizeof(float)));
        // Unbound before anything else touches an index buffer, because such a bind would be
        // recorded in this mesh's array.
        glBindVertexArray(0);
    }
    GpuMesh* gpu = slot.get();
    gpu->lastUsed = frame_;
    const vertexpack::Send send =
        vertexpack::WhatToSend(*mesh, gpu->version != ~0ull, gpu->version, gpu->vertexCount);
    if (!send.full) {
        // Only the vertices a dent or a repair moved (their normals with them).
        if (send.span.count > 0) {
            std::vector<float> data;
            vertexpack::Pack(*mesh, mesh->normals(), send.span.first, send.span.count, data);
            glBindBuffer(GL_ARRAY_BUFFER, gpu->vbo);
            const GLintptr stride = vertexpack::kFloats * sizeof(float);
            glBufferSubData(GL_ARRAY_BUFFER, send.span.first * stride, send.span.count * stride, data.data());
            glBindBuffer(GL_ARRAY_BUFFER, 0);
            const auto& v = mesh->vertices();
            // Shrinking the bounds would take a pass over all vertices. Bounds that are too large
            // merely let a mesh through culling that could have been skipped.
            for (int i = send.span.first; i < send.span.first + send.span.count; ++i) {
                gpu->lo = Vector3::Min(gpu->lo, v[static_cast<size_t>(i)]);
                gpu->hi = Vector3::Max(gpu->hi, v[static_cast<size_t>(i)]);
            }
            gpu->center = (gpu->lo + gpu->hi) * 0.5f;
            gpu->radius = ((gpu->hi - gpu->lo) * 0.5f).magnitude();
            ++partialUploads_;
        }
        // Also reached when the span is empty: the version moved on without any vertex to send.
        gpu->version = mesh->version();
        return gpu;
    }

    const auto& v = mesh->vertices();
    const auto& tris = mesh->triangles();
    const size_t n = v.size();
    std::vector<Vector3> scratch;
    std::vector<float> data;
    vertexpack::Pack(*mesh, vertexpack::DrawNormals(*mesh, scratch), 0, static_cast<int>(n), data);
    // Inverted on purpose, so the first vertex replaces both corners.
    Vector3 mn(1e30f, 1e30f, 1e30f), mx(-1e30f, -1e30f, -1e30f);
    for (size_t i = 0; i < n; ++i) {
        mn = Vector3::Min(mn, v[i]);
        mx = Vector3::Max(mx, v[i]);
    }
    // Indices outside the vertices would read past the buffer: drop those triangles.
    std::vector<GLuint> idx;
    idx.reserve(tris.size());
    // An incomplete triangle at the end is ignored: seven indices give two triangles.
    for (size_t i = 0; i + 2 < tris.size(); i += 3) {
        // The sign is tested before the cast, since a negative index would turn into a huge
        // unsigned one.
        if (tris[i] < 0 || tris[i + 1] < 0 || tris[i + 2] < 0 || static_cast<size_t>(tris[i]) >= n ||
            static_cast<size_t>(tris[i + 1]) >= n || static_cast<size_t>(tris[i + 2]) >= n)
            continue;
        idx.insert(idx.end(), {static_cast<GLuint>(tris[i]), static_cast<GLuint>(tris[i + 1]),
                               static_cast<GLuint>(tris[i + 2])});
    }
    const GLenum usage = mesh->isDynamic() ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW;
    // Must be bound before the index data is sent: the GL_ELEMENT_ARRAY_BUFFER target below means
    // the buffer recorded in this vertex array.
    glBindVertexArray(gpu->vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu->vbo);
    const size_t vbytes = data.size() * sizeof(float);
    // Refills the existing storage when the data fits, and allocates only to grow. Empty data
    // takes the other branch and leaves a buffer of size zero.
    if (vbytes <= gpu->vboBytes && vbytes > 0) {
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vbytes), data.data());
    } else {
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vbytes), data.data(), usage);
        gpu->vboBytes = vbytes;
    }
    const size_t ibytes = idx.size() * sizeof(GLuint);
    if (ibytes <= gpu->eboBytes && ibytes > 0) {
        glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(ibytes), idx.data());
    } else {
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(ibytes), idx.data(), usage);
        gpu->eboBytes = ibytes;
    }
    glBindVertexArray(0);
    // May be 0 when no triangle was usable; DrawView then skips the mesh.
    gpu->indexCount = static_cast<GLsizei>(idx.size());
    gpu->vertexCount = static_cast<int>(n);
    // Counts only with one coordinate per vertex; otherwise the lit shader maps the faces by their
    // plane.
    gpu->hasUv = mesh->uv().size() == n;
    gpu->lo = mn;
    gpu->hi = mx;
    // Without vertices the corners still hold their inverted start values, so an empty mesh gets a
    // zero centre and radius.
    gpu->center = n ? (mn + mx) * 0.5f : Vector3();
    gpu->radius = n ? ((mx - mn) * 0.5f).magnitude() : 0;
    gpu->version = entry.version;
    ++uploads_;
    return gpu;
}

// Finds the framebuffer for a texture, and with `make` creates it when none matches. Returns null
// when there is none or the driver rejects it. Creating one leaves it bound as the current
// framebuffer, so callers bind what they need afterwards.
GlRenderer::GpuTarget* GlRenderer::Target(const std::shared_ptr<const RenderTexture>& t, bool make) {
    auto& slot = targets_[t.get()];
    // A new texture at the address of a freed one, or one created again, is a new target.
    if (slot && (slot->owner.lock() != t || slot->generation != t->generation() || slot->width != t->width ||
                 slot->height != t->height))
        slot.reset();
    if (!slot && make) {
        slot = std::make_unique<GpuTarget>();
        slot->owner = t;
        slot->generation = t->generation();
        slot->width = t->width;
        slot->height = t->height;
        glGenTextures(1, &slot->colour);
        glBindTexture(GL_TEXTURE_2D, slot->colour);
        // No pixels given: this reserves storage and leaves the contents undefined.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t->width, t->height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        // The default minifying filter expects mipmaps. This texture has none and would not be
        // sampled properly with it.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glGenRenderbuffers(1, &slot->depth);
        glBindRenderbuffer(GL_RENDERBUFFER, slot->depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, t->width, t->height);
        glGenFramebuffers(1, &slot->fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, slot->fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, slot->colour, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, slot->depth);
        // A rejected target isn't kept, so the next call with `make` tries again and warns again.
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            Debug::LogWarning("window: cannot draw into the texture " + t->name);
            slot.reset();
        }
    }
    return slot.get();
}

// Looks up without creating. A 0 here makes DrawView switch the reflection off for that mesh.
unsigned GlRenderer::TargetColour(const std::shared_ptr<const RenderTexture>& t) {
    GpuTarget* target = Target(t, false);
    // Not drawn into yet: nothing to show.
    return target && target->drawn ? target->colour : 0;
}

// Index into the map views of the last DrawScene. Gives 0 outside the range, and also for a map
// whose target could not be made.
unsigned GlRenderer::MapTexture(int view) const {
    return view >= 0 && static_cast<size_t>(view) < mapColours_.size()
               ? mapColours_[static_cast<size_t>(view)]
               : 0;
}

unsigned GlRenderer::TextureOf(const Texture& t) {
    auto& slot = textures_[&t];
    if (!slot) {
        slot = std::make_unique<GpuTexture>();
        glGenTextures(1, &slot->id);
    }
    slot->lastUsed = frame_;
    // Pixels, wrapping and filters are all set inside this block, so changing `repeat` or `smooth`
    // takes effect with the next version.
    if (slot->version != t.version) {
        glBindTexture(GL_TEXTURE_2D, slot->id);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width, t.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     t.pixels.data());
        // Must follow the upload, as the smaller levels are computed from the one just sent. The
        // smooth filter below samples them; the other one reads the full-size level.
        glGenerateMipmap(GL_TEXTURE_2D);
        const GLint wrap = t.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                        t.smooth ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, t.smooth ? GL_LINEAR : GL_NEAREST);
        slot->version = t.version;
        ++textureUploads_;
    }
    return slot->id;
}

void GlRenderer::SweepCache() {
    for (auto it = targets_.begin(); it != targets_.end();) {
        if (it->second->owner.expired())
            it = targets_.erase(it);
        else
            ++it;
    }
    for (auto it = textures_.begin(); it != textures_.end();) {
        // Age alone decides for textures. A sweep comes every 120 frames, so an unused one goes
        // after 601 to 720 frames; drawing it later uploads it again.
        if (frame_ - it->second->lastUsed > 600)
            it = textures_.erase(it);
        else
            ++it;
    }
    // Meshes gone, or not drawn for a while (a level left behind), give their buffers back.
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (it->second->owner.expired() || frame_ - it->second->lastUsed > 600)
            it = meshes_.erase(it);
        else
            ++it;
    }
}

// Draws one snapshot into whatever framebuffer is bound on entry. That binding is read first,
// because the texture and map passes replace it, and is restored before the window is cleared.
// Views on screen follow in list order, later ones over earlier ones.
void GlRenderer::DrawScene(const RenderSnapshot& snap, int width, int height) {
    ++frame_;
    drawnMeshes_ = 0;
    cpuMs_ = 0;
    // Cleared first, so a frame without views leaves no pointer into an older snapshot.
    lastView_ = nullptr;
    GLint screen = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &screen);
    // One slot per mesh of this snapshot, null until some view needs it. Upload thereby runs at
    // most once per mesh and frame, however many views draw it.
    gpu_.assign(snap.meshes.size(), nullptr);
    // Cameras drawing into textures first: the screen's materials sample them.
    for (const RenderSnapshot::View& v : snap.textureViews) {
        if (!v.target) continue;
        GpuTarget* target = Target(v.target, true);
        if (!target) continue;
        glBindFramebuffer(GL_FRAMEBUFFER, target->fbo);
        DrawView(snap, v, target->width, target->height, target->fbo, false);
        target->drawn = true;
    }
    // The maps' top-down squares, each into a texture of our own.
    while (mapTargets_.size() < snap.mapViews.size()) {
        // The pool grows to the largest number of maps asked for. Holding the textures here also
        // keeps their entries in targets_ from expiring.
        auto t = std::make_shared<RenderTexture>(kMapSize, kMapSize, 24);
        t->name = "map" + std::to_string(mapTargets_.size());
        t->Create();
        mapTargets_.push_back(std::move(t));
    }
    mapColours_.assign(snap.mapViews.size(), 0);
    // Adding the index spreads the redraws over frames. If kMapEvery were 4, map 0 would redraw on
    // frames 4 and 8, and map 1 on 3 and 7. A map not drawn yet doesn't wait for its turn.
    for (size_t i = 0; i < snap.mapViews.size(); ++i) {
        GpuTarget* target = Target(mapTargets_[i], true);
        if (!target) continue;
        // A map is redrawn every few frames (its markers move every frame on top).
        if (target->drawn && (frame_ + static_cast<int64_t>(i)) % kMapEvery != 0) {
            mapColours_[i] = target->colour;
            continue;
        }
        glBindFramebuffer(GL_FRAMEBUFFER, target->fbo);
        DrawView(snap, snap.mapViews[i], target->width, target->height, target->fbo, false);
        target->drawn = true;
        mapColours_[i] = target->colour;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(screen));
    glViewport(0, 0, width, height);
    glClearColor(0, 0, 0, 1);
    // Views need not cover the window; what they leave free stays black.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    for (size_t i = 0; i < snap.views.size(); ++i) {
        DrawView(snap, snap.views[i], width, height, static_cast<unsigned>(screen), true);
        if (i == 0) {
            // Points into the caller's snapshot and is valid only as long as that lives. The first
            // view alone is remembered.
            lastView_ = &snap.views[i];
            lastViewProj_ = snap.views[i].projection * snap.views[i].view;
        }
    }
    // A view may have set a smaller rectangle; whatever is drawn after the scene gets the full
    // size back.
    glViewport(0, 0, width, height);
    // Done last, when no view holds pointers into the caches any more. The mesh slots filled this
    // frame are reset at the start of the next.
    if (frame_ % 120 == 0) SweepCache();
}

// Draws one camera into `framebuffer`, which must already be bound. All culling and sorting comes
// first, so the GL work after it just walks finished lists. It ends with depth writes on and
// blending off, which the next clear and view rely on.
void GlRenderer::DrawView(const RenderSnapshot& snap, const RenderSnapshot::View& cam, int width, int height,
                          unsigned framebuffer, bool withShadows) {
    using Clock = std::chrono::steady_clock;
    auto cpuStart = Clock::now();
    // Adds the time since cpuStart. To resume after GL work, cpuStart is set anew, otherwise that
    // work would be counted at the next stop.
    auto cpuStop = [&] {
        cpuMs_ += std::chrono::duration<double, std::milli>(Clock::now() - cpuStart).count();
    };
    const Rect r = cam.rect;
    // The camera's rectangle is in fractions of the target: x 0.5 and width 0.5 on 1280 pixels
    // start at 640 and span 640.
    const int vx = static_cast<int>(r.x * static_cast<float>(width)),
              vy = static_cast<int>(r.y * static_cast<float>(height));
    // At least one pixel, so a tiny rectangle never rounds to an empty viewport.
    const int vw = std::max(1, static_cast<int>(r.width * static_cast<float>(width))),
              vh = std::max(1, static_cast<int>(r.height * static_cast<float>(height)));
    const Matrix4x4 viewProj = cam.projection * cam.view;
    const Vector3 camPos = cam.position;
    const Vector3 camFwd = cam.forward;

    // What this camera sees.
    const Frustum frustum(viewProj);
    std::vector<Item> opaque, transparent, casters;
    const ShadowTier tier = shadowReady_ ? TierOf(snap) : ShadowTier::None;
    const bool wantShadows = withShadows && tier != ShadowTier::None && snap.sun.present;
    ShadowMap& map = tier == ShadowTier::Hard ? hardShadow_ : shadow_;
    // Half the shadow distance, at most 30. With the centre that far ahead, the covered stretch
    // runs from the camera to twice the radius: a distance of 100 is capped to 60 and gives 30.
    const float shadowRadius = std::min(snap.shadowDistance, 60.0f) * 0.5f;
    const Vector3 shadowCenter = camPos + camFwd * shadowRadius;
    // The lamps this view can see, nearest first, as many as the shader takes.
    std::vector<const RenderSnapshot::Lamp*> lamps;
    for (const RenderSnapshot::Lamp& l : snap.lamps)
        if (frustum.Sees(l.position, l.range)) lamps.push_back(&l);
    std::sort(lamps.begin(), lamps.end(), [&](const RenderSnapshot::Lamp* a, const RenderSnapshot::Lamp* b) {
        // Nearest by the edge of its reach, not by its centre: a lamp 20 away with range 15 counts
        // as 5 and comes before one 10 away with range 2, which counts as 8.
        return (a->position - camPos).magnitude() - a->range < (b->position - camPos).magnitude() - b->range;
    });
    // kMaxLamps also sizes the uniform uploads below and has to agree with kLamps in the lit
    // shader.
    if (lamps.size() > static_cast<size_t>(kMaxLamps)) lamps.resize(kMaxLamps);
    const auto& draws = snap.drawLists[cam.draws];
    for (const RenderSnapshot::Draw& d : draws) {
        const bool inMask = (cam.cullingMask & (1 << d.layer)) != 0;
        // Independent of the camera's layer mask: a mesh this camera doesn't draw can still throw
        // a shadow into its picture.
        const bool castsHere = wantShadows && d.castShadows;
        if (!inMask && !castsHere) continue;
        // A reference, so the result of Upload lands in the shared slot and later views find it.
        GpuMesh*& gpu = gpu_[d.mesh];
        if (!gpu) {
            // Uploads are GL work: kept out of the main thread's own figure.
            cpuStop();
            gpu = Upload(snap.meshes[d.mesh]);
            cpuStart = Clock::now();
        }
        if (gpu->indexCount == 0) continue;
        const Vector3 center = d.model.MultiplyPoint3x4(gpu->center);
        const float radius = gpu->radius * MaxScale(d.model);
        // Depth along the view direction, negative behind the camera. Less the radius and held at
        // 0, it becomes the near edge for the layer's cull distance.
        const float distance = Vector3::Dot(center - camPos, camFwd);
        Item item{gpu, d.model, d.color, (center - camPos).magnitude(), d.paint, 0, &d};
        // Tested against the shadowed area rather than the frustum, because something behind the
        // camera can cast a shadow into view.
        if (castsHere && (center - shadowCenter).magnitude() < shadowRadius * 1.5f + radius)
            casters.push_back(item);
        if (!inMask || !frustum.Sees(center, radius) || cam.Culls(d.layer, std::max(0.0f, distance - radius)))
            continue;
        for (size_t i = 0; i < lamps.size(); ++i) {
            const RenderSnapshot::Lamp& lamp = *lamps[i];
            // The lamp's sphere has to touch the mesh's: range 10 and radius 2 still meet at a
            // distance of 11. Lamps that miss cost the shader one skipped step.
            if ((lamp.cullingMask & (1 << d.layer)) &&
                (center - lamp.position).magnitude() < lamp.range + radius)
                item.lampMask |= 1 << i;
        }
        (d.transparent ? transparent : opaque).push_back(item);
    }
    // Front to back for the depth test's sake; see-through ones after, back to front.
    std::sort(opaque.begin(), opaque.end(),
              [](const Item& a, const Item& b) { return a.distance < b.distance; });
    std::sort(transparent.begin(), transparent.end(),
              [](const Item& a, const Item& b) { return a.distance > b.distance; });
    cpuStop();

    // Shadows first, into their own target.
    const bool shadows = wantShadows && !casters.empty();
    if (shadows) {
        // Fitted before Begin, since the depth pass and the lit pass must use the same light
        // projection.
        map.Fit(snap.sun.forward, shadowCenter, shadowRadius * 1.4f);
        map.Begin();
        glEnable(GL_DEPTH_TEST);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
        glEnable(GL_POLYGON_OFFSET_FILL);
        // Pushes the stored depths slightly away from the light. Together with the bias in the lit
        // shader this keeps surfaces from shadowing themselves in stripes.
        glPolygonOffset(1.5f, 2.0f);
        glUseProgram(depth_->id);
        SetMat4((*depth_)["uViewProj"], map.viewProj());
        for (const Item& it : casters) {
            SetMat4((*depth_)["uModel"], it.model);
            glBindVertexArray(it.gpu->vao);
            glDrawElements(GL_TRIANGLES, it.gpu->indexCount, GL_UNSIGNED_INT, nullptr);
        }
        glDisable(GL_POLYGON_OFFSET_FILL);
        // End is given the view's own framebuffer and size, because the clears and draws that
        // follow belong there.
        map.End(width, height, framebuffer);
    }

    glViewport(vx, vy, vw, vh);
    glEnable(GL_SCISSOR_TEST);
    // glClear ignores the viewport; the scissor box is what keeps a view's clear out of its
    // neighbours.
    glScissor(vx, vy, vw, vh);
    // Clearing depth has no effect while depth writes are off.
    glDepthMask(GL_TRUE);
    switch (static_cast<CameraClear>(cam.clearFlags)) {
        case CameraClear::Skybox:
            glClear(GL_DEPTH_BUFFER_BIT);
            DrawSky(cam, viewProj);
            break;
        case CameraClear::SolidColor:
            glClearColor(cam.backgroundColor.r, cam.backgroundColor.g, cam.backgroundColor.b, 1);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        // Keeps the colours already there, so this view is laid over the ones before it and isn't
        // hidden by their depth.
        case CameraClear::Depth:
            glClear(GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClear::Nothing:
            break;
    }
    glDisable(GL_SCISSOR_TEST);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_CULL_FACE);
    glUseProgram(lit_->id);
    Program& p = *lit_;
    SetMat4(p["uViewProj"], viewProj);
    // Sent even without a shadow pass; uShadows is 0 then and the shader doesn't look the map up.
    SetMat4(p["uLightViewProj"], map.viewProj());
    glUniform3f(p["uCamPos"], camPos.x, camPos.y, camPos.z);
    glUniform3f(p["uAmbient"], snap.ambient.r, snap.ambient.g, snap.ambient.b);
    if (snap.sun.present) {
        const Vector3 toLight = snap.sun.forward * -1.0f;
        glUniform3f(p["uToLight"], toLight.x, toLight.y, toLight.z);
        SetColor3(p["uLightColor"], snap.sun.color);
    } else {
        // Black light removes both the diffuse part and the highlight. The direction still has to
        // be a unit vector, as the shader adds it to the view direction and normalises the sum.
        glUniform3f(p["uToLight"], 0, 1, 0);
        glUniform3f(p["uLightColor"], 0, 0, 0);
    }
    glUniform1i(p["uFogMode"], snap.fog ? snap.fogMode : 0);
    SetColor3(p["uFogColor"], snap.fogColor);
    glUniform3f(p["uFog"], snap.fogStart, snap.fogEnd, snap.fogDensity);
    glUniform1i(p["uShadows"], shadows ? (tier == ShadowTier::Hard ? 1 : 2) : 0);
    // Full strength takes away 70 per cent of the sunlight, so a shadowed face keeps 30 per cent
    // plus the ambient light.
    glUniform1f(p["uShadowStrength"],
                snap.sun.present ? Mathf::Clamp01(snap.sun.shadowStrength) * 0.7f : 0.0f);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, map.texture());
    glUniform1i(p["uShadowMap"], 0);
    // Samplers start out on unit 0, and two sampler types on one unit make a draw call fail. Both
    // colour samplers therefore get their own units even if nothing is bound there.
    glUniform1i(p["uMainTex"], 1);
    glUniform1i(p["uReflection"], 2);
    {
        // Zero-filled and sent at full length each time; uLampCount stops the shader after the
        // lamps in use.
        float pos[4 * kMaxLamps] = {}, col[4 * kMaxLamps] = {}, dir[3 * kMaxLamps] = {};
        for (size_t i = 0; i < lamps.size(); ++i) {
            const RenderSnapshot::Lamp& l = *lamps[i];
            const float pi[4] = {l.position.x, l.position.y, l.position.z, l.range};
            // A cosine can't fall below -1, so -2 marks a point light for the shader's test
            // against -1.5.
            const float ci[4] = {l.color.r, l.color.g, l.color.b, l.spot ? l.cosHalfCone : -2.0f};
            const float di[3] = {l.direction.x, l.direction.y, l.direction.z};
            std::copy(pi, pi + 4, pos + 4 * i);
            std::copy(ci, ci + 4, col + 4 * i);
            std::copy(di, di + 3, dir + 3 * i);
        }
        glUniform1i(p["uLampCount"], static_cast<GLint>(lamps.size()));
        glUniform4fv(p["uLampPos"], kMaxLamps, pos);
        glUniform4fv(p["uLampColor"], kMaxLamps, col);
        glUniform3fv(p["uLampDir"], kMaxLamps, dir);
    }

    auto draw = [&](const Item& it) {
        SetMat4(p["uModel"], it.model);
        // The inverse transpose keeps normals at right angles to their surface under uneven
        // scaling, where the model matrix itself would tilt them.
        const Matrix4x4 nm = it.model.inverse().transpose();
        // The upper 3x3 part, column by column: entries 3, 7 and 11 belong to the fourth row and
        // are left out.
        const float n3[9] = {nm.m[0], nm.m[1], nm.m[2], nm.m[4], nm.m[5],
                             nm.m[6], nm.m[8], nm.m[9], nm.m[10]};
        glUniformMatrix3fv(p["uNormalMat"], 1, GL_FALSE, n3);
        glUniform4f(p["uColor"], it.color.r, it.color.g, it.color.b, it.color.a);
        const RenderSnapshot::Paint& look = it.paint;
        glUniform1i(p["uPaint"], look.isPaint ? 1 : 0);
        glUniform3f(p["uPearl"], look.pearl.r, look.pearl.g, look.pearl.b);
        glUniform1i(p["uPattern"], look.pattern);
        glUniform4f(p["uDecalColor"], look.decal.r, look.decal.g, look.decal.b, look.decal.a);
        glUniform1f(p["uDecalScale"], look.decalScale);
        glUniform1f(p["uGloss"], look.gloss);
        glUniform1f(p["uMetal"], look.metal);
        glUniform1i(p["uLampMask"], it.lampMask);
        glUniform1i(p["uHasUv"], it.gpu->hasUv ? 1 : 0);
        // The column lengths are the scales along the model's axes. The shader uses them to map
        // faces in metres and to scale points for the reflection.
        glUniform3f(p["uAxisScale"], it.model.GetColumn(0).xyz().magnitude(),
                    it.model.GetColumn(1).xyz().magnitude(), it.model.GetColumn(2).xyz().magnitude());
        const RenderSnapshot::Draw& d = *it.draw;
        const GLuint tex = d.texture ? TextureOf(*d.texture) : 0;
        // Uniforms keep their value between draws, so the flag is written for untextured meshes
        // too; otherwise they would inherit the previous one.
        glUniform1i(p["uTextured"], tex ? 1 : 0);
        if (tex) {
            glActiveTexture(GL_TEXTURE1);
            glBindTexture(GL_TEXTURE_2D, tex);
            glUniform4f(p["uMainST"], d.texScale.x, d.texScale.y, d.texOffset.x, d.texOffset.y);
        }
        const GLuint mirror = d.reflection ? TargetColour(d.reflection) : 0;
        glUniform1i(p["uReflect"], mirror ? 1 : 0);
        if (mirror) {
            glActiveTexture(GL_TEXTURE2);
            glBindTexture(GL_TEXTURE_2D, mirror);
            SetMat4(p["uReflectProj"], d.reflectionProj);
        }
        glActiveTexture(GL_TEXTURE0);
        glBindVertexArray(it.gpu->vao);
        glDrawElements(GL_TRIANGLES, it.gpu->indexCount, GL_UNSIGNED_INT, nullptr);
        ++drawnMeshes_;
    };
    glDisable(GL_BLEND);
    for (const Item& it : opaque) draw(it);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // See-through surfaces are still hidden by solid ones, but don't write depth and so don't cut
    // holes into each other.
    glDepthMask(GL_FALSE);
    for (const Item& it : transparent) draw(it);
    // Last, so effects blend over solid and see-through meshes alike.
    DrawEffects(snap, cam, viewProj);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

// Called right after the depth clear, with the view's scissor box still on; the flat clear below
// depends on it to stay inside the view.
void GlRenderer::DrawSky(const RenderSnapshot::View& cam, const Matrix4x4& viewProj) {
    if (!cam.hasSky) {
        // No sky material: the camera's background colour, flat.
        glClearColor(cam.backgroundColor.r, cam.backgroundColor.g, cam.backgroundColor.b, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        return;
    }
    // The sky covers the whole view and leaves the cleared depth untouched, so any mesh drawn
    // later appears in front of it.
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glUseProgram(sky_->id);
    SetMat4((*sky_)["uInvViewProj"], viewProj.inverse());
    SetColor3((*sky_)["uTop"], cam.skyTop);
    SetColor3((*sky_)["uHorizon"], cam.skyHorizon);
    SetColor3((*sky_)["uGround"], cam.skyGround);
    glBindVertexArray(skyVao_);
    // No vertex data: the shader turns vertex numbers 0, 1 and 2 into (-1, -1), (3, -1) and (-1,
    // 3), one triangle that covers the screen.
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
}

// Collects all particles and ribbons of the view as plain triangles and draws them in one call, in
// list order and without sorting. It leaves blending on and depth writes off; DrawView puts both
// back.
void GlRenderer::DrawEffects(const RenderSnapshot& snap, const RenderSnapshot::View& cam,
                             const Matrix4x4& viewProj) {
    const auto cpuStart = std::chrono::steady_clock::now();
    std::vector<float> v;
    auto vertex = [&v](Vector3 p, Color c, float u, float w) {
        v.insert(v.end(), {p.x, p.y, p.z, c.r, c.g, c.b, c.a, u, w});
    };
    const Matrix4x4& view = cam.view;
    // The rows of a view matrix's rotation are the camera's own axes in world space, so quads
    // built on the first two face the camera.
    const Vector3 right(view(0, 0), view(0, 1), view(0, 2));
    const Vector3 up(view(1, 0), view(1, 1), view(1, 2));
    const Vector3 camPos = cam.position;
    // Masking with 31 keeps the shift within the width of an int.
    auto seen = [&cam](int layer) { return (cam.cullingMask & (1 << (layer & 31))) != 0; };

    // Particles: soft round billboards, faded with age.
    for (const auto& set : snap.particles) {
        if (!seen(set.layer)) continue;
        for (const auto& pt : set.particles) {
            const Vector3 c = pt.position;
            const float h = pt.size * 0.5f;
            const Color col = pt.color;
            const Vector3 a = c - right * h - up * h, b = c + right * h - up * h, d = c + right * h + up * h,
                          e = c - right * h + up * h;
            // Two triangles, a-b-d and a-d-e, share the diagonal. Texture coordinates run from 0
            // to 1 across the quad for the round fade.
            vertex(a, col, 0, 0), vertex(b, col, 1, 0), vertex(d, col, 1, 1);
            vertex(a, col, 0, 0), vertex(d, col, 1, 1), vertex(e, col, 0, 1);
        }
    }
    // Ribbons facing the camera, width and colour running from start to end.
    for (const auto& rb : snap.ribbons) {
        if (!seen(rb.layer)) continue;
        const std::vector<Vector3>& pts = rb.points;
        const size_t n = pts.size();
        // One point makes no segment, and n - 1 would be a division by zero below.
        if (n < 2) continue;
        std::vector<Vector3> side(n);
        for (size_t i = 0; i < n; ++i) {
            // Direction from the previous point to the next, held at the ends: of three points the
            // first uses 0 to 1, the middle one 0 to 2. Neighbouring segments share these sides
            // and join without gaps.
            Vector3 t = pts[std::min(i + 1, n - 1)] - pts[i > 0 ? i - 1 : 0];
            // At right angles to both the ribbon and the line to the camera, so the flat side
            // turns towards the viewer.
            Vector3 s = Vector3::Cross(t, camPos - pts[i]).normalized();
            const float k = static_cast<float>(i) / static_cast<float>(n - 1);
            // Half the width to each side: from 2 down to 0, the middle point has width 1 and an
            // offset of 0.5.
            side[i] = s * (Mathf::LerpUnclamped(rb.startWidth, rb.endWidth, k) * 0.5f);
        }
        for (size_t i = 0; i + 1 < n; ++i) {
            const float k0 = static_cast<float>(i) / static_cast<float>(n - 1),
                        k1 = static_cast<float>(i + 1) / static_cast<float>(n - 1);
            const Color a = Color::Lerp(rb.startColor, rb.endColor, k0),
                        b = Color::Lerp(rb.startColor, rb.endColor, k1);
            // The u of -1 tells the unlit shader to leave out the round fade.
            vertex(pts[i] - side[i], a, -1, 0), vertex(pts[i] + side[i], a, -1, 0),
                vertex(pts[i + 1] + side[i + 1], b, -1, 0);
            vertex(pts[i] - side[i], a, -1, 0), vertex(pts[i + 1] + side[i + 1], b, -1, 0),
                vertex(pts[i + 1] - side[i + 1], b, -1, 0);
        }
    }
    // Stops before the GL calls, so cpuMs_ counts just the building of the list.
    cpuMs_ += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - cpuStart).count();
    if (v.empty()) return;
    glUseProgram(unlit_->id);
    SetMat4((*unlit_)["uViewProj"], viewProj);
    glBindVertexArray(fxVao_);
    glBindBuffer(GL_ARRAY_BUFFER, fxVbo_);
    // Replaces the whole storage each time, so draws already queued for another view keep their
    // own data.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(float)), v.data(),
                 GL_STREAM_DRAW);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(v.size() / 9));
}
