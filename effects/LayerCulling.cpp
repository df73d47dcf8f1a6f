#include "effects/LayerCulling.h"

#include "platform/Log.h"

void LayerCulling::Awake() { NOT_BUILT(); }
void LayerCulling::OnEnable() { NOT_BUILT(); }
void LayerCulling::Update() { NOT_BUILT(); }
