#include "missions/WarningSign.h"

#include "platform/Engine.h"
#include "platform/Log.h"

namespace {
const StaticReset kStatics([] { WarningSign::instance.reset(); });
}  // namespace

void WarningSign::Awake() { NOT_BUILT(); }

void WarningSign::Update() { NOT_BUILT(); }
