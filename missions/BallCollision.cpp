/*
 * Launches the ball along the car's forward direction, with its drag removed, on the first contact
 * with an object that has a VehicleController on it or above it; later contacts do nothing.
 */
#include "missions/BallCollision.h"

#include "platform/GameObject.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/VehicleController.h"

namespace {
constexpr float kKick = 20;
}

void BallCollision::OnCollisionEnter(Collision& collision) {
    if (_once || !collision.gameObject) return;
    if (!collision.gameObject->GetComponentInParent<VehicleController>()) return;
    _once = true;
    auto* rb = GetComponent<Rigidbody>();
    if (!rb) return;
    rb->drag = 0;
    rb->AddForce(collision.gameObject->transform()->forward() * kKick, ForceMode::Impulse);
}
