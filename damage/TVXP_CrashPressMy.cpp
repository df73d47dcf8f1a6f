#include "damage/TVXP_CrashPressMy.h"

#include <cmath>

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "platform/Transform.h"
#include "platform/physics/Joints.h"
#include "platform/physics/Rigidbody.h"

void TVXP_CrashPressMy::Start() { rigid = GetComponent<Rigidbody>(); }

void TVXP_CrashPressMy::FixedUpdate() {
    auto* body = rigid.get();
    if (!body) return;
    CalculateForceToApply();
    body->AddRelativeForce(Vector3::up() * ForcetoApply, ForceMode);
}

void TVXP_CrashPressMy::CalculateForceToApply() {
    const float t = Time::time;
    switch (ForceWaveType) {
        case ::ForceWaveType::Sin:
            ForcetoApply = length * std::sin(t * speed);
            break;
        case ::ForceWaveType::Cos:
            ForcetoApply = length * std::cos(t * speed);
            break;
        case ::ForceWaveType::Tan:
            ForcetoApply = length * std::atan(t * speed);
            break;
        case ::ForceWaveType::CustomCurve: {
            time = t * speed;
            const float period = CustomCurve.lastKeyTime();
            // A curve of one instant (or none) has no cycle to repeat: read it where it stands.
            waveValue = CustomCurve.Evaluate(period > 0 ? std::fmod(time, period) : time);
            ForcetoApply = waveValue * length;
            break;
        }
    }
}

void TVXP_CrashPressMy::CreateHinge() {
    auto* point = hingePoint.get();
    Transform* at = point ? point : transform();
    auto* go = GameObject::Create("Hinge_" + gameObject()->name);
    go->transform()->SetPositionAndRotation(at->position(), at->rotation());
    auto* body = go->AddComponent<Rigidbody>();
    go->transform()->SetParent(transform()->parent(), true);
    body->isKinematic = true;
    body->useGravity = false;
    AttachHinge(body);
}

void TVXP_CrashPressMy::AttachHinge(Rigidbody* hingeRigid) {
    auto* j = GetComponent<ConfigurableJoint>();
    if (!j) {
        Debug::Log("Configurable Joint of the " + gameObject()->name +
                   " not found! Be sure this gameobject has Configurable Joint with right config.");
        return;
    }
    j->autoConfigureConnectedAnchor = false;
    j->connectedBody = hingeRigid;
    j->connectedAnchor = Vector3();
}

void TVXP_CrashPressMy::Reset() {
    if (hingePoint.get()) return;
    hingePoint = GameObject::Create("Hinge Point", transform())->transform();
}
