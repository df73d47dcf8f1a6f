#include "missions/PinManager.h"

#include "platform/Log.h"

void PinManager::OnTriggerEnter(Collider& other) { NOT_BUILT(); }

void PinManager::ResetPin() { NOT_BUILT(); }
