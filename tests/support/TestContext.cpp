#include "tests/support/TestContext.h"

#include "core/LayerTable.h"
#include "platform/services/Services.h"
#include "platform/services/Settings.h"
#include "tests/support/NoAdverts.h"

TestContext::TestContext() : log_(/*echo=*/false) {
    // As a binary-level test's data dir does: no advert fills unless a test asks for them.
    Settings::SetProcessLayer(kNoAdvertFills);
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
