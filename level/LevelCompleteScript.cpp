#include "level/LevelCompleteScript.h"

#include <string>

#include "ads/AdsManager.h"
#include "ads/Data.h"
#include "core/CurrencyManager.h"
#include "core/GameManager.h"
#include "core/PrefsManager.h"
#include "core/SoundManager.h"
#include "level/UiManager.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/SafeIndex.h"
#include "platform/UI.h"
#include "platform/store/KeyValueStore.h"

namespace {
const StaticReset kStatics([] { LevelCompleteScript::instance.reset(); });
}  // namespace

namespace {
constexpr int kDoubleRewardCode = 5;
constexpr float kClaimRealSeconds = 1.0f;
constexpr float kVideoShowSeconds = 1.0f;
constexpr float kVideoStepSeconds = 0.5f;

}  // namespace

void LevelCompleteScript::Awake() { instance = this; }

void LevelCompleteScript::OnEnable() {
    if (auto* sm = SoundManager::instance.get()) sm->PauseAudio();
    if (PrefsManager::fromOpenWorld() == 1) {
        Show(NextButton, false);
        Show(BacktoOpenWorldButton, true);
    }
}

// Start runs once per scene, so the reward is paid on the first showing only,
// and before the player has pressed anything.
void LevelCompleteScript::Start() {
    const LevelData* level = CurrentLevelData();
    if (!level) {
        ShowBalances();
        return;
    }
    SetText(goldRewardText, CurrencyManager::CompactAmount(level->goldReward));
    SetText(gemRewardText, std::to_string(level->gemReward));
    // The win paid it as it was saved: shown as it is paid here, once.
    auto* ui = UiManager::instance.get();
    if (ui && ui->rewardPaidAtWin) {
        ShowBalances(level->goldReward, level->gemReward);
        return;
    }
    ShowBalances();
    Pay(*level);
}

bool LevelCompleteScript::PayReward() {
    const LevelData* level = CurrentLevelData();
    if (!level) return false;
    Pay(*level);
    return true;
}

void LevelCompleteScript::Claim() {
    SoundManager::Click();
    Show(claimBtns, false);
    Show(uiParticles, true);
    SetText(goldRewardText, "0");
    SetText(gemRewardText, "0");
    StartCoroutine(ClaimRoutine());
}

void LevelCompleteScript::Claim3X() {
    // Only a request made here lets the video's reward pay: the stored code
    // outlives the request, so a stray reward with it must not pay again.
    doubleRequested = true;
    Data::AdType = kDoubleRewardCode;
    if (auto* ads = AdsManager::Insatance.get()) ads->ShowRewardedAd();
    SoundManager::Click();
}

void LevelCompleteScript::ClaimVideoWatched() {
    if (!doubleRequested) {
        Debug::LogWarning("LevelCompleteScript: a doubled reward arrived without a request; not paid");
        return;
    }
    doubleRequested = false;
    const LevelData* level = CurrentLevelData();
    if (!level) return;
    // Paid now rather than after the display's first wait: leaving the panel
    // during the count-in must not lose the reward the video earned.
    Pay(*level);
    Show(claimBtns, false);
    SetText(goldRewardText, CurrencyManager::CompactAmount(level->goldReward * 2));
    SetText(gemRewardText, std::to_string(level->gemReward * 2));
    if (gameObject()->activeInHierarchy()) StartCoroutine(ClaimVideoRoutine());
}

const LevelData* LevelCompleteScript::CurrentLevelData() {
    auto* gm = GameManager::instance.get();
    if (!gm) {
        Debug::LogWarning("LevelCompleteScript: no GameManager, so no level reward");
        return nullptr;
    }
    return At(gm->levelsData, PrefsManager::CurrentLevel(), "GameManager.levelsData");
}

void LevelCompleteScript::Pay(const LevelData& level) {
    Prefs::Together oneWrite;
    PrefsManager::AddGold(level.goldReward);
    PrefsManager::AddGems(level.gemReward);
}

void LevelCompleteScript::ShowBalances(int goldLess, int gemsLess) {
    SetText(currentGold, CurrencyManager::CompactAmount(PrefsManager::Saturated(
                             static_cast<long long>(PrefsManager::CurrentGold()) - goldLess)));
    SetText(currentGem, CurrencyManager::CompactGems(PrefsManager::Saturated(
                            static_cast<long long>(PrefsManager::CurrentGems()) - gemsLess)));
}

Routine LevelCompleteScript::ClaimRoutine() {
    co_await wait_real_seconds(kClaimRealSeconds);
    ShowBalances();
    Show(goldBg, false);
    Show(gemsBg, false);
    Show(allButtons, true);
}

Routine LevelCompleteScript::ClaimVideoRoutine() {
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
