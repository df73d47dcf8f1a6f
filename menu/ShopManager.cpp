#include "menu/ShopManager.h"

#include "platform/Log.h"

void ShopManager::Awake() { NOT_BUILT(); }

void ShopManager::OnEnable() { NOT_BUILT(); }

void ShopManager::checkAdds() { NOT_BUILT(); }

void ShopManager::caseNo(int x) { NOT_BUILT(); }

void ShopManager::shop() { NOT_BUILT(); }
