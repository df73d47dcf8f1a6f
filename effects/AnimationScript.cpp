/*
 * Runs one coroutine while the component is enabled, which moves the object in legs towards posB
 * and posA in turn. OnEnable starts it and OnDisable stops it, with moving as the handle they
 * share.
 */
#include "effects/AnimationScript.h"

#include "platform/GameObject.h"
#include "platform/Time.h"

void AnimationScript::OnEnable() {
    // Stopping an earlier loop first keeps two loops from moving the same object.
    if (moving) StopCoroutine(moving);
    moving = StartCoroutine(MoveLoop());
}

void AnimationScript::OnDisable() {
    if (moving) StopCoroutine(moving);
    moving = {};
}

Routine AnimationScript::MoveLoop() {
    bool toB = true;
    bool lastLegEmpty = false;
    for (;;) {
        auto* mover = objectSpawn.get();
        auto* target = (toB ? posB : posA).get();
        if (!mover || !target) co_return;
        toB = !toB;
        startTime = Time::time;
        // A leg starts where the object is now, so the first one need not begin at posA.
        startPoint = mover->transform()->position();
        const Vector3 end = target->position();
        journeyLength = (end - startPoint).magnitude();
        if (journeyLength <= 0) {
            // Two empty legs in a row would spin here for ever.
            if (lastLegEmpty) co_await next_frame();
            lastLegEmpty = true;
            continue;
        }
        lastLegEmpty = false;
        for (;;) {
            // With speed 2 and a leg of 10 units, 2.5 seconds give 0.5, which is halfway.
            const float fraction = Mathf::Clamp01((Time::time - startTime) * speed / journeyLength);
            if (auto* m = objectSpawn.get())
                m->transform()->SetPosition(Vector3::Lerp(startPoint, end, fraction));
            if (fraction >= 1) break;
            co_await next_frame();
        }
    }
}
