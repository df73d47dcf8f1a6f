#include "ads/HideRect.h"

#include "platform/Log.h"

void HideRect::OnEnable() { NOT_BUILT(); }

void HideRect::Start() { NOT_BUILT(); }
