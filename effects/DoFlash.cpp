/*
 * Fades an image in, fires the queued actions when the fade ends, waits, then fades out and
 * switches its object off. Enabling the object starts the sequence, so doFlash only activates it
 * and queues an action.
 */
#include "effects/DoFlash.h"

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/UI.h"
#include "platform/tween/Tween.h"

namespace {
const StaticReset kStatics([] { DoFlash::Instance.reset(); });
constexpr float kFadeSeconds = 0.5f;
}  // namespace

void DoFlash::Awake() {
    Instance = this;
    if (!img) img = GetComponent<Image>();
}

void DoFlash::doFlash(std::function<void()> action) {
    gameObject()->SetActive(true);
    if (action) DuringFadeEvent.AddListener(std::move(action));
}

void DoFlash::OnEnable() {
    DuringFadeEvent.AddListener([this] { MidFlash(); });
    // The reference is checked again when the fade ends, since the object may be gone by then.
    Ref<DoFlash> self(this);
    auto done = [self] {
        if (auto* f = self.get()) f->DuringFadeEvent.Invoke();
    };
    if (auto* i = img.get())
        DOFade(i, 1, kFadeSeconds).OnComplete(done);
    else
        Tweens::DelayedCall(kFadeSeconds, done, false, this);
}

void DoFlash::MidFlash() { StartCoroutine(MidFlashRoutine()); }

// The screen is covered now: what was queued has run, so nothing runs twice.
Routine DoFlash::MidFlashRoutine() {
    co_await wait_real_seconds(0.5f);
    // This also drops the MidFlash listener. OnEnable adds it again for the next flash, so a
    // leftover one would start the fade-out twice.
    DuringFadeEvent.RemoveAllListeners();
    Ref<GameObject> go(gameObject());
    auto off = [go] {
        if (auto* g = go.get()) g->SetActive(false);
    };
    if (auto* i = img.get())
        DOFade(i, 0, kFadeSeconds).OnComplete(off);
    else
        off();
}
