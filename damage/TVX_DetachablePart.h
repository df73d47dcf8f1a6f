#pragma once
// A body panel held to the car by a configurable joint: hits wear its strength
// down, a loose panel flaps (hoods and doors swing with speed), at zero it
// tears off; the repair rebuilds the joint.
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/physics/Joints.h"

class Collider;
class ConfigurableJoint;
class Rigidbody;
class Transform;

enum class DetachablePartType { Hood = 0, Trunk = 1, Door = 2, Bumper_F = 3, Bumper_R = 4, Other = 5 };

class TVX_DetachablePart : public Behaviour {
public:
    Ref<ConfigurableJoint> joint;
    // The joint's settings captured at start.
    JointSettings jointProperties;
    Ref<Rigidbody> rigid;
    // Optional centre-of-mass marker.
    Ref<Transform> COM;
    Ref<Collider> partCollider;
    DetachablePartType partType = DetachablePartType::Hood;
    bool lockAtStart = true;
    // 100 as configured; set to 60 at start.
    float strength = 100;
    float orgStrength = 100;
    bool isDetachable = true;
    bool broken = false;
    int loosePoint = 50;
    int detachPoint = 0;
    float deactiveAfterSeconds = 5;
    // Torque factor while loose: (-3, 0, 0) for a hood, (0, 3, 0) for a door at start.
    Vector3 addTorqueAfterLoose;
    Vector3 initpos;
    Ref<ConfigurableJoint> JointCopy;
    Vector3 defaultPos;
    Quaternion defaultRot;

    void Awake() override;
    void Update() override;

    // The joint, looked up on the object when the field is empty.
    ConfigurableJoint* Joint();
    // Wear from a hit.
    void OnCollision(float impulse);
    void CheckJoint();
    // Tears the part off now.
    void DetachPartOnCommand();
    // Puts the part back at its start pose.
    void AttachPartsAgain();
    // Restores the part in a repair step.
    void OnRepair();
    // Initialises the part from its object.
    void SetObject();
    void GetJointProperties();
    // Strength values back to those of the start.
    void FixedStregnth();
    // Hides the torn-off part after delay seconds.
    Routine DisablePart(float delay);
    // Editor set-up when the component is added.
    void Reset();
};
