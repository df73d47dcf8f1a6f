#include "effects/ReflectionCameraControl.h"

#include "platform/Log.h"

void ReflectionCameraControl::OnDestroy() { NOT_BUILT(); }
void ReflectionCameraControl::OnPreRender() { NOT_BUILT(); }
void ReflectionCameraControl::OnPostRender() { NOT_BUILT(); }
