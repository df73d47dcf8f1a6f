#include "menu/RateUsCaller.h"

#include "ads/AdsManager.h"
#include "core/PrefsManager.h"
#include "platform/GameObject.h"
#include "platform/UI.h"

namespace {
constexpr float kShowDelay = 1.5f;
}

void RateUsCaller::OnEnable() {
    // Asked once per installation: any stored answer, or the panel once shown, is enough.
    if (PrefsManager::HasRateUsShown()) {
        gameObject()->SetActive(false);
        return;
    }
    Invoke(&RateUsCaller::ShowRateUs, kShowDelay);
}

void RateUsCaller::ShowRateUs() {
    if (auto* ads = AdsManager::Insatance.get()) ads->HideMRecAdBanner();
    Show(RateUsPanel, true);
    PrefsManager::SetRateUsShown(1);
}

bool RateUsCaller::ShouldShowOnCurrentLevel() { return true; }
