/*
 * Runs the garage: it shows one display car, picks the buttons that fit how that car can be had,
 * and starts the drive. ShowCar is the centre; opening the screen and both arrows go through it,
 * and it stores the car on show as the selected player even when that car is still locked.
 * lastDrivableCar_ follows along as the car to fall back on, and KeepDrivableSelection puts it
 * back when the player leaves. Buying, video unlocks and loans change the stored ownership first
 * and then switch the buttons to match. The rewarded videos are only requested here; separate
 * methods apply their results.
 */
#include "menu/CarSelectionManager.h"

#include "ads/AdsManager.h"
#include "ads/Data.h"
#include "core/CurrencyManager.h"
#include "core/GameManager.h"
#include "core/PrefsManager.h"
#include "core/SoundManager.h"
#include "core/Utils.h"
#include "menu/CarInfo.h"
#include "menu/MainMenuManager.h"
#include "menu/WatchVideoToUnlockCar.h"
#include "menu/filled.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/SafeIndex.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "platform/UI.h"
#include "platform/store/KeyValueStore.h"

namespace {
const StaticReset kStatics([] { CarSelectionManager::instance.reset(); });
}  // namespace

namespace {
// Car 0 counts as owned whatever its stored state says, so there is a car to drive even on an
// empty save.
bool Owned(int car) { return car == 0 || PrefsManager::GetPlayerState(car) != 0; }

}  // namespace

void CarSelectionManager::Awake() { instance = this; }

void CarSelectionManager::OnEnable() {
    const int selected = PrefsManager::SelectedPlayer();
    // Set before ShowCar, which overwrites the stored selection and updates this field only for a
    // drivable car.
    lastDrivableCar_ = Drivable(selected) ? selected : PrefsManager::LastUnlockedCar();
    ShowCar(selected);
    // A locked selection, such as a car whose loan is over, is replaced by the last unlocked one.
    // This second ShowCar also rewrites the stored selection.
    if (!Drivable(selected)) ShowCar(PrefsManager::LastUnlockedCar());
    if (PrefsManager::GetPlayerState(0) == 0) PrefsManager::SetPlayerState(0);

    // Any other mode leaves the three labels as they were.
    const std::string mode = PrefsManager::GetGameMode();
    if (mode == PrefsManager::CareerMode) {
        Show(careerText, true);
        Show(demolitionText, false);
        Show(hillClimbText, false);
    } else if (mode == PrefsManager::DemolitionMode) {
        Show(careerText, false);
        Show(demolitionText, true);
        Show(hillClimbText, false);
    }
    if (auto* cam = garageCamera.get())
        if (auto* ref = refPos.get()) cam->SetPositionAndRotation(ref->position(), ref->rotation());
}

void CarSelectionManager::OnDisable() { KeepDrivableSelection(); }

void CarSelectionManager::Start() { Time::timeScale = 1; }

// The balances are read again each frame, so purchases and rewards need no refresh call of their
// own.
void CarSelectionManager::Update() {
    SetText(goldText, CurrencyManager::CompactAmount(PrefsManager::CurrentGold()));
    SetText(gemText, CurrencyManager::CompactGems(PrefsManager::CurrentGems()));
}

void CarSelectionManager::ShowCar(int val) {
    GameObject* car = AtRef(selectedCarArray, val, "car selection display car");
    // A number without a display car changes nothing: the old car stays visible and selected.
    if (!car) return;
    selectedCarIndex = val;
    for (const auto& c : selectedCarArray) Show(c, false);
    PrefsManager::SetSelectedPlayer(val);
    car->SetActive(true);
    // Browsing from owned car 2 to locked car 3 stores 3 as the selection but keeps 2 here, which
    // is what KeepDrivableSelection restores.
    if (Drivable(val)) lastDrivableCar_ = val;

    CarInfo* info = car->GetComponent<CarInfo>();
    // A car without a CarInfo has no price to ask, so it gets the same buttons as an owned one.
    if (!Owned(val) && info) {
        Show(playBtn, false);
        if (info->gold) {
            Show(buyGoldButton, true);
            SetText(buyGoldText, PriceCaption(info->price));
            Show(buyGemsButton, false);
            Show(tryBtn, true);
            Show(watchVideosCountBtn, false);
        } else if (info->gems) {
            Show(buyGoldButton, false);
            Show(buyGemsButton, true);
            SetText(buyGemText, PriceCaption(info->price));
            Show(tryBtn, true);
            Show(watchVideosCountBtn, false);
        } else if (info->video) {
            Show(buyGoldButton, false);
            Show(buyGemsButton, false);
            Show(tryBtn, false);
            Show(watchVideosCountBtn, true);
            RefreshVideoCaption();
        }
    } else {
        ShowOwnedButtons();
    }
    // Has to come after the branches above: a lent car is not owned, so they have just hidden the
    // play button and offered it for sale.
    if (PrefsManager::GetTryCar() == 1 && PrefsManager::GetTryCarNo() == val) ShowOwnedButtons();

    if (!info) return;
    SetText(carName, info->name);
    for (size_t i = 0; i < sp_bar.size(); ++i) {
        const int* value = At(info->specs, static_cast<long long>(i), "car specification value");
        // The first missing value ends the loop, and the remaining bars and texts keep what the
        // previous car left there.
        if (!value) break;
        if (auto* bar = sp_bar[i].get())
            if (auto* f = bar->GetComponent<filled>()) f->SetEndpoint(*value);
        if (auto* text = AtRef(sp_text, static_cast<long long>(i), "car specification text"))
            text->text = std::to_string(*value);
    }
    const int last = static_cast<int>(selectedCarArray.size()) - 1;
    // With five cars, car 0 offers only next and car 4 only back.
    Show(nextBtn, val != last);
    Show(backBtn, val != 0 || val == last);
}

void CarSelectionManager::OnNextPressed() {
    SoundManager::Click();
    const int last = static_cast<int>(selectedCarArray.size()) - 1;
    if (selectedCarIndex >= last) return;
    ShowCar(selectedCarIndex + 1);
    // selectedCarIndex is read again because ShowCar moves it only when the new car exists.
    Show(nextBtn, selectedCarIndex != last);
    Show(backBtn, true);
}

void CarSelectionManager::OnBackPressed() {
    SoundManager::Click();
    if (selectedCarIndex <= 0) return;
    ShowCar(selectedCarIndex - 1);
    Show(nextBtn, true);
    Show(backBtn, selectedCarIndex != 0);
}

// Gold is tested before gems, as in ShowCar, so the currency charged is the one whose button is on
// show. A balance equal to the price is enough. When it is too low, only the notice appears and
// nothing is written.
void CarSelectionManager::BuyCar() {
    GameObject* car = AtRef(selectedCarArray, selectedCarIndex, "car selection display car");
    CarInfo* info = car ? car->GetComponent<CarInfo>() : nullptr;
    if (info && info->gold) {
        if (PrefsManager::CurrentGold() < info->price) {
            Show(notEnoughGold, true);
        } else {
            {
                // The price and the car go in one write: a crash keeps both or neither.
                Prefs::Together oneWrite;
                // The inner block ends the grouped write before the buttons change. The price is
                // taken by adding its negative.
                PrefsManager::AddGold(-info->price);
                PrefsManager::SetPlayerState(selectedCarIndex);
            }
            // The car is owned from here on, so leaving the screen keeps it selected.
            lastDrivableCar_ = selectedCarIndex;
            Show(buyGoldButton, false);
            Show(tryBtn, false);
            Show(playBtn, true);
        }
    } else if (info && info->gems) {
        if (PrefsManager::CurrentGems() < info->price) {
            Show(notEnoughGems, true);
        } else {
            {
                // The price and the car go in one write: a crash keeps both or neither.
                Prefs::Together oneWrite;
                PrefsManager::AddGems(-info->price);
                PrefsManager::SetPlayerState(selectedCarIndex);
            }
            lastDrivableCar_ = selectedCarIndex;
            Show(buyGemsButton, false);
            Show(tryBtn, false);
            Show(playBtn, true);
        }
    }
    SoundManager::Click();
}

// Nothing is counted at this point; CheckCharacterCountAfterVideo adds the video to the total.
void CarSelectionManager::WatchCountVideoToUnlock() { Data::RequestRewardedVideo(9); }

void CarSelectionManager::CheckCharacterCountAfterVideo() {
    // 1LL makes the sum a long long, so a stored count of INT_MAX does not overflow before
    // Saturated receives it.
    const int count =
        PrefsManager::Saturated(PrefsManager::GetVideosCountToUnlockCharacter(selectedCarIndex) + 1LL);
    // Stored before the target is checked, so progress is kept and RefreshVideoCaption reads the
    // new count.
    PrefsManager::SetVideosCountToUnlockCharacter(selectedCarIndex, count);
    GameObject* car = AtRef(selectedCarArray, selectedCarIndex, "car selection display car");
    auto* unlock = car ? car->GetComponent<WatchVideoToUnlockCar>() : nullptr;
    // At least, not only exactly: a counter that ever got past its target still unlocks.
    if (unlock && count >= unlock->countToUnlock) {
        PrefsManager::SetPlayerState(selectedCarIndex);
        Success_purchase();
        // OnEnable falls back to this car when the stored selection may not be driven.
        PrefsManager::SetLastUnlockedCar(selectedCarIndex);
        lastDrivableCar_ = selectedCarIndex;
    } else {
        RefreshVideoCaption();
    }
}

void CarSelectionManager::WatchVideoToTry() { Data::RequestRewardedVideo(10); }

// Lends the selected car. There is one loan slot, so lending car 5 while car 3 is lent ends the
// loan of car 3.
void CarSelectionManager::TryCar() {
    Show(playBtn, true);
    Show(buyGoldButton, false);
    Show(buyGemsButton, false);
    Show(tryBtn, false);
    Show(watchVideosCountBtn, false);
    PrefsManager::SetTryCarNo(PrefsManager::SelectedPlayer());
    PrefsManager::SetTryCar(1);
    lastDrivableCar_ = PrefsManager::SelectedPlayer();
}

void CarSelectionManager::FreeGems() { Data::RequestRewardedVideo(4); }

void CarSelectionManager::FreeGemsVideoWatched() {
    Show(gemsCongrats, true);
    PrefsManager::AddGems(50);
}

void CarSelectionManager::FreeGold() { Data::RequestRewardedVideo(7); }

void CarSelectionManager::FreeGoldVideoWatched() {
    Show(goldCongrats, true);
    PrefsManager::AddGold(10000);
}

void CarSelectionManager::Success_purchase() { ShowOwnedButtons(); }

void CarSelectionManager::Success_AllCarPurchase() {
    Show(successPanel, true);
    // The panel closes itself after three seconds through Offsuccess.
    Invoke(&CarSelectionManager::Offsuccess, 3.0f);
    if (auto* panel = successPanel.get())
        if (auto* text = panel->GetComponentInChildren<Text>(true))
            text->text = "You have successfully Unlocked Car.";
    Show(playBtn, true);
    Show(buyGoldButton, false);
    Show(tryBtn, false);
    Show(watchVideosCountBtn, false);
}

void CarSelectionManager::Offsuccess() { Show(successPanel, false); }

void CarSelectionManager::LoadGameplay() {
    SoundManager::Click();
    // The stored selection may be a locked car that was only being browsed. It is swapped for the
    // last drivable one, and that car is shown so the player sees what will be driven.
    if (!Drivable(PrefsManager::SelectedPlayer())) {
        Debug::LogWarning("car " + std::to_string(PrefsManager::SelectedPlayer()) +
                          " is neither owned nor lent; it stays in the garage");
        KeepDrivableSelection();
        ShowCar(PrefsManager::SelectedPlayer());
        return;
    }
    for (const auto& c : selectedCarArray) Show(c, false);
    StartCoroutine(LoadGameplayRoutine());
}

void CarSelectionManager::BackToMainCanvas() {
    SoundManager::Click();
    if (auto* menu = MainMenuManager::instance.get()) {
        Show(menu->carSelectionPanel, false);
        Show(menu->mainMenuBg, true);
    }
    for (const auto& c : selectedCarArray) Show(c, false);
    KeepDrivableSelection();
}

std::string CarSelectionManager::PriceCaption(int price) {
    if (price < 1000) return std::to_string(price);
    // Dividing as float keeps the fraction: 7500 becomes 7.5, where integer division would give 7.
    return Utils::FloatToText(static_cast<float>(price) / 1000.0f) + "K";
}

// Both loan values must agree: a remembered car number means nothing unless the try flag is 1.
bool CarSelectionManager::Drivable(int car) {
    return Owned(car) || (PrefsManager::GetTryCar() == 1 && PrefsManager::GetTryCarNo() == car);
}

void CarSelectionManager::ShowOwnedButtons() {
    Show(playBtn, true);
    Show(buyGoldButton, false);
    Show(buyGemsButton, false);
    Show(tryBtn, false);
    Show(watchVideosCountBtn, false);
}

// Shows the videos still to go: a target of 5 with 2 watched reads "Watch 3 Videos To Unlock".
void CarSelectionManager::RefreshVideoCaption() {
    GameObject* car = AtRef(selectedCarArray, selectedCarIndex, "car selection display car");
    auto* unlock = car ? car->GetComponent<WatchVideoToUnlockCar>() : nullptr;
    auto* button = watchVideosCountBtn.get();
    if (!unlock || !button) return;
    if (auto* text = button->GetComponentInChildren<Text>(true))
        text->text = "Watch " +
                     std::to_string(unlock->countToUnlock -
                                    PrefsManager::GetVideosCountToUnlockCharacter(selectedCarIndex)) +
                     " Videos To Unlock";
}

// Writes nothing when the selection is already drivable, so repeated calls while leaving do no
// harm.
void CarSelectionManager::KeepDrivableSelection() {
    if (!Drivable(PrefsManager::SelectedPlayer())) PrefsManager::SetSelectedPlayer(lastDrivableCar_);
}

Routine CarSelectionManager::LoadGameplayRoutine() {
    if (auto* menu = MainMenuManager::instance.get()) Show(menu->loading, true);
    co_await wait_seconds(2.8f);
    // The mode is read after the wait, so the scene follows the mode stored at that moment.
    const std::string scene =
        PrefsManager::GetGameMode() == PrefsManager::ArenaMode ? GameManager::Arena : GameManager::Gameplay;
    // Without a GameManager the scene is loaded directly, so the drive still starts.
    if (auto* gm = GameManager::instance.get())
        gm->LoadScene(scene);
    else
        SceneManager::LoadSceneAsync(scene);
}
