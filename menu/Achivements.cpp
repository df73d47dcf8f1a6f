/*
 * Pays gold once for each of seven milestones, reached by career progress or by owning a car.
 * Opening the screen refreshes the balances, the claim buttons, the ticks and the badge that
 * counts waiting claims. A claim button leads through ClaimMilestone, which checks and stores the
 * claim, to CongratulationClaim, which pays and recounts. Whether a milestone is reached is worked
 * out afresh each time; only the claim itself is read from the store.
 */
#include "menu/Achivements.h"

#include <string>

#include "core/CurrencyManager.h"
#include "core/PrefsManager.h"
#include "core/SoundManager.h"
#include "level/MoneyCounterAuto.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/SafeIndex.h"
#include "platform/UI.h"
#include "platform/store/KeyValueStore.h"

namespace {
constexpr int kMilestones = 7;

struct Milestone {
    int reward;
    bool (*reached)();
};

bool Owned(int car) { return PrefsManager::GetPlayerState(car) == 1; }

// Row n - 1 belongs to milestone n, the number used in the store and, less one, for the button and
// tick, so reordering rows would attach old claims to other rewards. With career level 10
// unlocked, milestones 1, 2 and 4 are reached.
const Milestone kTable[kMilestones] = {
    {200, [] { return PrefsManager::CareerUnlockedLevel() > 4; }},
    {300, [] { return PrefsManager::CareerUnlockedLevel() > 6; }},
    {500, [] { return Owned(2); }},
    {1000, [] { return PrefsManager::CareerUnlockedLevel() > 9; }},
    {500, [] { return Owned(3); }},
    {2000, [] { return PrefsManager::CareerUnlockedLevel() > 14; }},
    {2000, [] { return PrefsManager::CareerUnlockedLevel() >= 20; }},
};

bool Claimed(int n) { return PrefsManager::MilestoneClaimed(n) == 1; }
}  // namespace

void Achivements::OnEnable() { CallForClaim(); }

// Takes the milestone number from 1 to 7 and gives null outside it. CallForClaim dereferences the
// result unchecked, relying on its loop staying in that range.
bool* Achivements::CountedFlag(int n) {
    bool* flags[kMilestones] = {&claim1, &claim2, &claim3, &claim4, &claim5, &claim6, &claim7};
    return n >= 1 && n <= kMilestones ? flags[n - 1] : nullptr;
}

int Achivements::Waiting() {
    int waiting = 0;
    for (int n = 1; n <= kMilestones; ++n)
        if (kTable[n - 1].reached() && !Claimed(n)) ++waiting;
    return waiting;
}

void Achivements::ShowBalances() {
    SetText(TotalAmounts, CurrencyManager::CompactAmount(PrefsManager::CurrentGold()));
    SetText(GemsText, CurrencyManager::CompactGems(PrefsManager::CurrentGems()));
}

void Achivements::CallForClaim() {
    ShowBalances();
    for (int n = 1; n <= kMilestones; ++n) {
        if (!kTable[n - 1].reached()) continue;
        *CountedFlag(n) = true;
        Show(AtRef(Claim, n - 1, "achievement claim button"), !Claimed(n));
    }
    // Runs over all claimed milestones, even one whose condition does not hold now, so a paid
    // reward keeps its tick.
    for (int n = 1; n <= kMilestones; ++n) {
        if (!Claimed(n)) continue;
        Show(AtRef(Claim, n - 1, "achievement claim button"), false);
        Show(AtRef(Tick, n - 1, "achievement tick"), true);
    }
    // Counted from the save each time, so a second opening neither loses nor doubles a claim.
    claimno = Waiting();
    UpdateClaim();
}

void Achivements::L1_Claim() { ClaimMilestone(1); }
void Achivements::L2_Claim() { ClaimMilestone(2); }
void Achivements::L3_Claim() { ClaimMilestone(3); }
void Achivements::L4_Claim() { ClaimMilestone(4); }
void Achivements::L5_Claim() { ClaimMilestone(5); }
void Achivements::L6_Claim() { ClaimMilestone(6); }
void Achivements::L7_Claim() { ClaimMilestone(7); }

void Achivements::ClaimMilestone(int n) {
    // Must come first, as the next test indexes the table with n - 1.
    if (n < 1 || n > kMilestones) return;
    if (Claimed(n) || !kTable[n - 1].reached()) {
        Debug::LogWarning("milestone " + std::to_string(n) +
                          (Claimed(n) ? " was claimed already" : " is not reached yet") +
                          ": nothing is paid");
        return;
    }
    // The claim and its coins go in one write: a crash keeps both or neither.
    Prefs::Together oneWrite;
    // Stored before the coins, so the count of what waits already leaves this one out.
    PrefsManager::SetMilestoneClaimed(n, 1);
    Show(AtRef(Claim, n - 1, "achievement claim button"), false);
    Show(AtRef(Tick, n - 1, "achievement tick"), true);
    // Called while oneWrite is still in scope, so that the gold joins the same write as the claim.
    CongratulationClaim(kTable[n - 1].reward);
}

void Achivements::CongratulationClaim(int score) {
    if (auto* panel = congurlationpanel.get()) {
        panel->SetActive(true);
        if (auto* counter = panel->GetComponent<MoneyCounterAuto>()) counter->UpdateScore(score);
    }
    // The gold is added before the balances are redrawn, otherwise the screen would show the old
    // amount.
    PrefsManager::AddGold(score);
    ShowBalances();
    SoundManager::Click();
    claimno = Waiting();
    UpdateClaim();
}

// Needs claimno to be recounted beforehand. At 0 the badge is hidden, yet its number is still
// written.
void Achivements::UpdateClaim() {
    auto* badge = AvaliableClaim.get();
    if (!badge) return;
    badge->SetActive(claimno > 0);
    if (auto* text = badge->GetComponentInChildren<Text>(true)) text->text = std::to_string(claimno);
}
