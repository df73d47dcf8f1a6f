/*
 * Swaps the two steering graphics each time the object is enabled.
 */
#include "driving/ManageSteering.h"

#include "platform/GameObject.h"

void ManageSteering::OnEnable() {
    if (auto* bike = bikeHandle.get()) bike->SetActive(false);
    if (auto* car = carHandle.get()) car->SetActive(true);
}
