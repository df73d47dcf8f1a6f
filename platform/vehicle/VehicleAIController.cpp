#include "platform/vehicle/VehicleAIController.h"

#include <cmath>

#include "platform/GameObject.h"
#include "platform/Time.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/PedalButton.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/WaypointsContainer.h"

namespace {
constexpr float kKmhToMs = 1.0f / 3.6f;
// Full lock this many degrees off the aim: following and chasing.
constexpr float kFollowLockAngle = 30;
constexpr float kChaseLockAngle = 25;
}  // namespace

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
        if (!t || !t->gameObject()->activeInHierarchy()) return false;
        point = t->position();
        // Aim where the target is going, as far ahead as it takes to get there.
        if (auto* rb = t->gameObject()->GetComponent<Rigidbody>()) {
            const float ownSpeed = car.get() ? std::fabs(car.get()->speed) * kKmhToMs : 0.0f;
            const float reach = Vector3::Distance(point, transform()->position()) / std::max(ownSpeed, 5.0f);
            Vector3 v = rb->velocity();
            point += Vector3(v.x, 0, v.z) * std::min(chaseLead, reach);
        }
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

VehicleAIController::Pedals VehicleAIController::Decide(VehicleController& c, float dt) {
    Pedals want;
    Vector3 point;
    backing_ = false;
    if (!CurrentTarget(point)) {
        // Nowhere to go: stop, without the brake at a standstill selecting reverse.
        stuckTimer_ = reverseTimer_ = 0;
        want.brake = std::fabs(c.speed) > 1 && c.currentGear > 0 ? 1.0f : 0.0f;
        return want;
    }
    const Vector3 local = c.transform()->InverseTransformPoint(point);
    const float angle = Mathf::Atan2(local.x, local.z) * Mathf::Rad2Deg;  // + to the right
    const bool chasing = mode == AIMode::ChaseTarget;
    const float lock = chasing ? kChaseLockAngle : kFollowLockAngle;
    float steer = Mathf::Clamp(angle / lock, -1.0f, 1.0f);

    if (reverseTimer_ > 0) {
        // Backing out: the brake pedal reverses, and the wheels turn the other
        // way so the nose swings towards the aim.
        reverseTimer_ -= dt;
        backing_ = true;
        want.brake = 1;
        steer = -steer;
    } else if (chasing) {
        // Rams: flat out at the target, never on the brake.
        want.gas = 1;
    } else {
        const float wanted = targetSpeed * Mathf::Lerp(1.0f, cornerSpeedFactor, std::fabs(angle) / 90.0f);
        if (c.speed < wanted)
            want.gas = Mathf::Clamp01((wanted - c.speed) / 10.0f + 0.3f);
        else if (c.speed > wanted + brakeMargin)
            want.brake = Mathf::Clamp01((c.speed - wanted) / 30.0f);
    }
    want.right = std::max(0.0f, steer);
    want.left = std::max(0.0f, -steer);

    // Pushing on and not getting anywhere (a wall, the car it rams), or shoving
    // its target along: back off, then come again.
    if (!backing_ && want.gas > 0.5f && std::fabs(c.speed) < 3)
        stuckTimer_ += dt;
    else
        stuckTimer_ = 0;
    // Shoving counts on through brief bounces apart.
    sinceTouch_ = touchedTarget_ ? 0 : sinceTouch_ + dt;
    touchedTarget_ = false;
    if (sinceTouch_ > 0.3f) pushing_ = false;
    const bool shoved = chasing && pushing_ && Time::time - pushStart_ > pushTime;
    if (!backing_ && (stuckTimer_ > stuckTime || shoved)) {
        stuckTimer_ = 0;
        pushing_ = false;
        reverseTimer_ = reverseTime;
    }
    return want;
}

void VehicleAIController::Press(VehicleController& c, const Pedals& target, float dt) {
    held = target;
    auto travel = [&](float& p, float to) { p = PedalTravel(p, to, sensitivity, releaseSensitivity, dt); };
    travel(pedals.gas, target.gas);
    travel(pedals.brake, target.brake);
    travel(pedals.left, target.left);
    travel(pedals.right, target.right);
    travel(pedals.handbrake, target.handbrake);
    // What the pedals write, exactly as the player's buttons do.
    c.gasInput = pedals.gas;
    c.brakeInput = pedals.brake;
    c.steerInput = Mathf::Clamp(pedals.right - pedals.left, -1.0f, 1.0f);
    c.handbrakeInput = pedals.handbrake;
}

void VehicleAIController::Update() {
    auto* c = car.get();
    if (!c) return;
    const float dt = Time::deltaTime;
    Press(*c, Decide(*c, dt), dt);
}

void VehicleAIController::OnCollisionEnter(Collision& collision) { Touched(collision); }
void VehicleAIController::OnCollisionStay(Collision& collision) { Touched(collision); }

void VehicleAIController::Touched(const Collision& collision) {
    Transform* target = chaseTarget.get();
    if (mode != AIMode::ChaseTarget || !target || !collision.transform) return;
    if (collision.transform != target && !collision.transform->IsChildOf(target)) return;
    // Counted from the first touch, for as long as the two keep meeting.
    if (!pushing_) pushStart_ = Time::time;
    pushing_ = true;
    touchedTarget_ = true;
}

void VehicleAIController::OnDisable() {
    pedals = held = Pedals();
    if (auto* c = car.get()) {
        c->gasInput = 0;
        c->brakeInput = 0;
        c->steerInput = 0;
        c->handbrakeInput = 0;
    }
    stuckTimer_ = reverseTimer_ = sinceTouch_ = 0;
    backing_ = touchedTarget_ = pushing_ = false;
}
