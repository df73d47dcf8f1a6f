#pragma once
// Keeps two objects pinned to the left edge of a camera's view.
#include "platform/Component.h"
#include "platform/Math.h"

class Camera;
class GameObject;

class SetColliders : public Behaviour {
public:
    Ref<::Camera> Camera;
    Ref<GameObject> cube;
    Ref<GameObject> cube1;
    Vector3 viewPort{0, 0.5f, 10};
    Vector3 viewPort1{0, 0.5f, -10};
    Vector3 cubePos;
    Vector3 cubePos1;

    void Update() override;
};
