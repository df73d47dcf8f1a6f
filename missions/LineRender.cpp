#include "missions/LineRender.h"

#include "platform/Log.h"

void LineRender::FixedUpdate() { NOT_BUILT(); }
