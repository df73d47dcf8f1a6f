#include "ads/Adscaller_PF.h"

#include "ads/AdsManager.h"
#include "core/PrefsManager.h"

void Adscaller_PF::OnEnable() {
    if (!SingleSkip || PrefsManager::HasSingleSkip()) {
        if (auto* ads = AdsManager::Insatance.get()) ads->ShowInterstitial();
        return;
    }
    // The very first such interstitial of the installation is skipped, once for all panels.
    PrefsManager::SetSingleSkip(1);
}
