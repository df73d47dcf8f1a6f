/*
 * Update waits out the rest, eases towards the goal that Draw chose, then draws the next and rests
 * again.
 */
#include "ai/AnimalMovement.h"

#include "platform/GameObject.h"
#include "platform/Random.h"
#include "platform/Time.h"

namespace {
constexpr float kRoam = 30;
constexpr float kArrived = 0.3f;
}  // namespace

void AnimalMovement::Draw() {
    xPos = Random::Range(-kRoam, kRoam);
    // The same offset goes on x and z: a draw of 10 puts the goal about 14.1 away.
    desiredPos = transform()->position() + Vector3(xPos, 0, xPos);
}

void AnimalMovement::Start() { Draw(); }

void AnimalMovement::Update() {
    timer += Time::deltaTime;
    if (timer < timeToMove) return;
    Transform* t = transform();
    t->SetPosition(
        Vector3::Lerp(t->position(), desiredPos, Mathf::Clamp(Time::deltaTime * speed, 0.0f, 1.0f)));
    if (Vector3::Distance(t->position(), desiredPos) < kArrived) {
        Draw();
        timer = 0;
    }
}
