#include "driving/TVXButtons.h"

#include "platform/Log.h"

void TVXButtons::Update() { NOT_BUILT(); }
