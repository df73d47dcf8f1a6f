#include "level/OnenableDisable.h"

#include "platform/Log.h"

void OnenableDisable::OnEnable() { NOT_BUILT(); }

void OnenableDisable::OnDisable() { NOT_BUILT(); }
