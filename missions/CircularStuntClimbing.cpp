/*
 * Casts a ray along the car's own down direction each frame and, on a hit tagged as wall, points
 * world gravity into that surface and raises the tyres' grip. Start records the gravity to go back
 * to. When the ray finds nothing, or the component is disabled or destroyed during a climb,
 * StopClimbing restores it and sets the grip to 1.
 */
#include "missions/CircularStuntClimbing.h"

#include "core/LayerTable.h"
#include "platform/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"

namespace {
constexpr float kNormalGrip = 1;
}

void CircularStuntClimbing::Start() {
    rb = GetComponent<Rigidbody>();
    wheelColliders.clear();
    for (auto* wheel : gameObject()->GetComponentsInChildren<WheelCollider>(true))
        wheelColliders.push_back(wheel);
    originalGravity = Physics::gravity;
}

void CircularStuntClimbing::Update() {
    RaycastHit hit;
    const Vector3 down = -transform()->up();
    if (Physics::Raycast(transform()->position(), down, &hit, detectionDistance, stuntLayer)) {
        GameObject* wall = hit.collider ? hit.collider->gameObject() : nullptr;
        if (!wall || wall->tag != Tags::Wall) return;
        Physics::gravity = -hit.normal;
        isClimbing = true;
        SetGrip(wallFrictionValue);
    } else if (isClimbing) {
        StopClimbing();
    }
}

void CircularStuntClimbing::OnDisable() {
    // Only a car that is climbing restores: otherwise disabling it would overwrite gravity that
    // another object set. StopClimbing clears the flag, so OnDestroy does not repeat it.
    if (isClimbing) StopClimbing();
}

void CircularStuntClimbing::OnDestroy() {
    if (isClimbing) StopClimbing();
}

void CircularStuntClimbing::StopClimbing() {
    Physics::gravity = originalGravity;
    SetGrip(kNormalGrip);
    isClimbing = false;
}

void CircularStuntClimbing::SetGrip(float extremum) {
    for (auto& r : wheelColliders)
        if (auto* wheel = r.get()) {
            wheel->forwardFriction.extremumValue = extremum;
            wheel->sidewaysFriction.extremumValue = extremum;
        }
}
