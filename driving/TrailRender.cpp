#include "driving/TrailRender.h"

#include "platform/Log.h"

void TrailRender::Update() { NOT_BUILT(); }
