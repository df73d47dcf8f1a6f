/*
 * Gives the object a body on first contact with a player car or loose prop, then schedules its
 * removal and enters it in the piece budget.
 */
#include "damage/AddRigidbody.h"

#include "core/LayerTable.h"
#include "damage/PieceBudget.h"
#include "platform/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace {
constexpr float kLifetime = 5;
}  // namespace

void AddRigidbody::OnTriggerEnter(Collider& other) {
    GameObject* go = other.gameObject();
    if (!go || (go->layer != Layers::PlayerCar && go->layer != Layers::LooseProps)) return;
    // Later touches during the 5 s stop here, without a second body or budget entry.
    if (GetComponent<Rigidbody>()) return;
    auto* body = gameObject()->AddComponent<Rigidbody>();
    body->mass = Masse;
    body->drag = 1;
    body->angularDrag = 2;
    body->constraints = RigidbodyConstraints::FreezeRotationY;
    Object::Destroy(gameObject(), kLifetime);
    PieceBudget::Add(gameObject());
}
