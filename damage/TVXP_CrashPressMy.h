#pragma once
// A press driven by a force wave (sine, cosine, arctangent or a curve) along its
// up axis every physics step.
#include "platform/Animation.h"
#include "platform/Component.h"
#include "platform/physics/Physics.h"

class Rigidbody;
class Transform;

enum class ForceWaveType { Sin = 0, Cos = 1, Tan = 2, CustomCurve = 3 };

class TVXP_CrashPressMy : public Behaviour {
public:
    AnimationCurve CustomCurve;
    ::ForceWaveType ForceWaveType = ::ForceWaveType::Sin;
    ::ForceMode ForceMode = ::ForceMode::Force;
    Ref<Transform> hingePoint;
    float length = 1;
    float speed = 1;
    Ref<Rigidbody> rigid;
    // Last computed values.
    float ForcetoApply = 0;
    float time = 0;
    float waveValue = 0;

    void Start() override;
    void FixedUpdate() override;

    void CalculateForceToApply();
    void CreateHinge();
    void AttachHinge(Rigidbody* hingeRigid);
    void Reset();
};
