/*
 * Turns drag input into a smoothed camera orbit. Each fixed step adds the drag to two velocities,
 * adds those to yaw and pitch, eases the local rotation and position toward the resulting pose,
 * then damps the velocities so the view coasts to a stop. Start must run first, since it loads the
 * angles and raises the flag that FixedUpdate tests. With saveEn set, OnDisable stores the angles
 * for the next start.
 */
#include "menu/garageOrbit.h"

#include <algorithm>

#include "core/PrefsManager.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "platform/Transform.h"
#include "platform/physics/Physics.h"

namespace {
const StaticReset kStatics([] { garageOrbit::Instance.reset(); });
}  // namespace

void garageOrbit::Start() {
    Instance = this;
    orbitEn = true;
    if (saveEn) {
        defaultAngle.x = PrefsManager::GarageXAIX(defaultAngle.x);
        defaultAngle.y = PrefsManager::GarageYAIX(defaultAngle.y);
    }
    tDistance = PrefsManager::GarageDistance();
    rotationXAxis = defaultAngle.x;
    rotationYAxis = defaultAngle.y;
}

void garageOrbit::FixedUpdate() {
    if (!orbitEn || !target.get()) return;
    if (Application::touchOnly) {
        if (Input::touchCount() == 1 && canmove) {
            const Touch t = Input::GetTouch(0);
            velocityX += t.deltaPosition.x * xSpeed * 0.004f;
            velocityY += t.deltaPosition.y * ySpeed * 0.004f;
        }
    } else if (Input::GetMouseButton(0)) {
        velocityX += xSpeed * Input::GetAxis("Mouse X") * 0.04f;
        velocityY += ySpeed * Input::GetAxis("Mouse Y") * 0.004f;
    }
    rotationYAxis += velocityX;
    rotationXAxis = ClampAngle(rotationXAxis - velocityY, yMinLimit, yMaxLimit);

    const Quaternion goal = Quaternion::Euler(rotationXAxis, rotationYAxis, 0);
    // Backing off along the goal rotation's own z axis keeps the parent's origin in the middle of
    // the view.
    const Vector3 goalPosition = goal * Vector3(0, 0, -distance);
    Transform* t = transform();
    const float step = speed * Time::deltaTime;
    t->SetLocalRotation(Quaternion::Slerp(t->localRotation(), goal, step));
    t->SetLocalPosition(Vector3::Slerp(t->localPosition(), goalPosition, step));

    // At smoothTime 2 a 0.02 s step gives 0.04, so 4% of the velocity goes; the clamp stops a long
    // step from reversing it.
    const float damping = std::clamp(Time::deltaTime * smoothTime, 0.0f, 1.0f);
    velocityX = Mathf::Lerp(velocityX, 0, damping);
    velocityY = Mathf::Lerp(velocityY, 0, damping);
}

void garageOrbit::OnDisable() { saveCameraAngle(); }

void garageOrbit::saveCameraAngle() {
    if (saveEn) {
        PrefsManager::SetGarageXAIX(rotationXAxis);
        PrefsManager::SetGarageYAIX(rotationYAxis);
    }
    PrefsManager::SetGarageDistance(tDistance);
}

void garageOrbit::canMove() { canmove = true; }

void garageOrbit::cantMove() { canmove = false; }

// A hit within 100 units rejects the touch; without a camera there is nothing to test against and
// it passes.
bool garageOrbit::isValidTouch(const Touch& touch) {
    Camera* cam = nGuiCam.get();
    if (!cam) return true;
    const Ray ray = cam->ScreenPointToRay(Vector3(touch.position.x, touch.position.y, 0));
    RaycastHit hit;
    if (Physics::Raycast(ray.origin, ray.direction, &hit, 100)) {
        Debug::Log(std::string("garage touch lands on ") +
                   (hit.transform ? hit.transform->gameObject()->name : std::string("something")));
        return false;
    }
    return true;
}

// Undoes one full turn at most before clamping: with limits -20 and 80, 370 becomes 10, and -400
// becomes -40, then -20.
float garageOrbit::ClampAngle(float angle, float min, float max) {
    if (angle < -360) angle += 360;
    if (angle > 360) angle -= 360;
    return angle < min ? min : angle > max ? max : angle;
}
