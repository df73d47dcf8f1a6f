/*
 * Turns a star tap into a lit row of stars, then, after a short pause, a stored answer, a closed
 * panel and an analytics event. High ratings also bring up the review object. The listed objects
 * stay hidden while this component is enabled.
 */
#include "menu/RateUsHandler.h"

#include <cmath>
#include <string>

#include "core/PrefsManager.h"
#include "core/Utils.h"
#include "platform/GameObject.h"
#include "platform/UI.h"
#include "services/Firebasecall.h"

namespace {
constexpr float kStarWait = 0.25f;
// Four stars and more open the store's review.
constexpr float kReviewFrom = 0.8f;

void Report(const std::string& name) {
    if (auto* firebase = Firebasecall::Instance.get()) firebase->Event(name);
}
}  // namespace

void RateUsHandler::OnEnable() {
    for (const auto& go : ToHideWhileOpenObjects) Show(go, false);
}

void RateUsHandler::OnDisable() {
    for (const auto& go : ToHideWhileOpenObjects) Show(go, true);
}

void RateUsHandler::FillImage(float fillAmount) {
    // In float throughout: 0.6 x 5 is exactly 3 there, a little over it in double.
    const float stars = fillAmount * 5.0f;
    // Rounding up turns 0.6 into 3 stars, which lights indexes 0 to 2.
    rateValue = static_cast<int>(std::ceil(stars));
    for (size_t i = 0; i < AllStars.size(); ++i) Show(AllStars[i], static_cast<int>(i) < rateValue);
    StartCoroutine(StarRoutine(fillAmount));
}

Routine RateUsHandler::StarRoutine(float fillAmount) {
    Show(Hand, false);
    // Real time, so the pause also ends while game time is stopped.
    co_await wait_real_seconds(kStarWait);
    if (fillAmount >= kReviewFrom) {
        Show(ReviewObject, true);
        Report("RateUs_Panel_Opened");
    }
    PrefsManager::SetRateUsShown(1);
    Show(RatePannel, false);
    const float stars = fillAmount * 5.0f;
    Report("RateUs_Stars_" + Utils::FloatToText(stars));
}
