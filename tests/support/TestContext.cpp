#include "tests/support/TestContext.h"

#include "core/LayerTable.h"
#include "platform/services/Services.h"

TestContext::TestContext() : log_(/*echo=*/false) {
    Engine::Reset();
    Services::Reset();
    auto store = std::make_unique<MemoryStore>();
    store_ = store.get();
    Prefs::Install(std::move(store));
    ApplyLayerTable();
}

TestContext::~TestContext() {
    Engine::Reset();
    Services::Reset();
    Prefs::Install(nullptr);
}
