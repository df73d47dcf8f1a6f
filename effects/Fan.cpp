/*
 * Pushes bodies inside the trigger with a force that falls with the square of the distance: a
 * strength of 100 gives 25 at distance 2 and 4 at distance 5.
 */
#include "effects/Fan.h"

#include "platform/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

void Fan::OnTriggerStay(Collider& other) {
    Rigidbody* body = other.attachedRigidbody();
    if (!body) return;
    const float distance = (body->position() - transform()->position()).magnitude();
    // The division below has no finite result at distance 0.
    if (distance <= 0) return;
    body->AddForce(transform()->up() * (forceStrength / (distance * distance)), ForceMode::Force);
}
