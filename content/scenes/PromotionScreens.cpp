// The three video promotions: all cars, all levels, no more adverts. Each
// pop-up counts the videos watched and shows its award; it opens over the
// screen it serves and from the rewards panel.
#include <string>

#include "content/scenes/MenuScreens.h"
#include "menu/RemoveAllAdsController.h"
#include "menu/UnlockAllCarsController.h"
#include "menu/UnlockAllLevelsController.h"
#include "platform/GameObject.h"
#include "platform/UI.h"

namespace content {
namespace {
// Videos each promotion asks for.
constexpr int kCarsVideos = 10;
// The counts are separate so that each offer can be tuned alone; BuildPromotions copies them into
// totalVidsToWatch of the matching controller.
constexpr int kLevelsVideos = 6;
constexpr int kRemoveAdsVideos = 8;

// BuildPromotions fills this by position, so adding or moving a field means changing all three
// initialisers with it. The text pointers are only borrowed; the initialisers pass literals, which
// live as long as the program.
struct PopupText {
    const char* holder;
    const char* popup;
    const char* title;
    const char* awarded;
    const char* awardedNote;
    Color accent;
};

// The controller on an object that stays active, and the widgets every
// pop-up has, wired the same way into each; returns the controller.
template <class T>
T* BuildPromotion(Transform* c, const PopupText& t, void (*art)(Transform*), Ref<GameObject>& popupField,
                  Promotions& out) {
    const Rect full{0, 0, kCanvasWidth, kCanvasHeight};
    auto* holder = MakeWidget(t.holder, c, full);
    // Holders go in as they are built, so the list runs cars, levels, adverts.
    out.holders.push_back(holder);
    T* promo = holder->AddComponent<T>();
    // Enabled by the screen it serves, not by the scene.
    promo->enabled = false;
    auto* popup = Panel(t.popup, holder->transform(), full, kShade);
    // The three controllers each name their pop-up field differently, so the template can't set
    // it. It hands the pop-up back here, and the caller stores it in the right field.
    popupField = popup;
    GameObject* dialog = Panel("Dialog", popup->transform(), {460, 160, 1000, 760}, kDialog, true);
    Transform* d = dialog->transform();
    MakeText("Title", d, {0, 30, 1000, 90}, t.title, 60);
    MakeImage("Stripe", d, {0, 120, 1000, 8}, t.accent);
    // The art has the strip between the stripe, which ends at 128, and the first caption at 330.
    // Anything drawn lower would run into the captions or the award panel.
    art(d);
    promo->remainingVids = MakeText("RemainingVideos", d, {50, 330, 900, 130}, "", 44);
    promo->watchedVidsStatusTxt = MakeText("WatchedVideos", d, {0, 470, 1000, 70}, "", 56);
    // The button's own label stays empty because its face is shared: the badge takes 25 to 115 and
    // the separate text starts at 120.
    Button* big =
        Btn("WatchRewardedVideo", d, {250, 580, 500, 130}, "", Call(promo, &T::WatchRewardedVideo), 44);
    big->gameObject()->GetComponent<Image>()->color = t.accent;
    MakeText("Label", big->transform(), {120, 0, 360, 130}, "WATCH VIDEO", 44);
    promo->BigRewardedVidBtn = big;
    // The video badge on the button; it goes once the promotion is awarded.
    auto* badge =
        MakeImage("VideoBadge", big->transform(), {25, 30, 90, 70}, Color(0.1f, 0.1f, 0.12f, 0.9f), "video");
    MakeText("Play", badge->transform(), {0, 0, 90, 70}, "AD", 32);
    promo->RewardedVidBtn = badge->gameObject();
    Button* close =
        Btn("OnPromoClosePressed", d, {900, 20, 80, 80}, "X", Call(promo, &T::OnPromoClosePressed), 44);
    promo->CloseBtn = close->gameObject();

    // Over the captions and the button, below the art and its line.
    auto* done = Panel("AllUnlocked", d, {0, 335, 1000, 425}, Color(0.1f, 0.22f, 0.14f, 1));
    // This panel starts at 335 and is 425 high, so it reaches the dialog's bottom edge at 760. The
    // close button, at 20 to 100, stays uncovered.
    MakeText("Title", done->transform(), {0, 30, 1000, 100}, t.awarded, 56);
    MakeText("Note", done->transform(), {60, 130, 880, 100}, t.awardedNote, 34);
    Button* claim = Btn("OnClaimPressed", done->transform(), {300, 265, 400, 120}, "CLAIM",
                        Call(promo, &T::OnClaimPressed), 48);
    claim->gameObject()->GetComponent<Image>()->color = t.accent;
    promo->AllUnlockedInst = done;
    return promo;
}

void CarsArt(Transform* d) {
    const Color paints[] = {Color(0.85f, 0.2f, 0.15f), Color(0.2f, 0.45f, 0.9f), Color(0.95f, 0.75f, 0.15f),
                            Color(0.25f, 0.75f, 0.35f), Color(0.75f, 0.3f, 0.85f)};
    // Five cars 150 apart start at 135, and the last ends at 135 + 600 + 130 = 865, which leaves
    // the same margin on both sides. The bound must match the number of paints.
    for (int i = 0; i < 5; ++i) {
        auto* car =
            MakeImage("Car" + std::to_string(i + 1), d, {135.0f + i * 150, 175, 130, 55}, paints[i], "car");
        MakeImage("Cabin", car->transform(), {30, -22, 70, 30}, paints[i], "car");
        // Wheels hang 15 below the 55-high body and end at 175 + 70 = 245, just above the caption
        // at 260.
        for (float x : {14.0f, 86.0f})
            MakeImage("Wheel", car->transform(), {x, 40, 30, 30}, Color(0.08f, 0.08f, 0.08f), "wheel");
    }
    MakeText("Cars", d, {0, 260, 1000, 50}, "Every car of the garage and the car selection", 30);
}

void LevelsArt(Transform* d) {
    for (int i = 0; i < 6; ++i) {
        // The first five tiles are levels 1 to 5 and the last jumps to 30. The fifth shows dots
        // for the gap, though its object is still named Level5.
        const int level = i < 5 ? i + 1 : 30;
        auto* tile = MakeImage("Level" + std::to_string(level), d, {125.0f + i * 130, 160, 110, 110},
                               Color(0.2f, 0.22f, 0.28f), "tile");
        MakeText("Number", tile->transform(), {0, 0, 110, 110}, i == 4 ? "..." : std::to_string(level), 44);
    }
    // The 30 and the 5 are fixed text, apart from the counts in PromotionSizes, so a change in the
    // number of levels has to be made here and on the last tile too.
    MakeText("Levels", d, {0, 275, 1000, 50}, "All 30 career and 5 demolition levels", 30);
}

void RemoveAdsArt(Transform* d) {
    auto* ad = MakeImage("Advert", d, {400, 150, 200, 120}, Color(0.25f, 0.27f, 0.33f), "advert");
    MakeText("Ad", ad->transform(), {0, 0, 200, 120}, "ADS", 52);
    // The bar is 240 wide on a 200-wide advert, so it sticks out 20 on each side; at 56 with
    // height 8 it is centred on the 120-high picture.
    MakeImage("Cross", ad->transform(), {-20, 56, 240, 8}, Color(0.9f, 0.2f, 0.2f));
    MakeText("Kept", d, {0, 275, 1000, 50}, "The videos you choose to watch still pay", 30);
}
}  // namespace

// Each promotion is built in two steps: the template makes the widgets they share, then the lines
// after it set what differs, namely the pop-up field, the video total and the sizes. The
// controllers are returned still disabled, so all of this is in place before a screen enables
// them.
Promotions BuildPromotions(Transform* c, PromotionSizes sizes) {
    Promotions p;
    const Color carsAccent(0.95f, 0.55f, 0.1f), levelsAccent(0.3f, 0.6f, 0.95f),
        adsAccent(0.85f, 0.25f, 0.3f);
    Ref<GameObject> carsPopup, levelsPopup, adsPopup;

    p.cars = BuildPromotion<UnlockAllCarsController>(
        c,
        {"UnlockAllCarsPromo", "UnlockAllBusesPromoCanvas", "UNLOCK ALL CARS", "ALL CARS ARE YOURS!",
         "Pick any of them in the car selection and the garage.", carsAccent},
        CarsArt, carsPopup, p);
    p.cars->UnlockAllBusesPromoCanvas = carsPopup;
    p.cars->totalVidsToWatch = kCarsVideos;
    p.cars->totalVehicle = sizes.cars;

    p.levels = BuildPromotion<UnlockAllLevelsController>(
        c,
        {"UnlockAllLevelsPromo", "UnlockAllLevelsPromoCanvas", "UNLOCK ALL LEVELS", "EVERY LEVEL IS OPEN!",
         "Play any career or demolition level you like.", levelsAccent},
        LevelsArt, levelsPopup, p);
    p.levels->UnlockAllLevelsPromoCanvas = levelsPopup;
    p.levels->totalVidsToWatch = kLevelsVideos;
    // This promotion covers two separate sets of levels, so it takes two sizes where the cars need
    // one.
    p.levels->careerLevels = sizes.careerLevels;
    p.levels->demolitionLevels = sizes.demolitionLevels;

    p.removeAds = BuildPromotion<RemoveAllAdsController>(
        c,
        {"RemoveAllAdsPromo", "RemoveAllAdsPromoCanvas", "NO MORE ADVERTS", "ADVERTS ARE GONE!",
         "No advert interrupts your game again.", adsAccent},
        RemoveAdsArt, adsPopup, p);
    p.removeAds->RemoveAllAdsPromoCanvas = adsPopup;
    p.removeAds->totalVidsToWatch = kRemoveAdsVideos;
    return p;
}
}  // namespace content
