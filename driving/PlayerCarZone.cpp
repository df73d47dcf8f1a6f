/*
 * Counts the player's colliders in the volume and fires an event only when the count leaves or
 * returns to zero.
 */
#include "driving/PlayerCarZone.h"

#include "driving/TVX_CarController.h"
#include "level/ActiveCar.h"
#include "platform/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

bool PlayerCarZone::IsPlayer(Collider& other) {
    if (other.CompareTag("Player")) return true;
    TVX_CarController* car = ActivePlayerCar();
    Rigidbody* body = other.attachedRigidbody();
    return car && body && body->gameObject() == car->gameObject();
}

void PlayerCarZone::OnTriggerEnter(Collider& other) {
    if (!IsPlayer(other)) return;
    if (inside++ == 0) onEnter.Invoke();
}

void PlayerCarZone::OnTriggerExit(Collider& other) {
    // An exit without a counted entry, as after OnDisable zeroed the count, is ignored.
    if (!IsPlayer(other) || inside == 0) return;
    if (--inside == 0) onExit.Invoke();
}
