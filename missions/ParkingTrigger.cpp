#include "missions/ParkingTrigger.h"

#include "platform/GameObject.h"
#include "platform/physics/Collider.h"

void ParkingTrigger::OnTriggerEnter(Collider& other) {
    // A hook for parking missions: it looks at who came in and does nothing yet.
    [[maybe_unused]] const int layer = other.gameObject()->layer;
}
