/*
 * Advances running tweens and ends them. Add puts a shared Core in the runner's list, and Update
 * hands its Step scaled or real frame time. Step uses up the delay, takes the start value, then
 * passes eased progress to the driver until Finish applies the end value and runs the callbacks.
 * Ended tweens are marked killed and leave the list at the end of Update.
 */
#include "platform/tween/TweenRunner.h"

#include <cmath>

#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/Time.h"

namespace dw::tween {
namespace {
// Frame times add up in float steps; this much short of the end still counts as the end.
constexpr double kEndSlack = 1e-5;
}  // namespace

void Core::BeginIfNeeded() {
    if (started) return;
    started = true;
    driver->Begin(relative);
    if (onStart) onStart();
}

void Core::Step(double dt) {
    if (killed || finished) return;
    if (TargetGone()) {
        killed = true;
        return;
    }
    // With a 0.5 s delay, 0.49 s waited and a 0.02 s frame, 0.01 s is left to play.
    if (delayElapsed < delay) {
        delayElapsed += dt;
        if (delayElapsed < delay - kEndSlack) return;
        // What is left of this frame after the delay plays the tween.
        dt = delayElapsed - delay;
        delayElapsed = delay;
    }
    BeginIfNeeded();
    // onStart may have destroyed the target, so look again before the driver writes to it.
    if (TargetGone()) {
        killed = true;
        return;
    }
    elapsed += dt;
    double d = duration;
    // Testing for a zero duration first keeps d out of the divisions below; a loops of 0 counts as
    // one.
    if (d <= 0.0 || (loops >= 0 && elapsed >= d * std::max(1, loops) - kEndSlack)) {
        Finish();
        return;
    }
    // Duration 2, elapsed 2.5: loop 1, t 0.25, which Yoyo turns into 0.75.
    double loopIndex = std::floor(elapsed / d);
    float t = static_cast<float>((elapsed - loopIndex * d) / d);
    if (loopType == LoopType::Yoyo && static_cast<long long>(loopIndex) % 2 == 1) t = 1.0f - t;
    driver->Apply(EaseValue(ease, t));
    if (onUpdate) onUpdate();
}

void Core::Finish() {
    if (killed || finished) return;
    if (TargetGone()) {
        killed = true;
        return;
    }
    // Set before the callbacks, so a Finish called from one of them returns at once.
    finished = true;
    BeginIfNeeded();
    // A yoyo with an even number of loops ends where it began.
    bool backAtStart = loopType == LoopType::Yoyo && loops > 0 && loops % 2 == 0;
    if (loops >= 0) elapsed = static_cast<double>(duration) * std::max(1, loops);
    driver->Apply(EaseValue(ease, backAtStart ? 0.0f : 1.0f));
    if (onUpdate && !TargetGone()) onUpdate();
    killed = true;
    if (onComplete && !TargetGone()) onComplete();
}
}  // namespace dw::tween

TweenRunner& TweenRunner::Get() {
    if (auto* r = instance_.get()) return *r;
    GameObject* go = GameObject::Create("[Tweens]");
    DontDestroyOnLoad(go);
    auto* runner = go->AddComponent<TweenRunner>();
    instance_ = runner;
    return *runner;
}

std::shared_ptr<dw::tween::Core> TweenRunner::Add(std::unique_ptr<dw::tween::Driver> driver, Object* target,
                                                  float duration) {
    auto core = std::make_shared<dw::tween::Core>();
    core->driver = std::move(driver);
    core->target = target;
    // Tells a tween made without a target from one whose target is gone.
    core->hasTarget = target != nullptr;
    core->duration = std::max(0.0f, duration);
    core->createdFrame = Time::frameCount;
    tweens_.push_back(core);
    return core;
}

void TweenRunner::Update() {
    int frame = Time::frameCount;
    // By index, holding each tween: callbacks may add tweens while this runs.
    for (size_t i = 0; i < tweens_.size(); ++i) {
        std::shared_ptr<dw::tween::Core> core = tweens_[i];
        if (core->killed || core->paused || core->createdFrame == frame) continue;
        core->Step(core->realTime ? Time::unscaledDeltaTime : Time::deltaTime);
    }
    std::erase_if(tweens_, [](const std::shared_ptr<dw::tween::Core>& c) { return c->killed; });
}
