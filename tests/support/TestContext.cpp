#include "tests/support/TestContext.h"

#include "core/GameStatics.h"
#include "core/LayerTable.h"
#include "platform/services/Services.h"

TestContext::TestContext() : log_(/*echo=*/false) {
    Engine::Reset();
    Services::Reset();
    auto store = std::make_unique<MemoryStore>();
    store_ = store.get();
    Prefs::Install(std::move(store));
    ResetGameStatics();
    ApplyLayerTable();
}

TestContext::~TestContext() {
    Engine::Reset();
    Services::Reset();
    ResetGameStatics();
    Prefs::Install(nullptr);
}
