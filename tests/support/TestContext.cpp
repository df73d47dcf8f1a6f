#include "tests/support/TestContext.h"

#include "core/GameStatics.h"

TestContext::TestContext() : log_(/*echo=*/false) {
    Engine::Reset();
    auto store = std::make_unique<MemoryStore>();
    store_ = store.get();
    Prefs::Install(std::move(store));
    ResetGameStatics();
}

TestContext::~TestContext() {
    Engine::Reset();
    ResetGameStatics();
    Prefs::Install(nullptr);
}
