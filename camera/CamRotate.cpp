/*
 * Orbits the camera round vehicleRoot while isEnable is set. Each Update eases the step x, towards
 * the drag while one finger moves and towards the idle turn when the touch count is not one, then
 * applies it. One finger held still leaves x as it was, so the view keeps turning.
 */
#include "camera/CamRotate.h"

#include "platform/Camera.h"
#include "platform/Input.h"
#include "platform/Time.h"
#include "platform/Transform.h"

namespace {
constexpr float kTouchClamp = 2;
constexpr float kTouchScale = 0.25f;
constexpr float kIdleScale = 0.02f;
constexpr float kNearFov = 50;
constexpr float kFarFov = 60;
}  // namespace

void CamRotate::Update() {
    if (!isEnable) return;
    const float dt = Time::deltaTime;
    const float ease = Mathf::Clamp01(3 * dt);
    Camera* cam = Camera::main();
    const int touches = Input::touchCount();
    if (touches == 1) {
        const Touch touch = Input::GetTouch(0);
        if (touch.phase == TouchPhase::Moved) {
            // The drag is capped at 2 either way, so with cameraSpeedTouch at 10 the step eases
            // towards at most 2 * 10 * 0.25 = 5 degrees.
            const float drag = Mathf::Clamp(touch.deltaPosition.x, -kTouchClamp, kTouchClamp);
            x = Mathf::Lerp(x, drag * cameraSpeedTouch * kTouchScale, ease);
            if (cam) {
                cam->fieldOfView = Mathf::Clamp(cam->fieldOfView, kNearFov, kFarFov);
                cam->fieldOfView = Mathf::Lerp(cam->fieldOfView, kNearFov, Mathf::Clamp01(dt));
            }
        }
    } else {
        x = Mathf::Lerp(x, cameraRotateSpeed * kIdleScale, ease);
        if (cam) cam->fieldOfView = Mathf::Lerp(cam->fieldOfView, kFarFov, Mathf::Clamp01(dt));
    }
    if (auto* root = vehicleRoot.get()) transform()->RotateAround(root->position(), Vector3::up(), x);
}

void CamRotate::stopRotation() { cameraRotateSpeed = 0; }
