#include "menu/ShopManager.h"

#include "platform/Engine.h"
#include "platform/Log.h"

namespace {
const StaticReset kStatics([] { ShopManager::Instance.reset(); });
}  // namespace

void ShopManager::Awake() { NOT_BUILT(); }

void ShopManager::OnEnable() { NOT_BUILT(); }

void ShopManager::checkAdds() { NOT_BUILT(); }

void ShopManager::caseNo(int x) { NOT_BUILT(); }

void ShopManager::shop() { NOT_BUILT(); }
