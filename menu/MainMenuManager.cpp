/*
 * Runs the main menu by showing and hiding panels, saving the player's choices and paying daily
 * rewards. The way into play starts at mode selection, which saves the mode and leads to the level
 * list or straight to car selection. OnEnable subscribes to the reward calendar, and OnDisable
 * undoes that with the stored listener number. Returning from the garage or another full screen
 * goes through ShowDisplayCar, so the model on view follows the saved selection. Web addresses
 * come from settings and are checked before a page opens.
 */
#include "menu/MainMenuManager.h"

#include <cctype>
#include <cstdio>

#include "ads/AdsManager.h"
#include "ads/Data.h"
#include "core/CurrencyManager.h"
#include "core/GameManager.h"
#include "core/PrefsManager.h"
#include "core/SoundManager.h"
#include "menu/GarageManager.h"
#include "platform/Audio.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/SafeIndex.h"
#include "platform/Time.h"
#include "platform/UI.h"
#include "platform/services/Settings.h"
#include "platform/widgets/RewardCalendar.h"
#include "services/Firebasecall.h"

namespace {
const StaticReset kStatics([] { MainMenuManager::instance.reset(); });
}  // namespace

namespace {
// A mode button opens: interactable, and its lock icon (first child) hidden.
void OpenModeButton(const Ref<Button>& button) {
    auto* b = button.get();
    if (!b) return;
    b->interactable = true;
    Transform* t = b->transform();
    if (t->childCount() > 0) t->GetChild(0)->gameObject()->SetActive(false);
}

// Opens from career level 5, or earlier through the saved flag that UnlockParkingModeOnVideo sets.
bool DemolitionOpen() {
    return PrefsManager::CareerUnlockedLevel() > 4 || PrefsManager::DemolitionModeUnlocked() == 1;
}

// Letter case in the scheme is ignored, and something must follow it: the bare prefix is refused.
bool PlainWebAddress(const std::string& a) {
    auto starts = [&](const char* p) {
        size_t n = std::char_traits<char>::length(p);
        if (a.size() <= n) return false;
        // The cast matters because tolower is undefined for negative char values, which bytes
        // above 127 can be.
        for (size_t i = 0; i < n; ++i)
            if (std::tolower(static_cast<unsigned char>(a[i])) != p[i]) return false;
        return true;
    };
    return starts("https://") || starts("http://");
}

// Percent-encodes everything but the unreserved characters, so an identifier
// cannot add parameters or a fragment to the address.
std::string EncodeQueryValue(std::string_view v) {
    std::string out;
    for (char ch : v) {
        unsigned char c = static_cast<unsigned char>(ch);
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            out += ch;
        } else {
            // Room for the percent sign, two hex digits and the terminating zero: a space becomes
            // %20 and an ampersand %26.
            char buf[4];
            std::snprintf(buf, sizeof buf, "%%%02X", c);
            out += buf;
        }
    }
    return out;
}
}  // namespace

void MainMenuManager::Awake() {
    instance = this;
    if (auto* sm = SoundManager::instance.get()) sm->PlayAudio(sm->menuSound);
}

void MainMenuManager::Start() {
    if (PrefsManager::FirstTimeGame() == 1) {
        Show(dailyReward, true);
        Show(dailyRewardBtn, true);
    }
    AudioListener::volume = PrefsManager::SoundPref();
    // The time scale is global, so a value left over from play would otherwise carry into the
    // menu.
    Time::timeScale = 1;
    // Keeps the quality and control setters silent until the first SetControlls call clears it.
    isStart = true;
    QualitySettings::SetQualityLevel(PrefsManager::GameQuality());
    if (auto* ads = AdsManager::Insatance.get()) ads->ShowBanner();
    if (auto* gm = GameManager::instance.get(); gm && gm->LowMemoryDevice) Show(DustParticles, false);
    UnlockModeCardTest(GameManager::UnlockMode);
    // 0 means no answer yet. Accepting saves 1 and declining saves 2, so either answer keeps the
    // dialog from opening here again.
    Show(privacyDialog, PrefsManager::PrivacyPolicy() == 0);
}

void MainMenuManager::OnEnable() {
    RewardCalendar* calendar = nullptr;
    // The calendar under the daily-reward panel is preferred; the wider search is the fallback
    // when that panel has none.
    if (auto* go = dailyReward.get()) calendar = go->GetComponentInChildren<RewardCalendar>(true);
    if (!calendar) calendar = FindObjectOfType<RewardCalendar>(true);
    if (calendar) {
        Ref<MainMenuManager> self = this;
        claimListener_ = calendar->onDailyClaim.AddListener([self](int day) {
            if (auto* m = self.get()) m->Claim(day);
        });
        // Kept so that OnDisable removes the listener from the same calendar it was added to.
        claimCalendar_ = calendar;
    }

    ShowDisplayCar();
}

void MainMenuManager::ShowDisplayCar() {
    for (const auto& car : cars) Show(car, false);
    // The selected car is shown only if it is owned; otherwise the last unlocked one takes its
    // place.
    const int selected = PrefsManager::SelectedPlayer();
    const int shown =
        PrefsManager::GetPlayerState(selected) != 0 ? selected : PrefsManager::LastUnlockedCar();
    if (auto* car = AtRef(cars, shown, "menu display car")) car->SetActive(true);
}

void MainMenuManager::ShowGarage() {
    SoundManager::Click();
    Show(mainMenuBg, false);
    for (const auto& car : cars) Show(car, false);
    Show(garagePanel, true);
    // Refreshed explicitly because the garage's own Start runs once, while this screen can be
    // opened many times.
    if (auto* garage = GarageManager::instance.get()) garage->onGerageEnable();
}

// Also called by the garage's startgame, after it has saved the selection that ShowDisplayCar
// reads.
void MainMenuManager::BackFromGarage() {
    if (auto* garage = GarageManager::instance.get()) {
        garage->onGerageDisable();
        Show(garage->focusPoint, false);
    }
    Show(garagePanel, false);
    Show(mainMenuBg, true);
    ShowDisplayCar();
}

void MainMenuManager::ShowShop() { ShowScreen(shopPanel); }

void MainMenuManager::BackFromShop() { BackFromScreen(shopPanel); }

void MainMenuManager::ShowStore() { ShowScreen(storePanel); }

void MainMenuManager::BackFromStore() { BackFromScreen(storePanel); }

void MainMenuManager::ShowAchievements() { ShowScreen(achievementsPanel); }

void MainMenuManager::BackFromAchievements() { BackFromScreen(achievementsPanel); }

void MainMenuManager::ShowScreen(const Ref<GameObject>& screen) {
    SoundManager::Click();
    Show(mainMenuBg, false);
    Show(screen, true);
}

// The display car is chosen again on return, in case the selection or ownership changed while the
// screen was open.
void MainMenuManager::BackFromScreen(const Ref<GameObject>& screen) {
    SoundManager::Click();
    Show(screen, false);
    Show(mainMenuBg, true);
    ShowDisplayCar();
}

// Mirrors OnEnable. Without the removal, switching the menu off and on would leave two listeners
// and pay a daily claim twice.
void MainMenuManager::OnDisable() {
    if (auto* calendar = claimCalendar_.get()) calendar->onDailyClaim.RemoveListener(claimListener_);
    claimCalendar_.reset();
    claimListener_ = 0;
}

void MainMenuManager::Update() {
    if (auto* t = goldText.get()) t->text = CurrencyManager::CompactAmount(PrefsManager::CurrentGold());
    if (auto* t = gemsText.get()) t->text = CurrencyManager::CompactGems(PrefsManager::CurrentGems());
}

void MainMenuManager::SelectMode(int modeSelected) {
    SoundManager::Click();
    PrefsManager::SetFromOpenWorld(0);
    switch (modeSelected) {
        case 0:
            PrefsManager::SetGameMode(PrefsManager::CareerMode);
            break;
        case 1:
            if (!DemolitionOpen()) {
                // Returning here keeps the previously saved mode and leaves the panels as they
                // are.
                Show(errorParkingMode, true);
                return;
            }
            PrefsManager::SetGameMode(PrefsManager::DemolitionMode);
            break;
        case 2:
            PrefsManager::SetGameMode(PrefsManager::OpenWorld);
            // Open world and arena skip the level list, so their current level has to be set here.
            PrefsManager::SetCurrentLevel(PrefsManager::OpenWorldUnlockLevel());
            break;
        case 3:
            PrefsManager::SetGameMode(PrefsManager::ArenaMode);
            PrefsManager::SetCurrentLevel(0);
            break;
        default:
            // An unknown number changes neither mode nor panels.
            return;
    }
    Show(mainMenuBg, false);
    Show(modeSelectionPanel, false);
    // The mode is written first: the next screen reads it when it is shown.
    Show(modeSelected <= 1 ? levelSelectionPanel : carSelectionPanel, true);
}

void MainMenuManager::ShowModeSelection() {
    Show(modeSelectionPanel, true);
    if (DemolitionOpen()) OpenModeButton(DemolishMode);
    // The distance is divided by 1000 first: 9999 gives 9.999 and stays closed, 10000 opens the
    // button.
    if (PrefsManager::TotalDistance_() / 1000.0f >= 10.0f) OpenModeButton(CareerMode);
    StartCoroutine(ShowModeCards());
    SoundManager::Click();
}

void MainMenuManager::FreeMode() {
    // Lets the player in from demolition level 5, or with the saved unlock flag at any level.
    if (PrefsManager::DemolitionUnlockLevel() <= 4 && PrefsManager::DemolitionModeUnlocked() != 1) {
        Show(errorFreeMode, true);
        return;
    }
    SoundManager::Click();
    PrefsManager::SetGameMode(PrefsManager::DefaultGameMode);
    Show(carSelectionPanel, true);
}

void MainMenuManager::CityMode() { GameManager::TestArenaMode = false; }

void MainMenuManager::UnlockParkingModeOnVideo() {
    PrefsManager::SetDemolitionModeUnlocked(1);
    Show(errorParkingMode, false);
}

void MainMenuManager::UnlockFreeModeOnVideo() {
    // FreeMode tests this same flag, so one watched video opens both free mode and demolition.
    PrefsManager::SetDemolitionModeUnlocked(1);
    Show(errorFreeMode, false);
}

void MainMenuManager::onclickBackCarselection() {
    const std::string mode = PrefsManager::GetGameMode();
    // These two modes came straight from mode selection, so going back returns there; the others
    // passed through the level list.
    if (mode == PrefsManager::OpenWorld || mode == PrefsManager::ArenaMode) {
        Show(mainMenuBg, true);
        Show(modeSelectionPanel, true);
    } else {
        Show(levelSelectionPanel, true);
    }
}

void MainMenuManager::FreeGold() { Data::RequestRewardedVideo(1); }

void MainMenuManager::FreeGoldVideoWatched() {
    Show(freeGoldCongrats, true);
    PrefsManager::AddGold(10000);
}

void MainMenuManager::DailyReward2x() { Data::RequestRewardedVideo(8); }

// Called by the calendar's daily claim event. The payout depends on the day number alone: gems on
// days 1, 3 and 5, coins on days 2, 4 and 6, a car on day 7.
void MainMenuManager::Claim(int Day) {
    Debug::Log("Day=" + std::to_string(Day));
    auto gems = [](int n) { PrefsManager::AddGems(n); };
    auto coins = [](int n) { PrefsManager::AddGold(n); };
    switch (Day) {
        case 1:
            gems(200);
            break;
        case 2:
            coins(100000);
            break;
        case 3:
            gems(400);
            break;
        case 4:
            coins(150000);
            break;
        case 5:
            gems(900);
            break;
        case 6:
            coins(300000);
            break;
        case 7:
            // Sets the flag that GarageManager::Owned reads, so car 5 also appears as owned in the
            // garage, where it costs 25000 gold.
            PrefsManager::SetPlayerState(5);
            break;
        default:
            Debug::LogWarning("the daily calendar has no day " + std::to_string(Day));
            break;
    }
}

void MainMenuManager::ShowSettingsPanel() {
    Show(settingPanel, true);
    SoundManager::Click();
}

void MainMenuManager::BackfromSettingPannel() {
    Show(settingPanel, false);
    SoundManager::Click();
}

void MainMenuManager::SetGraphicQuality(int value) {
    PrefsManager::SetGameQuality(value);
    // Applied at once as well as saved; Start applies the saved level again next time.
    QualitySettings::SetQualityLevel(value);
    if (!isStart) SoundManager::Click();
}

void MainMenuManager::SetControlls(int value) {
    // Tested before the flag is cleared, so the first call after Start makes no sound and later
    // ones click.
    if (!isStart) SoundManager::Click();
    isStart = false;
    PrefsManager::SetControls(value);
}

void MainMenuManager::Event_Privacy() {
    SoundManager::Click();
    auto* dialog = privacyDialog.get();
    if (!dialog) return;
    dialog->SetActive(true);
    // The longer policy text: the second object under the dialog's first child.
    Transform* t = dialog->transform();
    // Depends on the order of the dialog's children; the counts are checked so a shorter layout
    // simply shows the dialog alone.
    if (t->childCount() > 0 && t->GetChild(0)->childCount() > 1)
        t->GetChild(0)->GetChild(1)->gameObject()->SetActive(true);
}

void MainMenuManager::Event_VisitWebsite() {
    SoundManager::Click();
    OpenWebPage(WebAddress("urls.privacyPolicy"));
}

void MainMenuManager::AcceptPolicy() {
    SoundManager::Click();
    // The answer is saved and the same value passed on to Firebasecall, so the stored choice and
    // the service agree.
    PrefsManager::SetPrivacyPolicy(1);
    Firebasecall::ApplyPrivacyPolicy(1);
    Show(privacyDialog, false);
}

void MainMenuManager::DeclinePolicy() {
    SoundManager::Click();
    PrefsManager::SetPrivacyPolicy(2);
    Firebasecall::ApplyPrivacyPolicy(2);
    Show(privacyDialog, false);
}

void MainMenuManager::QuitBtnEvent() {
    Show(exitDialog, true);
    SoundManager::Click();
}

void MainMenuManager::Yes() { Application::Quit(); }

void MainMenuManager::No() {
    Show(exitDialog, false);
    SoundManager::Click();
}

void MainMenuManager::MoreGamesEvent() {
    SoundManager::Click();
    OpenWebPage(WebAddress("urls.moreGames"));
}

void MainMenuManager::RateUsButtonEvent() {
    SoundManager::Click();
    OpenWebPage(StoreDetailsAddress());
}

void MainMenuManager::PlayButtonClickSound() { SoundManager::Click(); }

void MainMenuManager::MediationDebugger() {}

// The value is compared exactly, so anything but 0, 1 or 2 changes no card. With value 1, a
// distance of 4999 is 4.999 km and touches only the open-world card; from 5000 both cards are set.
// Value 2 sets the arena card at any distance.
void MainMenuManager::UnlockModeCardTest(float value) {
    const float km = PrefsManager::TotalDistance_() / 1000.0f;
    if (value == 0) {
        OpenWorldModeCard.UnlockCard(false);
        ArenaModeCard.UnlockCard(true);
    } else if (value == 1) {
        if (km < 5) {
            OpenWorldModeCard.UnlockCard(true);
        } else {
            OpenWorldModeCard.UnlockCard(false);
            ArenaModeCard.UnlockCard(true);
        }
    } else if (value == 2) {
        ArenaModeCard.UnlockCard(true);
        if (km >= 5) OpenWorldModeCard.UnlockCard(false);
    }
}

// Returns an empty string for a missing or refused address. The warning names the setting but not
// its content.
std::string MainMenuManager::WebAddress(std::string_view settingKey) {
    std::string address = Settings::GetString(settingKey);
    if (address.empty()) {
        Debug::LogWarning("no web address in the setting " + std::string(settingKey));
        return {};
    }
    if (!PlainWebAddress(address)) {
        Debug::LogWarning("the setting " + std::string(settingKey) + " is not an http or https address");
        return {};
    }
    return address;
}

std::string MainMenuManager::StoreDetailsAddress() {
    std::string base = WebAddress("urls.storeDetailsBase");
    // Without a base the identifier alone would be no address, so the empty result is passed on.
    if (base.empty()) return {};
    return base + EncodeQueryValue(Application::identifier ? Application::identifier : "");
}

void MainMenuManager::OpenWebPage(const std::string& address) {
    // Empty is how the address functions report failure, so the button then opens nothing.
    if (!address.empty()) Application::OpenURL(address.c_str());
}

Routine MainMenuManager::ShowModeCards() {
    // All cards are hidden before the first wait, then appear 0.1 seconds apart: with four cards,
    // the last comes about 0.3 seconds after the first.
    for (const auto& card : ModeCards) Show(card, false);
    for (const auto& card : ModeCards) {
        Show(card, true);
        co_await wait_seconds(0.1f);
    }
}
