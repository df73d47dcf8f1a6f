#pragma once
// The demolition-level camera: follows a marker under the car from a world
// offset, always facing +z, tilted down towards the car.
#include "platform/Component.h"
#include "platform/Math.h"

class GameObject;
class Transform;

class CameraDemolishSC : public Behaviour {
public:
    // The marker it follows.
    Ref<Transform> car;
    // World offset from the marker; other components raise it.
    Vector3 cameraOffset;
    float smoothSpeed = 0.125f;
    // Marker template created under the car.
    Ref<GameObject> Stabler;

    void LateUpdate() override;

    void SetCamera(Transform* ParentObj);
};
