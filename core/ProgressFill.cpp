/*
 * Adds up frame time at each frame's end and turns it into fill amounts and a text, until the
 * duration is over and everything is set to full.
 */
#include "core/ProgressFill.h"

#include <string>

#include "platform/Math.h"
#include "platform/Time.h"
#include "platform/UI.h"

void ResetProgress(const Ref<Image>& bar, const Ref<Text>& percentage) {
    if (auto* f = bar.get()) f->fillAmount = 0;
    if (auto* p = percentage.get()) p->text = "0%";
}

Routine FillProgress(Ref<Image> bar, Ref<Image> logo, Ref<Text> percentage, float seconds) {
    float elapsed = 0;
    for (;;) {
        co_await end_of_frame();
        elapsed += Time::deltaTime;
        // Leaving before the division keeps a zero duration from dividing by zero: it goes
        // straight to full.
        if (elapsed >= seconds) break;
        float t = Mathf::Clamp01(elapsed / seconds);
        float fill = 0.97f * t;
        if (auto* f = bar.get()) f->fillAmount = fill;
        // 0.9 is reached at t = 0.928, about 4.6 s into a 5 s fill.
        if (auto* l = logo.get()) l->fillAmount = fill >= 0.9f ? 1.0f : fill;
        if (auto* p = percentage.get()) p->text = std::to_string(Mathf::RoundToInt(99.0f * t)) + "%";
    }
    if (auto* f = bar.get()) f->fillAmount = 1;
    if (auto* l = logo.get()) l->fillAmount = 1;
    if (auto* p = percentage.get()) p->text = "100%";
}
