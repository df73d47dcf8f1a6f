/*
 * Drives the showroom around one shared index: whenever the shown car changes, its ownership,
 * price and ratings are looked up again from the saved preferences and the table below. Awake
 * comes first, because it publishes the instance and restores the index from the last car used.
 * Paying with gold and watching enough adverts both end in unlock, which saves ownership and then
 * refreshes the buttons. Starting a game saves the chosen car before control goes back to the main
 * menu.
 */
#include "menu/GarageManager.h"

#include <string>

#include "ads/Data.h"
#include "core/CurrencyManager.h"
#include "core/PrefsManager.h"
#include "core/SoundManager.h"
#include "menu/CarPaint.h"
#include "menu/ChangeColor.h"
#include "menu/MainMenuManager.h"
#include "menu/WornPaint.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/SafeIndex.h"
#include "platform/UI.h"
#include "platform/store/KeyValueStore.h"
#include "platform/tween/Tween.h"

namespace {
const StaticReset kStatics([] { GarageManager::instance.reset(); });
}  // namespace

namespace {
// The three ratings go straight into the bars as fill amounts, so they stay between 0 and 1.
struct GarageCar {
    const char* model;
    float speed, acceleration, controls;
    int price;  // 0: owned from the start
    int adverts;
};
// Cars 0 to 5; the names are the catalogue's.
constexpr GarageCar kGarageCars[] = {
    {"MODEL (2013)", 0.45f, 0.62f, 0.56f, 0, 0},     {"MODEL (2015)", 0.85f, 0.83f, 0.49f, 5000, 2},
    {"MODEL (2020)", 0.49f, 0.7f, 0.62f, 10000, 4},  {"MODEL (2017)", 0.88f, 0.85f, 0.45f, 15000, 5},
    {"MODEL (2023)", 0.91f, 0.89f, 0.43f, 20000, 6}, {"MODEL (2021)", 0.94f, 0.91f, 0.63f, 25000, 7},
};
// Taken from the table, so adding a row also widens the range checks. The display cars and their
// names are separate lists and need matching entries.
constexpr int kGarageCarCount = static_cast<int>(std::size(kGarageCars));
constexpr int kGarageVideo = 13;

void Tween01(const Ref<Image>& bar, float to) {
    if (auto* img = bar.get()) {
        // Ends a tween still running on this bar, or quick browsing would leave two of them
        // writing the same fill amount.
        KillTweensOf(img);
        DOFillAmount(img, to, 0.5f);
    }
}

void SetButton(const Ref<Button>& button, bool shown) {
    Show(button, shown);
    if (auto* b = button.get()) b->interactable = shown;
}
}  // namespace

// Either saved flag is enough, and car 0 counts as owned before a flag is read.
bool GarageManager::Owned(int car) {
    return car == 0 || PrefsManager::GetPlayerState(car) == 1 || PrefsManager::GarageCarState(car) == 1;
}

void GarageManager::Awake() {
    instance = this;
    PrefsManager::SetGarageCarState(0, 1);
    index = CarPaint::CheckedIndex(PrefsManager::LastUsedCar(), kGarageCarCount, "LastUsedCar");
}

void GarageManager::Start() { onGerageEnable(); }

// Polls the balances, so a purchase shows up without buyCar touching these captions.
void GarageManager::Update() {
    SetText(goldText, CurrencyManager::CompactAmount(PrefsManager::CurrentGold()));
    SetText(gemsText, CurrencyManager::CompactGems(PrefsManager::CurrentGems()));
}

// Runs from Start and again when the main menu opens the garage, so it hides all display cars
// before showing the indexed one.
void GarageManager::onGerageEnable() {
    Show(focusPoint, true);
    for (const auto& c : cars) Show(c, false);
    if (auto* car = AtRef(cars, index, "garage car")) car->SetActive(true);
    PrefsManager::SetGarageSelectedCar(index);
    checkPurchasing(index);
    checkSpecs(index);
}

void GarageManager::onGerageDisable() {
    for (const auto& c : cars) Show(c, false);
}

void GarageManager::nextCar() {
    if (cars.empty()) return;
    Show(AtRef(cars, index, "garage car"), false);
    // Wraps at the end: with six cars, 5 goes to 0 and 2 goes to 3. The old car is hidden first,
    // while index still points to it.
    index = index >= static_cast<int>(cars.size()) - 1 ? 0 : index + 1;
    PrefsManager::SetGarageSelectedCar(index);
    if (auto* car = AtRef(cars, index, "garage car")) car->SetActive(true);
    checkPurchasing(index);
    checkSpecs(index);
    SoundManager::Click();
}

void GarageManager::prevCar() {
    // With an empty list and index 0, the wrap below would give -1 and save that as the selected
    // car.
    if (cars.empty()) return;
    Show(AtRef(cars, index, "garage car"), false);
    index = index <= 0 ? static_cast<int>(cars.size()) - 1 : index - 1;
    PrefsManager::SetGarageSelectedCar(index);
    if (auto* car = AtRef(cars, index, "garage car")) car->SetActive(true);
    checkPurchasing(index);
    checkSpecs(index);
    SoundManager::Click();
}

void GarageManager::startgame() {
    if (!Owned(index)) return;
    PrefsManager::SetLastUsedCar(index);
    // A car the garage unlocked before play read ownership from "player" + n is owned there too now.
    if (index != 0 && PrefsManager::GetPlayerState(index) != 1) PrefsManager::SetPlayerState(index);
    // The car just chosen is the one driven.
    PrefsManager::SetSelectedPlayer(index);
    SoundManager::Click();
    // The selection has to be saved by now: BackFromGarage picks its display car from it.
    if (auto* menu = MainMenuManager::instance.get()) {
        menu->BackFromGarage();
        menu->ShowModeSelection();
    }
}

// Buying controls and playing controls exclude each other. For an owned car checkPrice is skipped,
// so CurrentPrice and addCounts keep the values of the last unowned car shown.
void GarageManager::checkPurchasing(int No) {
    const bool owned = Owned(No);
    if (!owned) checkPrice(No);
    Show(addButton, !owned);
    Show(buyButton, !owned);
    Show(_CarPrice, !owned);
    Show(addCountText, !owned);
    SetButton(startButton, owned);
    SetButton(paintButton, owned);
}

int GarageManager::GarageCars() { return kGarageCarCount; }

int GarageManager::GaragePrice(int car) {
    return car >= 0 && car < kGarageCarCount ? kGarageCars[car].price : -1;
}

void GarageManager::checkPrice(int carNo) {
    // Car 0 is left out because it has no price or advert target to show.
    if (carNo < 1 || carNo >= kGarageCarCount) return;
    const GarageCar& row = kGarageCars[carNo];
    CurrentPrice = row.price;
    SetText(_CarPrice, std::to_string(row.price));
    addCounts = row.adverts;
    SetText(addCountText, std::to_string(startCount) + "/" + std::to_string(addCounts));
}

void GarageManager::checkSpecs(int carNo) {
    if (carNo < 0 || carNo >= kGarageCarCount) return;
    const GarageCar& row = kGarageCars[carNo];
    SetText(_CarModel, row.model);
    // Without an entry for this car the caption keeps its earlier text, while the model and bars
    // still update.
    if (const std::string* name = At(carNames, carNo, "garage car name")) SetText(_CarName, *name);
    Tween01(_Speed, row.speed);
    Tween01(_Accelaration, row.acceleration);
    Tween01(_Controls, row.controls);
}

// Sets both ownership flags for the car at index, then swaps the buttons. It checks neither range
// nor payment, so callers do that first.
void GarageManager::unlock() {
    PrefsManager::SetGarageCarState(index, 1);
    PrefsManager::SetPlayerState(index);
    checkPurchasing(index);
}

void GarageManager::UnlockCarByAd() {
    // Ownership is tested when the advert is counted, since watchAdd requests a video without
    // checking the car.
    if (Owned(index) || index < 1 || index >= kGarageCarCount) {
        Debug::LogWarning("a garage video paid while car " + std::to_string(index) +
                          " needs none; it counts for nothing");
        return;
    }
    // Reaching or passing the target unlocks, so adverts counted on another car strand none.
    if (startCount + 1 < addCounts) {
        // Car 1 needs 2 adverts: the first gives 1/2, the second fails the test above and unlocks.
        // With 3 already counted on car 2, one more on car 1 unlocks it at once.
        startCount += 1;
        SetText(addCountText, std::to_string(startCount) + "/" + std::to_string(addCounts));
        return;
    }
    // The main canvas stays hidden behind the celebration until CloseUnlockPanel brings it back.
    Show(UnlockPanel, true);
    Show(particlesConfetti, true);
    Show(MainCanvas, false);
    unlock();
    startCount = 0;
}

void GarageManager::buyCar() {
    SoundManager::Click();
    if (Owned(index) || index < 1 || index >= kGarageCarCount) return;
    // Reloads CurrentPrice for this very car, so the comparison and the deduction use the same
    // figure.
    checkPrice(index);
    // Exactly the price is enough: 5000 gold buys car 1, 4999 brings up the notice.
    if (PrefsManager::CurrentGold() < CurrentPrice) {
        if (auto* notice = notEnoughCoins.get()) {
            if (auto* text = notice->GetComponentInChildren<Text>(true))
                text->text = "Not enough coins: this car costs " + std::to_string(CurrentPrice) + ".";
            notice->SetActive(true);
        }
        return;
    }
    // The price and the car go in one write: a crash keeps both or neither.
    Prefs::Together oneWrite;
    PrefsManager::AddGold(-CurrentPrice);
    unlock();
}

void GarageManager::watchAdd() {
    SoundManager::Click();
    Data::RequestRewardedVideo(kGarageVideo);
}

void GarageManager::CloseUnlockPanel() {
    Show(UnlockPanel, false);
    Show(particlesConfetti, false);
    Show(MainCanvas, true);
}

void GarageManager::paintCar() {
    SoundManager::Click();
    GameObject* car = AtRef(cars, index, "garage car");
    auto* worn = car ? car->GetComponent<WornPaint>() : nullptr;
    auto* paint = paintScreen.get();
    // Painting needs an owned car that carries a WornPaint; otherwise the canvas stays as it is.
    if (!worn || !paint || !Owned(index)) return;
    Show(MainCanvas, false);
    paint->Paint(*worn);
}

void GarageManager::backFromPaint() {
    SoundManager::Click();
    Show(paintScreen, false);
    Show(MainCanvas, true);
    // The paint went to the car shown; a car it left looks as it was built again.
    for (const auto& ref : cars)
        if (auto* car = ref.get())
            if (auto* worn = car->GetComponent<WornPaint>()) worn->Wear();
}
