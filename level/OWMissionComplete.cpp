#include "level/OWMissionComplete.h"

#include <string>

#include "core/CurrencyManager.h"
#include "core/PrefsManager.h"
#include "core/SoundManager.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/UI.h"

namespace {
constexpr float kCountInRealSeconds = 1.1f;
constexpr float kZeroRealSeconds = 1.0f;
constexpr float kBalanceRealSeconds = 0.75f;
constexpr float kVideoShowSeconds = 1.0f;
constexpr float kVideoStepSeconds = 0.5f;

void Pay(int gold, int gems) {
    PrefsManager::AddGold(gold);
    PrefsManager::AddGems(gems);
}
}  // namespace

void OWMissionComplete::OnEnable() {
    if (auto* sm = SoundManager::instance.get()) sm->PauseAudio();
    Show(goldBg, true);
    Show(gemsBg, true);
    Show(allButtons, false);
    Show(uiParticles, false);
    // No video reward is routed to this panel (the doubled-claim code reaches
    // the level panel only), so the doubled claim is not offered here.
    Show(claimBtns, false);
    doublePaid = false;
    // The amounts are taken as they are paid: showing the panel again without
    // new amounts pays nothing.
    paidGold = RewardGold;
    paidGems = RewardGems;
    RewardGold = 0;
    RewardGems = 0;
    ShowBalances();
    SetText(goldRewardText, CurrencyManager::CompactAmount(paidGold));
    SetText(gemRewardText, std::to_string(paidGems));
    Pay(paidGold, paidGems);
    Claim();
}

void OWMissionComplete::Claim() {
    SoundManager::Click();
    if (gameObject()->activeInHierarchy()) StartCoroutine(ClaimRoutine());
}

void OWMissionComplete::Claim3X() {
    // Asking for a video whose reward would never arrive here would have the
    // player watch it for nothing.
    Debug::LogWarning("OWMissionComplete: the doubled mission reward has no video route; not requested");
}

void OWMissionComplete::ClaimVideoWatched() {
    if (doublePaid) {
        Debug::LogWarning("OWMissionComplete: the mission reward was already doubled; not paid again");
        return;
    }
    doublePaid = true;
    Pay(paidGold, paidGems);
    Show(claimBtns, false);
    SetText(goldRewardText, CurrencyManager::CompactAmount(paidGold * 2));
    SetText(gemRewardText, std::to_string(paidGems * 2));
    if (gameObject()->activeInHierarchy()) StartCoroutine(ClaimVideoRoutine());
}

void OWMissionComplete::ActiveButtons() {}

void OWMissionComplete::ShowBalances() {
    SetText(currentGold, CurrencyManager::CompactAmount(PrefsManager::CurrentGold()));
    SetText(currentGem, CurrencyManager::CompactGems(PrefsManager::CurrentGems()));
}

Routine OWMissionComplete::ClaimRoutine() {
    co_await wait_real_seconds(kCountInRealSeconds);
    Show(uiParticles, true);
    SetText(goldRewardText, "0");
    SetText(gemRewardText, "0");
    co_await wait_real_seconds(kZeroRealSeconds);
    ShowBalances();
    co_await wait_real_seconds(kBalanceRealSeconds);
    Show(goldBg, false);
    Show(gemsBg, false);
    Show(allButtons, true);
}

Routine OWMissionComplete::ClaimVideoRoutine() {
    co_await wait_seconds(kVideoShowSeconds);
    Show(uiParticles, true);
    SetText(goldRewardText, "0");
    SetText(gemRewardText, "0");
    co_await wait_seconds(kVideoStepSeconds);
    ShowBalances();
    co_await wait_seconds(kVideoStepSeconds);
    Show(goldBg, false);
    Show(gemsBg, false);
    Show(allButtons, true);
}
