#include "camera/SecondCamCheck.h"

#include "platform/Log.h"

void SecondCamCheck::OnTriggerEnter(Collider& other) { NOT_BUILT(); }
