#include "ai/AiCarStats.h"

#include <algorithm>

#include "damage/TVX_Damage.h"
#include "driving/TVX_CarController.h"
#include "level/ActiveCar.h"
#include "platform/GameObject.h"
#include "platform/Layers.h"
#include "platform/Time.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

namespace {
// A step may end faster than it began and contacts push cars apart a little:
// only a move past twice the speed's reach and a hand's breadth counts.
constexpr float kReachFactor = 2;
constexpr float kSlack = 0.15f;

Rigidbody* BodyOf(Behaviour& b) { return b.GetComponent<Rigidbody>(); }
}  // namespace

void AiCarStats::Awake() {
    if (!car) car = GetComponent<TVX_CarController>();
}

void AiCarStats::OnEnable() { known_ = false; }

void AiCarStats::FixedUpdate() {
    const Vector3 here = transform()->position();
    auto* rb = BodyOf(*this);
    const float speed = rb && !rb->isKinematic ? rb->velocity().magnitude() : 0.0f;
    const int respawns = car.get() ? car.get()->respawns : 0;
    if (known_) {
        const float reach = kReachFactor * std::max(speed, lastSpeed_) * Time::fixedDeltaTime + kSlack;
        if (Vector3::Distance(last_, here) > reach) {
            if (respawns != lastRespawns_)
                ++flipRecoveries;
            else
                ++movedByCode;
        }
    }
    known_ = true;
    last_ = here;
    lastSpeed_ = speed;
    lastRespawns_ = respawns;
}

void AiCarStats::OnCollisionEnter(Collision& collision) {
    TVX_CarController* player = ActivePlayerCar();
    if (!player || collision.gameObject != player->gameObject()) return;
    ++hits;
    // The same contact reaches the player's car, whose damage component reports it to its health.
    auto* damage = player->thisCarDamage.get();
    if (!damage) damage = player->GetComponent<TVX_Damage>();
    if (!damage || !damage->isActiveAndEnabled() || damage->IsAi ||
        !LayerMask::Contains(damage->damageFilter, gameObject()->layer))
        return;
    damageToPlayer += collision.impulse.magnitude() / 1000.0f;
}
