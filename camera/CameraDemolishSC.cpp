#include "camera/CameraDemolishSC.h"

#include "platform/Log.h"

void CameraDemolishSC::LateUpdate() { NOT_BUILT(); }
void CameraDemolishSC::SetCamera(Transform* ParentObj) { NOT_BUILT(); }
