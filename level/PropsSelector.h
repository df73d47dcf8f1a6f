#pragma once
// Switches a prop between its animated stand-still version and its physics
// version by the player car's distance (arena only; elsewhere it stays physical).
#include "platform/Component.h"

class GameObject;
class Transform;

enum class ObjectStatus { Physics = 0, Animation = 1 };

class PropsSelector : public Behaviour {
public:
    float distanceToChange = 0;
    Ref<GameObject> PhysicsObject;
    Ref<GameObject> JointRigiodbody;  // may also be set by a crash press
    Ref<GameObject> AnimationObject;
    Ref<Transform> playerObject;
    ObjectStatus PropsMovementStatus = ObjectStatus::Animation;
    bool fastCheck = false;
    float distance = 0;

    void Start() override;
    void Update() override;

    void ChangePropsToPhysics();
    void ChangePropsToAnim();

private:
    bool DefaultPhysics = false;
    float timeChacker = 0;
    float timeAfterCheckDistance = 3;
};
