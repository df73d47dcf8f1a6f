/*
 * Runs a cycle in which a timer shot leads to a mission offer or an advert break. The shot cancels
 * its own timer, so another one comes only after some path calls ArmTimer again. An offer ends in
 * acceptance, which goes through StartMission, or in a miss, which goes through delayforad. The
 * stopMissionReminder flag, set through StopReminder, keeps ArmTimer from arming and offers from
 * opening.
 */
#include "missions/MissionReminder.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "ads/AdsManager.h"
#include "core/GameManager.h"
#include "core/PrefsManager.h"
#include "level/UiManager.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Time.h"
#include "platform/UI.h"
#include "platform/store/KeyValueStore.h"

namespace {
// The advert countdown takes 10 s of a period; a shorter period cannot hold it.
constexpr float kCountdownSeconds = 10;
constexpr float kFallbackInterval = 90;
constexpr int kCountdownFrom = 10;

void ShowCover(bool on) {
    if (auto* ui = UiManager::instance.get()) Show(ui->AdBrakSecreen, on);
}

// The advert layer lifts the cover when no advert comes up; without an advert
// service no advert ever does.
void ShowInterstitial() {
    if (auto* ads = AdsManager::Insatance.get())
        ads->ShowInterstitial();
    else
        ShowCover(false);
}

// A missing advert service counts as no advert loaded, so delayforad re-arms without raising the
// cover.
bool InterstitialLoaded() {
    auto* ads = AdsManager::Insatance.get();
    return ads && ads->IsInterstitialLoaded();
}

// Types without a title give an empty string, and ChoseMissionType then leaves the panel's earlier
// caption in place.
std::string Title(MissionType m) {
    switch (m) {
        case MissionType::Collectable:
            return "Play Collectable Level";
        case MissionType::Demolish:
            return "DEMOLISH LEVEL";
        case MissionType::Challenege:
            return "CHALLENGE LEVEL";
        case MissionType::Parking:
            return "Play Parking Level";
        default:
            return {};
    }
}
}  // namespace

void MissionReminder::Start() {
    const std::string mode = PrefsManager::GetGameMode();
    if (mode == PrefsManager::OpenWorld) ShowMissionReminder = GameManager::MissionReminder;
    float period = GameManager::reminderInterval;
    // The negated comparison catches NaN as well, which a plain "<=" test would let through.
    if (!(period > kCountdownSeconds)) {
        Debug::LogWarning("MissionReminder: a reminder every " + std::to_string(period) +
                          " s leaves no room for the advert countdown; every 90 s instead");
        period = kFallbackInterval;
    }
    // With offers off, the countdown in delayforad fills the last ten seconds of the period: 90
    // arms the timer at 80, and the advert is due at 90.
    reminderInterval = ShowMissionReminder ? period : period - kCountdownSeconds;
    AutoAccept = GameManager::AutoAcceptMission;
    if (mode == PrefsManager::OpenWorld || mode == PrefsManager::ArenaMode) ArmTimer();
}

// Cancelling first keeps a single timer pending, however many paths re-arm it.
void MissionReminder::ArmTimer() {
    CancelInvoke(&MissionReminder::remindMission);
    // A running mission holds reminders until its end says otherwise, even
    // when an advert break that began before it ends during it.
    if (stopMissionReminder) return;
    InvokeRepeating(&MissionReminder::remindMission, reminderInterval, reminderInterval);
}

void MissionReminder::remindMission() {
    // Re-armed explicitly once this offer or advert break is over.
    CancelInvoke(&MissionReminder::remindMission);
    // With offers off, the miss path doubles as the way into the advert break.
    if (ShowMissionReminder)
        ChoseMissionType();
    else
        OnclickMissout();
}

void MissionReminder::ChoseMissionType() {
    if (stopMissionReminder) return;
    if (auto* ui = UiManager::instance.get(); ui && ui->isLevelFailed) return;
    const int count = static_cast<int>(missions.size());
    if (count == 0) {
        Debug::LogWarning("MissionReminder: no missions to offer; reminders stop");
        return;
    }
    int index = 0;
    if (ChoseRandom) {
        index = Random::Range(0, count);
    } else {
        // With three missions, a stored 0 gives 1, 1 gives 2, and 2 wraps to 0.
        missionIndex = Prefs::GetInt(kMissionIndexKey, 0);
        // Advanced before use: a fresh store offers missions[1] first.
        index = missionIndex < count - 1 ? missionIndex + 1 : 0;
        // A stored value below -1 is still negative after the step: -5 becomes -4 and would index
        // before the list.
        if (index < 0) index = 0;
        Prefs::SetInt(kMissionIndexKey, index);
    }
    // StartMission looks the mission up again through this field, so a random pick has to be
    // stored here too.
    missionIndex = index;
    const std::string title = Title(missions[static_cast<size_t>(index)]);
    if (!title.empty()) SetText(panelText, title);
    // Cleared before the bar starts, because FillBar ends without a decision when it finds the
    // flag set.
    isMissOut = false;
    Show(MissionReminderPanel, true);
    // Two bars running at once could each reach the end and decide the same offer twice.
    StopCoroutine(fillBar_);
    fillBar_ = StartCoroutine(FillBar());
}

Routine MissionReminder::FillBar() {
    float elapsed = 0;
    if (auto* bar = ReminderFiller.get()) bar->fillAmount = 1;
    const std::string lead = AutoAccept ? "AUTO ACCEPT IN " : "AUTO GIVE UP IN ";
    while (elapsed < duration) {
        // With a duration of 10 and 2.5 s elapsed, the bar stands at 0.75 and the caption, rounded
        // up, says 8.
        elapsed += Time::deltaTime;
        if (auto* bar = ReminderFiller.get())
            bar->fillAmount = 1 - Mathf::Clamp01(duration > 0 ? elapsed / duration : 1.0f);
        // The frame that runs the bar out keeps "1": the bar's end writes the last caption.
        const int left = static_cast<int>(std::ceil(duration - elapsed));
        if (left > 0) SetText(ReminderCountDown, lead + std::to_string(left) + " SECONDS");
        co_await next_frame();
    }
    if (auto* bar = ReminderFiller.get()) bar->fillAmount = 0;
    // The handle is dropped before the calls below, which stop fillBar_; otherwise this routine
    // would be stopping itself while still running.
    fillBar_ = {};
    if (isMissOut || stopMissionReminder) co_return;
    if (AutoAccept) {
        SetText(ReminderCountDown, "AUTO ACCEPT IN 0 SECONDS ");
        OnClickAccept();
    } else {
        SetText(ReminderCountDown, "AUTO GIVE UP IN 0 SECONDS ");
        OnclickMissout();
        Debug::Log("missoutAuto");
    }
}

void MissionReminder::OnClickAccept() {
    // The bar is over for this offer, taken by hand or when it ran out.
    StopCoroutine(fillBar_);
    fillBar_ = {};
    Show(MissionReminderPanel, false);
    ShowCover(true);
    StartCoroutine(StartMission());
}

// Demolish and Challenege hand over to the UI and return with no new timer. The other types leave
// the switch, where the cover is lifted and the timer armed again.
Routine MissionReminder::StartMission() {
    co_await wait_seconds(1);
    ShowInterstitial();
    co_await wait_seconds(1);
    auto* ui = UiManager::instance.get();
    // An index outside the list becomes Non, which takes the default branch.
    const MissionType mission = missionIndex >= 0 && missionIndex < static_cast<int>(missions.size())
                                    ? missions[static_cast<size_t>(missionIndex)]
                                    : MissionType::Non;
    switch (mission) {
        case MissionType::Demolish:
            if (ui) ui->OnClickStartDemolishMode();
            co_return;
        case MissionType::Challenege:
            if (ui) ui->OnclickStartChallengeLevel();
            co_return;
        case MissionType::Collectable:
            SetText(panelText, "Play Collectable Level");
            break;
        case MissionType::Parking:
            SetText(panelText, "Play Parking Level");
            break;
        default:
            break;
    }
    // Nothing started: lift the cover and keep reminding.
    ShowCover(false);
    ArmTimer();
}

void MissionReminder::OnclickMissout() {
    isMissOut = true;
    StopCoroutine(fillBar_);
    fillBar_ = {};
    Show(MissionReminderPanel, false);
    StartCoroutine(delayforad());
}

Routine MissionReminder::delayforad() {
    // This countdown belongs to the mode without offers: ten steps of one second, matching the ten
    // seconds Start took off the interval.
    if (!ShowMissionReminder) {
        Show(CountdownImage, true);
        for (int n = kCountdownFrom; n >= 1; --n) {
            SetText(CountdownText, "AD IN " + std::to_string(n));
            co_await wait_seconds(1);
        }
        Show(CountdownImage, false);
    }
    if (!InterstitialLoaded()) {
        ArmTimer();
        co_return;
    }
    ShowCover(true);
    co_await wait_seconds(1);
    if (showAd) {
        ShowInterstitial();
        ArmTimer();
        ShowCover(false);
    }
}

// The flag is written before ArmTimer is called, since ArmTimer returns early while it is set.
// Passing false starts a full interval afresh.
void MissionReminder::StopReminder(bool status) {
    stopMissionReminder = status;
    if (!status) {
        ArmTimer();
        return;
    }
    CancelInvoke(&MissionReminder::remindMission);
    if (auto* panel = MissionReminderPanel.get(); panel && panel->activeSelf()) {
        panel->SetActive(false);
        // Ends the running bar, which could otherwise reach its end and accept or give up an offer
        // that is no longer shown.
        StopAllCoroutines();
        fillBar_ = {};
    }
}
