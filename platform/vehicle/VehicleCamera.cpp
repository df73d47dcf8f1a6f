/*
 * Places the camera after the frame's updates, in two stages: the wanted yaw, pitch, height and
 * roll are worked out from the target, then the stored values either jump to them or ease towards
 * them. The pose is built from the stored values. Changing target, enabling and snapping only
 * clear a flag, so the jump itself happens in the next late update that has a target.
 */
#include "platform/vehicle/VehicleCamera.h"

#include <cmath>

#include "platform/GameObject.h"
#include "platform/Time.h"
#include "platform/vehicle/VehicleController.h"

void VehicleCamera::SetTarget(GameObject* car) {
    if (!car) {
        target = nullptr;
        playerCar = nullptr;
        return;
    }
    target = car->transform();
    playerCar = car->GetComponent<VehicleController>();
    placed_ = false;
}

void VehicleCamera::Snap() { placed_ = false; }

void VehicleCamera::OnEnable() { placed_ = false; }

Transform* VehicleCamera::FollowTransform() const {
    if (auto* t = target.get()) return t;
    // Covers a car assigned without a separate target transform.
    if (auto* car = playerCar.get()) return car->transform();
    return nullptr;
}

void VehicleCamera::LateUpdate() { Place(Time::deltaTime, !placed_); }

void VehicleCamera::Place(float dt, bool snap) {
    Transform* t = FollowTransform();
    if (!t) return;
    const Vector3 e = t->eulerAngles();
    float wantedYaw = e.y;
    auto* car = playerCar.get();
    if (car && car->speed < -reverseLookSpeed) wantedYaw += 180;
    // Pitch read as -180..180 so a nose-down car gives a small negative angle.
    float wantedPitch = followRamps ? Mathf::DeltaAngle(0, e.x) : 0.0f;
    float wantedHeight = t->position().y + height;
    float wantedTilt = 0;
    if (tiltMaximum > 0 && car) {
        float speedFactor = Mathf::Clamp01(std::fabs(car->speed) / 100.0f);
        // With tiltMaximum 10, full right steer at 50 km/h gives -5 degrees.
        wantedTilt = -Mathf::Clamp(car->steerInput, -1.0f, 1.0f) * tiltMaximum * speedFactor;
    }

    if (snap) {
        yaw_ = wantedYaw;
        pitch_ = wantedPitch;
        currentHeight_ = wantedHeight;
        tilt_ = wantedTilt;
        placed_ = true;
    } else {
        // At damping 3 and a 0.02 s frame, 6% of the remaining gap closes; LerpAngle takes the
        // short way across 360 degrees.
        yaw_ = Mathf::LerpAngle(yaw_, wantedYaw, rotationDamping * dt);
        pitch_ = Mathf::LerpAngle(pitch_, wantedPitch, rotationDamping * dt);
        currentHeight_ = Mathf::Lerp(currentHeight_, wantedHeight, heightDamping * dt);
        tilt_ = Mathf::Lerp(tilt_, wantedTilt, 2 * dt);
    }

    const Quaternion heading = Quaternion::Euler(pitch_, yaw_, 0);
    Vector3 pos = t->position() - heading * Vector3::forward() * distance;
    // On ramps the offset tilts with the car; on the flat the height is eased separately.
    pos.y = followRamps ? pos.y + (currentHeight_ - t->position().y) : currentHeight_;
    Transform* me = transform();
    me->SetPosition(pos);

    Quaternion look;
    if (automaticFocus) {
        Vector3 toTarget = t->position() + Vector3::up() * lookHeight - pos;
        // With the camera almost on the focus point there is no direction to look along, so the
        // heading is used.
        look = toTarget.sqrMagnitude() > 1e-6f ? Quaternion::LookRotation(toTarget) : heading;
    } else {
        look = Quaternion::Euler(pitch_, yaw_, 0);
    }
    me->SetRotation(look * Quaternion::Euler(pitchAngle, 0, tilt_));
}
