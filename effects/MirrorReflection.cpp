/*
 * Each LateUpdate places a second camera that sees the scene mirrored in this object's plane, and
 * hands its texture and a projection matrix to the water material. It first makes the texture and
 * camera if they are missing and copies the viewer's settings, then builds the mirrored view and,
 * from that, the clipped projection. The texture is static and shared between mirrors, while each
 * mirror has its own camera. OnDisable lets go of both, and a later LateUpdate makes them again.
 */
#include "effects/MirrorReflection.h"

#include <string>

#include "effects/ReflectionCameraControl.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Material.h"
#include "platform/RenderTexture.h"
#include "platform/Rendering.h"

namespace {
const StaticReset kStatics([] {
    MirrorReflection::cachedInstance.reset();
    MirrorReflection::m_ReflectionTexture.reset();
});

constexpr int kWaterLayer = 4;

// Zero counts as positive, so CalculateObliqueMatrix gets a real corner even for a plane with no x
// or y part.
float SignOf(float v) { return v >= 0 ? 1.0f : -1.0f; }

Vector4 Row(const Matrix4x4& m, int r) { return {m(r, 0), m(r, 1), m(r, 2), m(r, 3)}; }
}  // namespace

MirrorReflection* MirrorReflection::instance() {
    // An empty cache is filled by a search, and the result is null when that finds no mirror.
    if (!cachedInstance) cachedInstance = FindObjectOfType<MirrorReflection>();
    return cachedInstance.get();
}

void MirrorReflection::Awake() {
    // A material set beforehand is kept; otherwise the renderer's first one is taken, if it has
    // one.
    if (oceanMaterial) return;
    if (auto* r = GetComponent<Renderer>(); r && !r->materials.empty()) oceanMaterial = r->materials.front();
}

void MirrorReflection::LateUpdate() {
    alpha = Mathf::Clamp01(alpha);
    if (oceanMaterial) {
        const bool opaque = alpha >= 1;
        // The limit selects the shader variant: alpha 0.7 with reflection on gives 250, alpha 1
        // with reflection off gives 100.
        oceanMaterial->maximumLOD = enableMirrorReflection ? (opaque ? 200 : 250) : (opaque ? 100 : 150);
        oceanMaterial->SetFloat("_Alpha", alpha);
    }
    // Opacity and detail level are set before this exit, so they still apply with the reflection
    // off.
    if (!enableMirrorReflection) return;
    if (!cam) cam = Camera::main();
    Camera* viewer = cam.get();
    if (!oceanMaterial || !viewer) return;

    CreateMirrorObjects(*viewer);
    Camera* reflection = m_ReflectionCamera.get();
    if (!reflection || !m_ReflectionTexture) return;
    // Cameras with a lower depth draw first, so the reflection is ready when the viewer draws the
    // water in the same frame.
    reflection->depth = viewer->depth - 1;
    reflection->fieldOfView = viewer->fieldOfView;
    reflection->transform()->SetPositionAndRotation(transform()->position(), transform()->rotation());
    UpdateCameraModes(*viewer, *reflection);

    const Vector3 pos = transform()->position();
    const Vector3 normal = transform()->up();
    // Points on the plane satisfy dot(normal, p) + d = 0. For a level mirror at height 3 with an
    // offset of 0.1, d is -3.1, so the scene is mirrored about height 3.1.
    const float d = -Vector3::Dot(normal, pos) - m_ClipPlaneOffset;
    const Matrix4x4 mirror = CalculateReflectionMatrix({normal.x, normal.y, normal.z, d});
    // The product mirrors the world first and then applies the viewer's view. It has to be set
    // before the next call, which reads the matrix back from the reflection camera.
    reflection->SetWorldToCameraMatrix(viewer->worldToCameraMatrix() * mirror);
    const Vector4 clipPlane = CameraSpacePlane(*reflection, pos, normal, 1.0f);
    reflection->SetProjectionMatrix(CalculateObliqueMatrix(viewer->projectionMatrix(), clipPlane));

    // With m_ReflectLayers at -1 this leaves every bit but bit 4 set, so the water is not drawn
    // into its own reflection.
    reflection->cullingMask = ~(1 << kWaterLayer) & m_ReflectLayers;
    const Vector3 eye = viewer->transform()->position();
    reflection->transform()->SetPosition(mirror.MultiplyPoint(eye));
    const Vector3 euler = viewer->transform()->eulerAngles();
    reflection->transform()->SetEulerAngles({0, euler.y, euler.z});
    reflection->transform()->SetPosition(eye);

    // Re-bound every frame: after another mirror dropped the texture this
    // points at the fresh one. A screen camera drawn before the main one is
    // painted over and never drawn, so the reflection camera is pointed at the
    // texture here rather than waiting for its first render to do it.
    reflection->targetTexture = m_ReflectionTexture;
    oceanMaterial->SetRenderTexture("_ReflectionTex", m_ReflectionTexture);
    // Maps clip coordinates from -1..1 to the texture range 0..1: -1 becomes 0 and 1 stays 1.
    const Matrix4x4 toTexture =
        Matrix4x4::TRS({0.5f, 0.5f, 0.5f}, Quaternion::identity(), {0.5f, 0.5f, 0.5f});
    const Vector3 s = transform()->lossyScale();
    // Scales by the inverse of the object's size; an axis of size 0 gets 0 instead of a division
    // by zero.
    const Matrix4x4 unscale =
        Matrix4x4::Scale({s.x != 0 ? 1 / s.x : 0, s.y != 0 ? 1 / s.y : 0, s.z != 0 ? 1 / s.z : 0});
    oceanMaterial->SetMatrix(
        "_ProjMatrix", toTexture * viewer->projectionMatrix() * viewer->worldToCameraMatrix() * unscale);
}

// Other mirrors' materials hold the texture weakly: it reads as absent until
// one of them makes a new one next frame and binds it again.
void MirrorReflection::OnDisable() {
    if (m_ReflectionTexture) {
        m_ReflectionTexture->Release();
        m_ReflectionTexture.reset();
    }
    // The camera was given an object of its own in CreateMirrorObjects, so the whole object is
    // destroyed.
    if (auto* c = m_ReflectionCamera.get()) Object::Destroy(c->gameObject());
    m_ReflectionCamera.reset();
}

void MirrorReflection::CreateMirrorObjects(Camera& currentCamera) {
    // The mirror that gets here first creates the texture, so its m_TextureSize holds for the
    // others as well.
    if (!m_ReflectionTexture) {
        auto texture = std::make_shared<RenderTexture>(m_TextureSize, m_TextureSize, 16);
        texture->name = "__MirrorReflection" + std::to_string(GetInstanceID());
        texture->isPowerOfTwo = true;
        texture->dontSave = true;
        // A texture that fails to create is not kept: LateUpdate then leaves early and tries again
        // on the next frame.
        if (texture->Create()) m_ReflectionTexture = std::move(texture);
    }
    if (m_ReflectionCamera) return;
    auto* go = GameObject::Create("Mirror Refl Camera id" + std::to_string(GetInstanceID()) + " for " +
                                  std::to_string(currentCamera.GetInstanceID()));
    auto* camera = go->AddComponent<Camera>();
    go->AddComponent<Skybox>();
    camera->enabled = true;
    // Without this component the mirrored faces would be culled the wrong way round.
    go->AddComponent<ReflectionCameraControl>();
    m_ReflectionCamera = camera;
}

void MirrorReflection::UpdateCameraModes(Camera& src, Camera& dest) {
    dest.clearFlags = src.clearFlags;
    dest.backgroundColor = src.backgroundColor;
    if (src.clearFlags == CameraClearFlags::Skybox) {
        auto* sky = src.GetComponent<Skybox>();
        if (auto* mySky = dest.GetComponent<Skybox>()) {
            // When the viewer has no sky material, the reflection's skybox is switched off so that
            // it does not go on showing an earlier one.
            if (!sky || !sky->material) {
                mySky->enabled = false;
            } else {
                mySky->enabled = true;
                mySky->material = sky->material;
            }
        }
    }
    dest.farClipPlane = src.farClipPlane;
    dest.nearClipPlane = src.nearClipPlane;
    dest.orthographic = src.orthographic;
    dest.fieldOfView = src.fieldOfView;
    dest.SetAspect(src.aspect());
    dest.orthographicSize = src.orthographicSize;
}

// Gives the clip plane in the camera's space as a normal and a distance. The plane goes through
// pos pushed along normal by m_ClipPlaneOffset, and a sideSign of -1 makes it face the other way.
Vector4 MirrorReflection::CameraSpacePlane(Camera& camera, Vector3 pos, Vector3 normal, float sideSign) {
    const Vector3 offsetPos = pos + normal * m_ClipPlaneOffset;
    const Matrix4x4 m = camera.worldToCameraMatrix();
    const Vector3 point = m.MultiplyPoint(offsetPos);
    const Vector3 dir = m.MultiplyVector(normal).normalized() * sideSign;
    return {dir.x, dir.y, dir.z, -Vector3::Dot(point, dir)};
}

// Expects a normal of length 1. For normal (0, 1, 0) and w = -3.1, y becomes 6.2 - y, so a point
// at height 5 lands at 1.2, equally far from the plane at 3.1.
Matrix4x4 MirrorReflection::CalculateReflectionMatrix(Vector4 plane) {
    Matrix4x4 r = Matrix4x4::identity();
    const float n[3] = {plane.x, plane.y, plane.z};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) r(row, col) = (row == col ? 1.0f : 0.0f) - 2 * n[row] * n[col];
        r(row, 3) = -2 * plane.w * n[row];
    }
    return r;
}

// Moves the near plane onto the clip plane, so nothing below the water shows.
Matrix4x4 MirrorReflection::CalculateObliqueMatrix(Matrix4x4 projection, Vector4 clipPlane) {
    // This is the far-plane corner, taken back to camera space, that lies furthest towards the
    // side the clip plane faces.
    const Vector4 q = projection.inverse() * Vector4{SignOf(clipPlane.x), SignOf(clipPlane.y), 1, 1};
    const float dot = Vector4::Dot(clipPlane, q);
    // No scale can be worked out in this case, so the projection stays as it was.
    if (dot == 0) return projection;
    // After scaling, c gives 2 at q while the fourth row gives 1, so the new depth there is 1 and
    // that corner stays on the far plane.
    const Vector4 c = clipPlane * (2.0f / dot);
    const Vector4 fourth = Row(projection, 3);
    // The near plane is the sum of rows 2 and 3, which now equals c exactly.
    for (int col = 0; col < 4; ++col) projection(2, col) = c[col] - fourth[col];
    return projection;
}
