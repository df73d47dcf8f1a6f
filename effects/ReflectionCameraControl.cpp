/*
 * Inverts face culling just before its camera renders and restores it right after, so that other
 * cameras draw normally. Both calls arrive by name through OnMessage, which returns false for
 * other names.
 */
#include "effects/ReflectionCameraControl.h"

#include "effects/MirrorReflection.h"
#include "platform/Camera.h"
#include "platform/GameObject.h"

// The flag is global, so it must not stay set once this component is gone.
void ReflectionCameraControl::OnDestroy() { GL::invertCulling = false; }

// The mirrored view swaps the winding of every face.
void ReflectionCameraControl::OnPreRender() { GL::invertCulling = true; }

void ReflectionCameraControl::OnPostRender() {
    if (auto* c = GetComponent<Camera>()) c->targetTexture = MirrorReflection::m_ReflectionTexture;
    GL::invertCulling = false;
}

bool ReflectionCameraControl::OnMessage(std::string_view name) {
    if (name == "OnPreRender") return OnPreRender(), true;
    if (name == "OnPostRender") return OnPostRender(), true;
    return false;
}
