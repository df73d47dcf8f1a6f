#include "ads/AppOpenAdManager.h"

AppOpenAdManager* AppOpenAdManager::Instance() {
    if (!instance) instance = std::make_unique<AppOpenAdManager>();
    return instance.get();
}

void AppOpenAdManager::ResetStatics() { instance.reset(); }
