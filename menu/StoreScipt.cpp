#include "menu/StoreScipt.h"

#include "platform/Engine.h"
#include "platform/Log.h"

namespace {
const StaticReset kStatics([] { StoreScipt::instance.reset(); });
}  // namespace

void StoreScipt::Awake() { NOT_BUILT(); }

void StoreScipt::Update() { NOT_BUILT(); }

void StoreScipt::FreeGold() { NOT_BUILT(); }

void StoreScipt::StoreFreeGoldVideoWatched() { NOT_BUILT(); }

void StoreScipt::FreeGems() { NOT_BUILT(); }

void StoreScipt::StoreFreeGemsVideoWatched() { NOT_BUILT(); }
