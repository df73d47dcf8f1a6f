#include "ads/AdMob_InterstitialHandler.h"

#include "platform/Engine.h"
#include "platform/Log.h"

namespace {
const StaticReset kStatics([] { AdMob_InterstitialHandler::OnAdmobInterClosed = EventList<>{}; });
}  // namespace

void AdMob_InterstitialHandler::Start() { NOT_BUILT(); }

void AdMob_InterstitialHandler::Update() { NOT_BUILT(); }

void AdMob_InterstitialHandler::requestInterstitial() { NOT_BUILT(); }

bool AdMob_InterstitialHandler::IsInterstitialReady() {
    NOT_BUILT();
    return false;
}

void AdMob_InterstitialHandler::ShowInterstitial(bool rewarded) { NOT_BUILT(); }

void AdMob_InterstitialHandler::OnAdPaid(const AdValue& value) { NOT_BUILT(); }

void AdMob_InterstitialHandler::OnAdClosed() { NOT_BUILT(); }

void AdMob_InterstitialHandler::OnAdFailedToOpen(const AdError& error) { NOT_BUILT(); }
