/*
 * Shows one randomly picked fruit group, frees its pieces and throws them the way the player's car
 * is facing. Each call picks anew and does nothing but warn when there is no group to use.
 */
#include "missions/FruitsContainer.h"

#include <string>
#include <vector>

#include "driving/TVX_CarController.h"
#include "level/ActiveCar.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

namespace {
constexpr float kScatterImpulse = 750;
constexpr float kGroupLifetime = 4;
}  // namespace

void FruitsContainer::scatterFruits() {
    if (Fruitsparent.empty()) {
        Debug::LogWarning("FruitsContainer " + gameObject()->name + ": no fruit groups to scatter");
        return;
    }
    auto* car = ActivePlayerCar();
    // No car broke the glass: nothing flies anywhere.
    if (!car) return;
    const int pick = Random::Range(0, static_cast<int>(Fruitsparent.size()));
    GameObject* group = Fruitsparent[static_cast<size_t>(pick)].get();
    // A group used before is destroyed after its lifetime, so a later pick can land on an empty
    // entry.
    if (!group) {
        Debug::LogWarning("FruitsContainer " + gameObject()->name + ": fruit group " + std::to_string(pick) +
                          " is gone");
        return;
    }
    group->SetActive(true);
    // Freed from the crate, the group no longer depends on the crate staying active.
    group->transform()->SetParent(nullptr);
    const Vector3 forward = car->transform()->forward();
    // A copy: detaching changes the list being walked.
    const std::vector<Transform*> pieces = group->transform()->children();
    for (Transform* piece : pieces) {
        piece->SetParent(nullptr);
        auto* rb = piece->gameObject()->GetComponent<Rigidbody>();
        if (rb) rb->AddForce(forward * kScatterImpulse, ForceMode::Impulse);
    }
    // The pieces have left the group by now, so only the emptied parent is removed, not the fruit.
    Object::Destroy(group, kGroupLifetime);
}
