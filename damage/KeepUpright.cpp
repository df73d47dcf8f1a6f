/*
 * Works out the wanted rotation once in Awake, then reapplies it and the size at the end of each
 * frame while enabled.
 */
#include "damage/KeepUpright.h"

#include <cmath>

#include "platform/Camera.h"
#include "platform/Transform.h"

void KeepUpright::Awake() {
    WantedRot = Quaternion::Euler(KeepRot);
    SetSize();
}

void KeepUpright::OnEnable() { holding_ = StartCoroutine(Hold()); }

void KeepUpright::OnDisable() {
    if (holding_) StopCoroutine(holding_);
    holding_ = {};
}

Routine KeepUpright::Hold() {
    for (;;) {
        co_await end_of_frame();
        transform()->SetRotation(WantedRot);
        SetSize();
    }
}

void KeepUpright::SetSize() {
    Camera* cam = Cam.get();
    if (!cam) return;
    const float half = cam->farClipPlane / 2;
    // A far plane of 1000 gives half = 500, a root of about 707.1 and, at the default multiplier,
    // num of about 7.21.
    num = multiplaxer * std::sqrt(half * half + half * half);
    transform()->SetLocalScale(Vector3(num * 0.8f, num, num));
}
