#include "camera/CameraShaker.h"

#include "platform/Log.h"

void CameraShaker::Awake() { NOT_BUILT(); }
void CameraShaker::OnEnable() { NOT_BUILT(); }

Routine CameraShaker::Shake() {
    NOT_BUILT();
    co_return;
}
