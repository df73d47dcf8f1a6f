#include "platform/vehicle/VehicleAIController.h"

#include <cmath>

#include "platform/GameObject.h"
#include "platform/Time.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/WaypointsContainer.h"

void VehicleAIController::Awake() {
    if (!car) car = GetComponent<VehicleController>();
}

std::vector<Transform*> VehicleAIController::Waypoints() const {
    std::vector<Transform*> out;
    for (auto& w : waypoints)
        if (auto* t = w.get()) out.push_back(t);
    if (out.empty())
        if (auto* c = waypointsContainer.get()) out = c->GetWaypoints();
    return out;
}

bool VehicleAIController::CurrentTarget(Vector3& point) {
    if (mode == AIMode::ChaseTarget) {
        auto* t = chaseTarget.get();
        if (!t) return false;
        point = t->position();
        return true;
    }
    auto list = Waypoints();
    if (list.empty()) return false;
    const int n = static_cast<int>(list.size());
    if (currentWaypoint < 0) currentWaypoint = 0;
    if (currentWaypoint >= n) {
        if (!loopWaypoints) return false;
        currentWaypoint %= n;
    }
    Vector3 here = transform()->position();
    Vector3 p = list[static_cast<size_t>(currentWaypoint)]->position();
    Vector3 flat(p.x - here.x, 0, p.z - here.z);
    if (flat.magnitude() < reachDistance) {
        ++currentWaypoint;
        if (currentWaypoint >= n) {
            if (!loopWaypoints) return false;
            currentWaypoint = 0;
        }
        p = list[static_cast<size_t>(currentWaypoint)]->position();
    }
    point = p;
    return true;
}

void VehicleAIController::Update() {
    auto* c = car.get();
    if (!c) return;
    Vector3 point;
    if (!CurrentTarget(point)) {
        c->gasInput = 0;
        c->brakeInput = std::fabs(c->speed) > 1 && c->currentGear > 0 ? 1.0f : 0.0f;
        c->steerInput = 0;
        c->handbrakeInput = 0;
        return;
    }
    Vector3 local = c->transform()->InverseTransformPoint(point);
    float angle = Mathf::Atan2(local.x, local.z) * Mathf::Rad2Deg;  // + to the right
    float dt = Time::deltaTime;

    if (reverseTimer_ > 0) {
        // Backing out: steer the other way so the nose swings towards the target.
        reverseTimer_ -= dt;
        c->gasInput = 0;
        c->brakeInput = 1;
        c->steerInput = -Mathf::Clamp(angle / 30.0f, -1.0f, 1.0f);
        c->handbrakeInput = 0;
        return;
    }

    float steer = Mathf::Clamp(angle / 30.0f, -1.0f, 1.0f);
    float wanted = targetSpeed * Mathf::Lerp(1.0f, cornerSpeedFactor, std::fabs(angle) / 90.0f);
    float gas = 0, brake = 0;
    if (c->speed < wanted)
        gas = Mathf::Clamp01((wanted - c->speed) / 10.0f + 0.3f);
    else if (c->speed > wanted + 10)
        brake = Mathf::Clamp01((c->speed - wanted) / 30.0f);
    c->gasInput = gas;
    c->brakeInput = brake;
    c->steerInput = steer;
    c->handbrakeInput = 0;

    if (gas > 0.5f && std::fabs(c->speed) < 3) {
        stuckTimer_ += dt;
        if (stuckTimer_ > stuckTime) {
            stuckTimer_ = 0;
            reverseTimer_ = reverseTime;
        }
    } else {
        stuckTimer_ = 0;
    }
}

void VehicleAIController::OnDisable() {
    if (auto* c = car.get()) {
        c->gasInput = 0;
        c->brakeInput = 0;
        c->steerInput = 0;
        c->handbrakeInput = 0;
    }
    stuckTimer_ = reverseTimer_ = 0;
}
