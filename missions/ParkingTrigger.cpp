#include "missions/ParkingTrigger.h"

#include "platform/Log.h"

void ParkingTrigger::OnTriggerEnter(Collider& other) { NOT_BUILT(); }
