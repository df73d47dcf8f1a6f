#include "damage/impact.h"

#include "platform/Log.h"

void impact::knock() { NOT_BUILT(); }
