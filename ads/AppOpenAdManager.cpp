#include "ads/AppOpenAdManager.h"

#include "platform/Engine.h"
#include "platform/Log.h"

namespace {
const StaticReset kStatics([] { AppOpenAdManager::ResetStatics(); });
}  // namespace

AppOpenAdManager* AppOpenAdManager::Instance() {
    if (!instance) instance = std::make_unique<AppOpenAdManager>();
    return instance.get();
}

void AppOpenAdManager::ResetStatics() { instance.reset(); }

void AppOpenAdManager::LoadAOA() { NOT_BUILT(); }

void AppOpenAdManager::ShowAdIfAvailable() { NOT_BUILT(); }

void AppOpenAdManager::OnAdOpened() { NOT_BUILT(); }

void AppOpenAdManager::OnAdClosed() { NOT_BUILT(); }

void AppOpenAdManager::OnAdFailedToShow(const AdError& error) { NOT_BUILT(); }

void AppOpenAdManager::OnAdPaid(const AdValue& value) { NOT_BUILT(); }
