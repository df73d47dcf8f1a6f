/*
 * Runs the loading bar as a coroutine started on each showing, and swaps the caption while the
 * shared isAd flag is set.
 */
#include "core/LoadingBar.h"

#include "core/ProgressFill.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Time.h"
#include "platform/UI.h"

namespace {
const StaticReset kStatics([] { LoadingBar::isAd = false; });
}  // namespace

namespace {
constexpr float kDuration = 1.5f;
}

void LoadingBar::OnEnable() {
    Time::timeScale = 1;
    StartCoroutine(Fill());
}

Routine LoadingBar::Fill() {
    co_await FillProgress(fillImage, fill_logo, percentage, kDuration);
    co_await wait_seconds(0.5f);
    // Cleared only after the fill and a further half second, so LoadScene must run before then to
    // show the advert caption.
    isAd = false;
}

void LoadingBar::LoadScene(const std::string&) {
    ResetProgress(fillImage, percentage);
    if (isAd) {
        if (auto* t = loadingText.get()) t->SetActive(false);
        if (auto* a = adText.get()) a->SetActive(true);
    }
}
