#pragma once
// Holds a car's mesh object.
#include "platform/Component.h"

class GameObject;

class DummyCar : public Behaviour {
public:
    Ref<GameObject> CarMesh;
};
