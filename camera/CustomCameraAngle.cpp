/*
 * Animates a camera to this car's own distance and height over a short time. Open world drives the
 * CameraMove, while career and arena drive the chase camera; other modes do nothing. The progress
 * lives in fields, so only one animation may run at a time, which setCamera ensures by stopping
 * the earlier one.
 */
#include "camera/CustomCameraAngle.h"

#include "camera/CameraMove.h"
#include "core/PrefsManager.h"
#include "driving/TVX_ChaseCamera.h"
#include "level/GamePlayManager.h"
#include "platform/Time.h"
#include "platform/vehicle/VehicleCamera.h"

namespace {
constexpr float kAnimationTime = 0.1f;
constexpr float kOnlyRotationPitch = 30;

CameraMove* GameplayCamera() {
    auto* gpm = GamePlayManager::Instance.get();
    return gpm ? gpm->CarCameraMove.get() : nullptr;
}

Ref<VehicleCamera> ChaseCamera() {
    auto* gpm = GamePlayManager::Instance.get();
    auto* chase = gpm ? gpm->TVX_Camera_.get() : nullptr;
    return chase ? chase->camera : Ref<VehicleCamera>();
}
}  // namespace

void CustomCameraAngle::Start() {
    if (!OnlyRotation) return;
    if (auto* cam = GameplayCamera()) {
        // CameraMove applies these limits only while its isFollowPitch is on.
        cam->minPitchAngle = -kOnlyRotationPitch;
        cam->maxPitchAngle = kOnlyRotationPitch;
    }
}

void CustomCameraAngle::setCamera() {
    // A second call (the car starting, then becoming the driven car) restarts the animation.
    StopAllCoroutines();
    StartCoroutine(AnimateCamera());
}

Routine CustomCameraAngle::AnimateCamera() {
    const std::string mode = PrefsManager::GetGameMode();
    const bool career = mode == PrefsManager::CareerMode;
    const bool arena = mode == PrefsManager::ArenaMode;
    const bool openWorld = mode == PrefsManager::OpenWorld;
    if (!career && !arena && !openWorld) co_return;

    Ref<VehicleCamera> chase;
    Ref<CameraMove> follow;
    if (openWorld) {
        follow = GameplayCamera();
        if (!follow) co_return;
        // Starting from the camera's present values lets a restarted animation carry on from where
        // the last one stopped.
        currentDis = follow.get()->DistanceDefault;
        currentHeight = follow.get()->UpDefault;
        targetDis = cameraDistance;
        targetHeight = cameraHeight;
    } else {
        co_await next_frame();
        chase = ChaseCamera();
        auto* cam = chase.get();
        if (!cam) co_return;
        // The pitch is set at once, not animated, and arena mode leaves it alone.
        if (career) cam->pitchAngle = TpsPitchAngle;
        currentDis = cam->distance;
        currentHeight = cam->height;
        targetDis = career ? TvxCamDistance : ArenaTvxTpsDistance;
        targetHeight = career ? TvxCamHeight : ArenaTvxTpsHeight;
    }

    // Only one of the two Refs is filled, depending on the mode. Both are read again at each step,
    // as the camera may disappear between frames.
    auto apply = [&](float dis, float height) {
        if (auto* cam = chase.get()) {
            cam->distance = dis;
            cam->height = height;
        }
        if (auto* cam = follow.get()) {
            cam->DistanceDefault = dis;
            cam->UpDefault = height;
        }
    };
    elapsedTime = 0;
    duration = kAnimationTime;
    while (elapsedTime < duration) {
        // The first pass has t = 0 and repeats the starting values; with frames of 0.025 s the
        // next ones use about 0.25, 0.5 and 0.75.
        const float t = Mathf::Clamp01(elapsedTime / duration);
        apply(Mathf::Lerp(currentDis, targetDis, t), Mathf::Lerp(currentHeight, targetHeight, t));
        co_await end_of_frame();
        elapsedTime += Time::deltaTime;
    }
    // The loop ends before t reaches 1, so the exact targets are set here.
    apply(targetDis, targetHeight);
    // CameraMove reads this value when its spring-back settles, so a view already at rest does not
    // tilt until the next one.
    if (auto* cam = follow.get()) cam->TargetRotation = cameraXRotation;
}
