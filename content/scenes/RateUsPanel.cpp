/*
 * Builds the rate-us prompt in two layers, both switched off: an outer object that the gameplay UI
 * turns on, and inside it the panel with the stars. The outer object's caller is given the panel,
 * and a tap on a star passes a fill value to the panel's handler. The handler also holds the lit
 * stars, the hand, the HUD to hide and the review object, so all of them are wired here before
 * anything is shown.
 */
#include "content/scenes/RateUsPanel.h"

#include <string>

#include "content/scenes/Common.h"
#include "level/UiManager.h"
#include "menu/RateUsCaller.h"
#include "menu/RateUsHandler.h"
#include "menu/ReviewManger.h"
#include "platform/GameObject.h"
#include "platform/UI.h"

namespace content {
namespace {
constexpr Color kStarOff(0.3f, 0.32f, 0.38f, 1);
constexpr Color kStarOn(0.98f, 0.78f, 0.2f, 1);
}  // namespace

void BuildRateUsPanel(UiManager* ui, Transform* c, GameObject* hud) {
    const Rect full{0, 0, kCanvasWidth, kCanvasHeight};
    // Holds the caller; it draws nothing itself.
    auto* root = MakeWidget("RateUs", c, full);
    root->SetActive(false);
    ui->rateUsAfterDelay = root;
    auto* caller = root->AddComponent<RateUsCaller>();

    auto* panel = MakeImage("RatePannel", root->transform(), full, Color(0, 0, 0, 0.6f))->gameObject();
    panel->SetActive(false);
    caller->RateUsPanel = panel;
    auto* handler = panel->AddComponent<RateUsHandler>();
    handler->RatePannel = panel;
    handler->ToHideWhileOpenObjects = {hud};

    auto* dialog =
        MakeImage("Dialog", panel->transform(), {510, 240, 900, 600}, Color(0.12f, 0.13f, 0.17f, 0.97f));
    Transform* d = dialog->transform();
    MakeText("Title", d, {0, 40, 900, 90}, "ENJOYING DENTWORKS?", 56);
    MakeText("Ask", d, {40, 140, 820, 60}, "Tap a star to rate the game.", 36);
    // The listeners keep a Ref and test it on each tap, so a tap does nothing once the handler is
    // gone.
    Ref<RateUsHandler> ref = handler;
    for (int i = 0; i < 5; ++i) {
        const float x = 95.0f + i * 150;
        // Each star stands for a fifth: the third has i = 2 and sends 0.6, the last sends 1.
        const float fill = 0.2f * static_cast<float>(i + 1);
        Button* star = MakeButton("FillImage" + std::to_string(i + 1), d, {x, 250, 130, 130}, "");
        star->gameObject()->GetComponent<Image>()->color = kStarOff;
        MakeText("Star", star->transform(), {0, 0, 130, 130}, "\u2605", 96)->color =
            Color(0.55f, 0.57f, 0.62f);
        star->onClick.AddListener([ref, fill] {
            if (auto* h = ref.get()) h->FillImage(fill);
        });
        auto* lit = MakeImage("Lit", star->transform(), {0, 0, 130, 130}, kStarOn, "star");
        // The lit image covers the whole star, so it must let taps through to the button beneath.
        lit->raycastTarget = false;
        MakeText("Star", lit->transform(), {0, 0, 130, 130}, "\u2605", 96)->color = Color(1, 1, 1);
        lit->gameObject()->SetActive(false);
        // Pushed from left to right, so index i belongs to the fill of (i + 1) fifths.
        handler->AllStars.push_back(lit->gameObject());
    }
    auto* hand = MakeImage("Hand", d, {640, 390, 120, 80}, Color(1, 1, 1, 0.85f), "hand");
    MakeText("Point", hand->transform(), {0, 0, 120, 80}, "tap!", 34)->color = Color(0.1f, 0.1f, 0.12f);
    handler->Hand = hand->gameObject();
    Button* later = MakeButton("CloseRateUs", d, {300, 480, 300, 90}, "Not now");
    Ref<GameObject> panelRef = panel;
    later->onClick.AddListener([panelRef] { Show(panelRef, false); });

    // The review is asked for when this shows; it stays up with nothing to draw.
    auto* review = GameObject::Create("Review", root->transform());
    // It hangs under the outer object and not the panel, so hiding the panel does not switch it
    // off.
    review->AddComponent<ReviewManger>();
    review->SetActive(false);
    handler->ReviewObject = review;
}
}  // namespace content
