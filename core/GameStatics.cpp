#include "core/GameStatics.h"

#include "ads/AppOpenAdManager.h"
#include "core/GameManager.h"
#include "core/LoadingBar.h"
#include "core/LoadingScreenInfo.h"

void ResetGameStatics() {
    GameManager::ResetStatics();
    LoadingBar::isAd = false;
    LoadingScreenInfo::Instance.reset();
    AppOpenAdManager::ResetStatics();
}
