#include "damage/AddRigidbody.h"

#include "platform/Log.h"

void AddRigidbody::OnTriggerEnter(Collider& other) { NOT_BUILT(); }
