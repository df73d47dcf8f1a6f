#include "effects/MirrorReflection.h"

#include "platform/Engine.h"
#include "platform/Log.h"

namespace {
const StaticReset kStatics([] {
    MirrorReflection::cachedInstance.reset();
    MirrorReflection::m_ReflectionTexture.reset();
});
}  // namespace

void MirrorReflection::Awake() { NOT_BUILT(); }
void MirrorReflection::LateUpdate() { NOT_BUILT(); }
void MirrorReflection::OnDisable() { NOT_BUILT(); }
void MirrorReflection::CreateMirrorObjects(Camera& currentCamera) { NOT_BUILT(); }
void MirrorReflection::UpdateCameraModes(Camera& src, Camera& dest) { NOT_BUILT(); }

Vector4 MirrorReflection::CameraSpacePlane(Camera& camera, Vector3 pos, Vector3 normal, float sideSign) {
    NOT_BUILT();
    return {};
}

Matrix4x4 MirrorReflection::CalculateReflectionMatrix(Vector4 plane) {
    NOT_BUILT();
    return {};
}

Matrix4x4 MirrorReflection::CalculateObliqueMatrix(Matrix4x4 projection, Vector4 clipPlane) {
    NOT_BUILT();
    return {};
}

MirrorReflection* MirrorReflection::instance() {
    NOT_BUILT();
    return cachedInstance.get();
}
