#include "camera/camReset.h"

#include "platform/Log.h"

void camReset::OnTriggerEnter(Collider& other) { NOT_BUILT(); }
