#include "ai/AnimalMovement.h"

#include "platform/Log.h"

void AnimalMovement::Start() { NOT_BUILT(); }
void AnimalMovement::Update() { NOT_BUILT(); }
