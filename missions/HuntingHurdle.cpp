/*
 * Pushes the player's car away from the hurdle's centre and takes a point from the hunt.
 * OnCollisionEnter filters the contacts and GiveDamage applies both effects.
 */
#include "missions/HuntingHurdle.h"

#include "core/LayerTable.h"
#include "level/LevelManager.h"
#include "missions/HuntingChallengeManager.h"
#include "platform/GameObject.h"
#include "platform/Time.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

namespace {
constexpr float kSamePoint = 0.00001f;
// Contacts of the same body this soon after a knock are that knock's other colliders.
constexpr double kKnockGap = 0.5;
}  // namespace

void HuntingHurdle::OnCollisionEnter(Collision& collision) {
    if (!collision.gameObject || collision.gameObject->layer != Layers::PlayerCar) return;
    Rigidbody* body = collision.rigidbody;
    // The gap runs from the last counted knock: after one at 10.0, a contact at 10.2 is ignored
    // and one at 10.6 counts. A contact without a rigidbody is not filtered.
    if (body && lastKnocked_.get() == body && Time::timeAsDouble - lastKnockAt_ < kKnockGap) return;
    lastKnocked_ = body;
    lastKnockAt_ = Time::timeAsDouble;
    GiveDamage(collision);
}

void HuntingHurdle::GiveDamage(Collision& collision) {
    if (Rigidbody* body = collision.rigidbody) {
        const Vector3 away = body->transform()->position() - transform()->position();
        // With both centres at one point there is no direction to push in, so the force is zero.
        const Vector3 dir = away.magnitude() < kSamePoint ? Vector3::zero() : away.normalized();
        body->AddForce(dir * pushForce, ForceMode::Impulse);
    }
    if (auto* lm = LevelManager::instance.get())
        if (auto* hunt = lm->huntingChallengeManager.get()) hunt->DeductScore();
}
