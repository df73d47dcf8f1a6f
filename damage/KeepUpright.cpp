#include "damage/KeepUpright.h"

#include "platform/Log.h"

void KeepUpright::Awake() { NOT_BUILT(); }
void KeepUpright::LateUpdate() { NOT_BUILT(); }
void KeepUpright::SetSize() { NOT_BUILT(); }
