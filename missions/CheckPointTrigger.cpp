#include "missions/CheckPointTrigger.h"

#include "platform/Log.h"

void CheckPointTrigger::OnEnable() { NOT_BUILT(); }

void CheckPointTrigger::Update() { NOT_BUILT(); }

void CheckPointTrigger::OnTriggerEnter(Collider& other) { NOT_BUILT(); }
