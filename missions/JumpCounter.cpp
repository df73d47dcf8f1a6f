/*
 * Shows a jump's length and its coins on the panel, then pays them after a delay. Jumps may
 * overlap: each runs its own routine and is paid on its own.
 */
#include "missions/JumpCounter.h"

#include "core/Utils.h"
#include "level/LevelManager.h"
#include "level/UiManager.h"
#include "platform/GameObject.h"
#include "platform/UI.h"

namespace {
constexpr float kPayDelay = 2;
constexpr float kShownAfterPay = 4;
}  // namespace

void JumpCounter::SetValues(float JumpLength) {
    if (auto* lm = LevelManager::instance.get(); lm && lm->CurrentMission == MissionType::Hunting) return;
    SetText(JumpLengthText, Utils::FormatFixed(JumpLength, 1) + " M");
    // The cast drops the fraction, so just whole metres earn: 12.7 m is shown as 12.7 but counts
    // as 12, and a JumpReward of 5 gives 60 coins.
    reward = static_cast<int>(JumpLength);
    const float coins = JumpReward * static_cast<float>(reward);
    SetText(GainPointsText, "+" + Utils::FloatToText(coins));
    gameObject()->SetActive(true);
    StartCoroutine(PayRoutine(static_cast<int>(coins), ++shownJump_));
}

Routine JumpCounter::PayRoutine(int coins, int jump) {
    co_await wait_seconds(kPayDelay);
    if (auto* ui = UiManager::instance.get()) ui->UpdateCoins(coins);
    co_await wait_seconds(kShownAfterPay);
    // A later jump is still on show and still to be paid: hiding would end its routine.
    if (jump == shownJump_) gameObject()->SetActive(false);
}
