/*
 * Unlocks both level lists after enough rewarded videos. The award coroutine is started through a
 * message to the controller's own object, writes the unlocked counts and, after a pause, shows the
 * award; OnClaimPressed then refreshes the level lists it finds. Stored state is loaded before the
 * pop-up opens, because the automatic opening depends on the used flag.
 */
#include "menu/UnlockAllLevelsController.h"

#include <algorithm>

#include "ads/Data.h"
#include "core/PrefsManager.h"
#include "core/SoundManager.h"
#include "menu/LevelLockingCheck.h"
#include "menu/PromoRules.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/UI.h"

namespace {
constexpr int kPlacement = 16;
constexpr const char* kCaption = " Videos \n to Unlock All Levels";
constexpr float kAwardDelay = 0.15f;

const StaticReset kStatics([] {
    UnlockAllLevelsController::instance.reset();
    UnlockAllLevelsController::iapPanelCountLevels = 0;
});
}  // namespace

void UnlockAllLevelsController::Awake() { instance = this; }

void UnlockAllLevelsController::OnEnable() {
    PromoRules::Load(*this, kCaption);
    // Every second enabling, beginning with the first.
    const bool show = iapPanelCountLevels == 0;
    // From 0 the count runs 1, 0, 1, so enablings one, three and five show. It moves on even when
    // a used promotion keeps the pop-up shut.
    iapPanelCountLevels = show ? 1 : 0;
    if (show && !isPromoUsed) Show(UnlockAllLevelsPromoCanvas, true);
}

bool UnlockAllLevelsController::OnMessage(std::string_view name) {
    if (name == "AwardAllBusesRoutine") {
        StartCoroutine(AwardAllBusesRoutine());
        return true;
    }
    return false;
}

void UnlockAllLevelsController::OnPromoClosePressed() { Show(UnlockAllLevelsPromoCanvas, false); }

void UnlockAllLevelsController::WatchRewardedVideo() { Data::RequestRewardedVideo(kPlacement); }

void UnlockAllLevelsController::Award_UnlockAllLevels() {
    // With a target of 5, videos one to four only raise the count and the captions; the fifth
    // starts the award.
    if (PromoRules::CountVideo(*this, kCaption)) gameObject()->SendMessage("AwardAllBusesRoutine");
}

void UnlockAllLevelsController::OnClaimPressed() {
    Show(UnlockAllLevelsPromoCanvas, false);
    // A level list on screen opens its buttons now, not when it is next shown.
    for (auto* check : FindObjectsOfType<LevelLockingCheck>()) check->Refresh();
}

void UnlockAllLevelsController::OpenLevelsPromo() {
    SoundManager::Click();
    PromoRules::Load(*this, kCaption);
    Show(UnlockAllLevelsPromoCanvas, true);
}

Routine UnlockAllLevelsController::AwardAllBusesRoutine() {
    PromoRules::Award(*this);
    // Every level of both lists; a save that has gone further keeps its count.
    PrefsManager::SetCareerUnlockedLevel(std::max(PrefsManager::CareerUnlockedLevel(), careerLevels));
    // With 10 levels in the list, a stored 12 stays 12, while a stored 3 becomes 10.
    PrefsManager::SetDemolitionUnlockLevel(std::max(PrefsManager::DemolitionUnlockLevel(), demolitionLevels));
    co_await wait_seconds(kAwardDelay);
    Show(AllUnlockedInst, true);
}
