/*
 * Shows the balances and pays for store videos in two steps: the button methods only request a
 * video, and the currency is added when the matching VideoWatched method is called.
 */
#include "menu/StoreScipt.h"

#include "ads/Data.h"
#include "core/CurrencyManager.h"
#include "core/PrefsManager.h"
#include "core/SoundManager.h"
#include "platform/Engine.h"
#include "platform/UI.h"

namespace {
const StaticReset kStatics([] { StoreScipt::instance.reset(); });
}  // namespace

void StoreScipt::Awake() { instance = this; }

// Read afresh on every update, so a payment made elsewhere appears without a notification.
void StoreScipt::Update() {
    SetText(goldText, CurrencyManager::CompactAmount(PrefsManager::CurrentGold()));
    SetText(gemsText, CurrencyManager::CompactGems(PrefsManager::CurrentGems()));
}

void StoreScipt::FreeGold() {
    SoundManager::Click();
    Data::RequestRewardedVideo(2);
}

void StoreScipt::StoreFreeGoldVideoWatched() {
    Show(goldCongrats, true);
    PrefsManager::AddGold(kFreeGold);
}

void StoreScipt::FreeGems() {
    SoundManager::Click();
    Data::RequestRewardedVideo(3);
}

void StoreScipt::StoreFreeGemsVideoWatched() {
    Show(gemsCongrats, true);
    PrefsManager::AddGems(kFreeGems);
}
