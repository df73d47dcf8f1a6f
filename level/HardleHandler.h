#pragma once
// Rigid-body settings carried by a hurdle; no behaviour of its own.
#include "platform/Component.h"

class Animation;
class GameObject;
class RigidRotate;

class HardleHandler : public Behaviour {
public:
    Ref<Animation> HurdleAnimation;
    Ref<GameObject> HurdleComponent;
    Ref<::RigidRotate> RigidRotate;
    int Mass = 0;
    int Drag = 0;
    int AngularDrag = 0;
    int Iterpolate = 0;
    int CollisionDetection = 0;
    bool AutoCenterOfMass = false;
    bool AutomaticTensor = false;
    bool UseGravity = false;
    bool IsKinematic = false;
    int Constraints = 0;  // RigidbodyConstraints flags
};
