#pragma once
// A screen-space marker that sits over its target.
#include "platform/Component.h"

class Camera;
class Transform;

class canvasScreen : public Behaviour {
public:
    Ref<Transform> target;
    Ref<Camera> cam;

    void Start() override;
    void Update() override;
};
