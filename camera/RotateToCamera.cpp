/*
 * Copies the main camera's yaw onto this object late in the frame, once the ordinary updates have
 * run. A camera assigned beforehand wins over the search by tag.
 */
#include "camera/RotateToCamera.h"

#include "core/LayerTable.h"
#include "platform/GameObject.h"
#include "platform/Log.h"

void RotateToCamera::Start() {
    if (!mainCamera) mainCamera = GameObject::FindWithTag(Tags::MainCamera);
    initialEuler = transform()->eulerAngles();
}

void RotateToCamera::LateUpdate() {
    GameObject* cam = mainCamera.get();
    if (!cam) {
        Debug::LogError(
            "Could not find Main Camra. Please add a Main Camera or set it manually for -Reflection Camera- "
            "gameobject.");
        // The camera is only looked for at the start: nothing more to do.
        enabled = false;
        return;
    }
    // A start of (10, 40, 0) and a camera yaw of 75 give (10, 75, 0).
    transform()->SetEulerAngles(Vector3(initialEuler.x, cam->transform()->eulerAngles().y, initialEuler.z));
}
