#include "effects/DoFlash.h"

#include "platform/Engine.h"
#include "platform/Log.h"

namespace {
const StaticReset kStatics([] { DoFlash::Instance.reset(); });
}  // namespace

void DoFlash::Awake() { NOT_BUILT(); }
void DoFlash::OnEnable() { NOT_BUILT(); }
void DoFlash::doFlash(std::function<void()> action) { NOT_BUILT(); }
void DoFlash::MidFlash() { NOT_BUILT(); }

Routine DoFlash::MidFlashRoutine() {
    NOT_BUILT();
    co_return;
}
