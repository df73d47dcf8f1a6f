#include "level/LevelProperties.h"

#include "platform/Log.h"

void LevelProperties::Start() { NOT_BUILT(); }

Routine LevelProperties::IntroRoutine() {
    NOT_BUILT();
    co_return;
}
