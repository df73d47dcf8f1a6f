#include "missions/ManageParkingGate.h"

#include "platform/Log.h"

void ManageParkingGate::OnTriggerEnter(Collider& other) { NOT_BUILT(); }
