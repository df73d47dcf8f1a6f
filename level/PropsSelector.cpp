#include "level/PropsSelector.h"

#include "core/PrefsManager.h"
#include "driving/TVX_CarController.h"
#include "level/ActiveCar.h"
#include "platform/GameObject.h"
#include "platform/Time.h"

namespace {
// Past this far from the switching distance the prop is checked often, since
// the car could cross it soon; near it, rarely, so it does not flicker.
constexpr float kFastBand = 20;
constexpr float kFastInterval = 0.5f;
constexpr float kSlowInterval = 3;

Transform* ActiveCarTransform() {
    auto* car = ActivePlayerCar();
    return car ? car->transform() : nullptr;
}
}  // namespace

void PropsSelector::Start() {
    // Only the arena swaps versions; everywhere else the prop is physical for good.
    if (PrefsManager::GetGameMode() != PrefsManager::ArenaMode) {
        DefaultPhysics = true;
        ChangePropsToPhysics();
        return;
    }
    DefaultPhysics = false;
    playerObject = ActiveCarTransform();
}

void PropsSelector::Update() {
    if (DefaultPhysics) return;
    timeChacker += Time::deltaTime;
    if (timeChacker < timeAfterCheckDistance) return;
    Transform* player = playerObject.get();
    if (!player) {
        // The car was swapped or destroyed: measure from the new one next frame.
        playerObject = ActiveCarTransform();
        return;
    }
    timeChacker = 0;
    distance = Vector3::Distance(player->position(), transform()->position());
    if (fastCheck)
        timeAfterCheckDistance =
            Mathf::Abs(distance - distanceToChange) > kFastBand ? kFastInterval : kSlowInterval;
    if (distance < distanceToChange && PropsMovementStatus == ObjectStatus::Animation)
        ChangePropsToPhysics();
    else if (distance > distanceToChange && PropsMovementStatus == ObjectStatus::Physics)
        ChangePropsToAnim();
}

void PropsSelector::ChangePropsToPhysics() {
    PropsMovementStatus = ObjectStatus::Physics;
    GameObject* physics = PhysicsObject.get();
    GameObject* anim = AnimationObject.get();
    if (physics) {
        // The physical version takes over the pose the animation left it in.
        if (anim) physics->transform()->SetRotation(anim->transform()->rotation());
        physics->SetActive(true);
    }
    if (auto* joint = JointRigiodbody.get()) joint->SetActive(true);
    if (anim) anim->SetActive(false);
}

void PropsSelector::ChangePropsToAnim() {
    PropsMovementStatus = ObjectStatus::Animation;
    if (auto* anim = AnimationObject.get()) anim->SetActive(true);
    // The hinge body goes for good: it would not line up with the reset prop again.
    if (auto* joint = JointRigiodbody.get()) {
        Object::Destroy(joint);
        JointRigiodbody.reset();
    }
    if (auto* physics = PhysicsObject.get()) physics->SetActive(false);
}
