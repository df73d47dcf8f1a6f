#pragma once
// The hidden persistent object that ticks every tween once a frame. Made on
// first use; made again after an engine reset dropped it.
#include <functional>
#include <memory>
#include <vector>

#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/tween/Tween.h"

namespace dw::tween {
// What a tween animates: takes its start value, then applies eased progress.
class Driver {
public:
    virtual ~Driver() = default;
    virtual void Begin(bool relative) = 0;
    virtual void Apply(float eased) = 0;
};

struct Core {
    std::unique_ptr<Driver> driver;
    Ref<Object> target;
    bool hasTarget = false;
    float duration = 0;
    float delay = 0;
    Ease ease = Ease::OutQuad;
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    bool realTime = false;
    bool relative = false;
    double elapsed = 0;
    double delayElapsed = 0;
    bool started = false;
    bool paused = false;
    bool finished = false;  // the end was reached or forced; completion ran
    bool killed = false;
    int createdFrame = 0;
    std::function<void()> onStart, onUpdate, onComplete;

    bool TargetGone() const { return hasTarget && !target.get(); }
    void Step(double dt);
    // Applies the end value and completes (once); then the tween is over.
    void Finish();

private:
    void BeginIfNeeded();
};
}  // namespace dw::tween

class TweenRunner : public Behaviour {
public:
    TweenRunner() = default;
    TweenRunner(const TweenRunner&) = delete;

    static TweenRunner& Get();
    // Null when no runner is alive (nothing to kill or count).
    static TweenRunner* Existing() { return instance_.get(); }

    std::shared_ptr<dw::tween::Core> Add(std::unique_ptr<dw::tween::Driver> driver, Object* target,
                                         float duration);
    const std::vector<std::shared_ptr<dw::tween::Core>>& tweens() const { return tweens_; }

    void Update() override;

private:
    static inline Ref<TweenRunner> instance_;
    std::vector<std::shared_ptr<dw::tween::Core>> tweens_;
};
