/*
 * Gathers the resets of every game area behind one call, so a caller need not know which class
 * holds which static. The two loading classes have their statics cleared here directly, and the
 * rest is left to each area's own reset function. A static added elsewhere is covered only if one
 * of these calls reaches it.
 */
#include "core/GameStatics.h"

#include "ads/AdsStatics.h"
#include "ai/AiStatics.h"
#include "camera/CameraStatics.h"
#include "ads/AppOpenAdManager.h"
#include "ads/Data.h"
#include "core/CoreStatics.h"
#include "core/GameManager.h"
#include "core/LoadingBar.h"
#include "core/LoadingScreenInfo.h"
#include "damage/DamageStatics.h"
#include "driving/DrivingStatics.h"
#include "effects/EffectsStatics.h"
#include "level/LevelStatics.h"
#include "menu/MenuStatics.h"
#include "missions/MissionsStatics.h"
#include "services/ServicesStatics.h"

void ResetGameStatics() {
    GameManager::ResetStatics();
    LoadingBar::isAd = false;
    LoadingScreenInfo::Instance.reset();
    AppOpenAdManager::ResetStatics();
    Data::ResetStatics();
    ResetCoreStatics();
    ResetLevelStatics();
    ResetMissionsStatics();
    ResetMenuStatics();
    ResetAdsStatics();
    ResetServicesStatics();
    ResetDamageStatics();
    ResetCameraStatics();
    ResetDrivingStatics();
    ResetAiStatics();
    ResetEffectsStatics();
}
