#pragma once
// Planar water reflection: a second camera mirrored about the water plane
// renders into a shared texture with an oblique near plane at the water level;
// the texture and its projection go to the water material.
#include <memory>

#include "platform/Component.h"
#include "platform/Matrix4x4.h"

class Camera;
class Material;
class RenderTexture;

class MirrorReflection : public Behaviour {
public:
    // The scene's mirror, found on first use and cached.
    static MirrorReflection* instance();
    static inline Ref<MirrorReflection> cachedInstance;
    int m_TextureSize = 512;
    // Distance the mirror plane is pushed along its normal.
    float m_ClipPlaneOffset = 0.1f;
    // Layers the reflection shows (layer 4 is always left out).
    int m_ReflectLayers = -1;
    // Shared by all mirrors; made on demand, dropped when any mirror is disabled.
    static inline std::shared_ptr<RenderTexture> m_ReflectionTexture;
    Ref<Camera> m_ReflectionCamera;
    std::shared_ptr<Material> oceanMaterial;
    // The camera to mirror (the main camera when not set).
    Ref<Camera> cam;
    bool enableMirrorReflection = true;
    // Water opacity, kept in 0..1.
    float alpha = 1;

    void Awake() override;
    void LateUpdate() override;
    void OnDisable() override;

    // The shared texture and the reflection camera, when missing.
    void CreateMirrorObjects(Camera& currentCamera);
    // Copies clear flags, sky, clip planes and projection.
    void UpdateCameraModes(Camera& src, Camera& dest);
    Vector4 CameraSpacePlane(Camera& camera, Vector3 pos, Vector3 normal, float sideSign);
    static Matrix4x4 CalculateReflectionMatrix(Vector4 plane);
    static Matrix4x4 CalculateObliqueMatrix(Matrix4x4 projection, Vector4 clipPlane);
};
