#include "level/TriggerDetection.h"

#include "platform/Log.h"

void TriggerDetection::OnTriggerEnter(Collider& other) { NOT_BUILT(); }

void TriggerDetection::OnTriggerExit(Collider& other) { NOT_BUILT(); }
