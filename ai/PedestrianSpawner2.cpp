#include "ai/PedestrianSpawner2.h"

#include "platform/Engine.h"
#include "platform/Log.h"

namespace {
const StaticReset kStatics([] { PedestrianSpawner2::instance.reset(); });
}  // namespace

void PedestrianSpawner2::Awake() { NOT_BUILT(); }
void PedestrianSpawner2::Start() { NOT_BUILT(); }
void PedestrianSpawner2::BeginCheckCycle() { NOT_BUILT(); }

Routine PedestrianSpawner2::CheckCycle() {
    NOT_BUILT();
    co_return;
}
