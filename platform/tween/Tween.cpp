/*
 * Builds tweens out of small drivers and gives callers handles to steer them. A creator wraps its
 * target in a driver, and Make registers that with the TweenRunner together with a target and a
 * duration. A driver's Begin reads the start state, and its Apply writes the state for an eased
 * fraction, so Begin has to come first. Handles hold the shared Core weakly: once it is gone,
 * their setters do nothing and their queries give false or 0. The kill and query functions at the
 * end go through the runner's list and match tweens by target.
 */
#include "platform/tween/Tween.h"

#include <cmath>

#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/Random.h"
#include "platform/Transform.h"
#include "platform/UI.h"
#include "platform/tween/TweenRunner.h"

using dw::tween::Core;
using dw::tween::Driver;

namespace {
Vector3 Add(Vector3 a, Vector3 b) { return a + b; }
float Add(float a, float b) { return a + b; }
Color Add(Color a, Color b) { return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a}; }
float LerpValue(float a, float b, float t) { return Mathf::LerpUnclamped(a, b, t); }
// Unclamped, so a fraction outside 0..1 would overshoot the end values instead of stopping at
// them.
Vector3 LerpValue(Vector3 a, Vector3 b, float t) { return Vector3::LerpUnclamped(a, b, t); }
Color LerpValue(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// Tweens any type that has Add and LerpValue overloads above. The start value is read in Begin,
// not at construction, so changes made to the property before then are respected.
template <class T>
class ValueDriver : public Driver {
public:
    ValueDriver(std::function<T()> get, std::function<void(T)> set, T to)
        : get_(std::move(get)), set_(std::move(set)), to_(to) {}
    void Begin(bool relative) override {
        // Without a getter the tween starts from the type's default value.
        from_ = get_ ? get_() : T{};
        // Turns the offset into an absolute end: from 2 with an offset of 3, to_ becomes 5. A
        // second relative Begin would add to that 5 again.
        if (relative) to_ = Add(from_, to_);
    }
    void Apply(float eased) override {
        if (set_) set_(LerpValue(from_, to_, eased));
    }

private:
    std::function<T()> get_;
    std::function<void(T)> set_;
    T from_{};
    T to_;
};

// Turns a transform in world or local space. Both ends are kept as quaternions, and the target is
// looked up on each call because it may be gone by then.
class RotationDriver : public Driver {
public:
    RotationDriver(Transform* t, Vector3 euler, bool local) : target_(t), euler_(euler), local_(local) {}
    void Begin(bool relative) override {
        Transform* t = target_.get();
        if (!t) return;
        from_ = local_ ? t->localRotation() : t->rotation();
        // Multiplying on the right applies the extra turn about the axes as already rotated by
        // from_.
        to_ = relative ? from_ * Quaternion::Euler(euler_) : Quaternion::Euler(euler_);
    }
    void Apply(float eased) override {
        Transform* t = target_.get();
        if (!t) return;
        // The end rotation is used as it is, so no interpolation error remains at the finish.
        Quaternion q = eased >= 1.0f ? to_ : Quaternion::Slerp(from_, to_, eased);
        if (local_)
            t->SetLocalRotation(q);
        else
            t->SetRotation(q);
    }

private:
    Ref<Transform> target_;
    Vector3 euler_;
    bool local_;
    Quaternion from_, to_;
};

// Moves a transform along a path in world space. Fractions are shares of the path's length, not of
// its segments, so linear easing gives a steady speed.
class PathDriver : public Driver {
public:
    PathDriver(Transform* t, std::vector<Vector3> waypoints, PathType type, int resolution, bool closed)
        : target_(t),
          waypoints_(std::move(waypoints)),
          type_(type),
          resolution_(resolution),
          closed_(closed) {}
    // The relative flag is ignored: waypoints are absolute positions.
    void Begin(bool) override {
        Transform* t = target_.get();
        if (!t) return;
        // The path starts where the target is; a first waypoint already there adds nothing.
        std::vector<Vector3> points{t->position()};
        // Each waypoint is compared with the last one kept, so repeats in a row are dropped too.
        // If none is left, the path has a single point and Apply leaves the transform alone.
        for (const Vector3& w : waypoints_)
            if (Vector3::Distance(points.back(), w) > 1e-4f) points.push_back(w);
        path_ = Path(std::move(points), type_, closed_, resolution_);
    }
    void Apply(float eased) override {
        Transform* t = target_.get();
        if (!t || !path_.valid()) return;
        Vector3 p = path_.PointAt(eased);
        t->SetPosition(p);
        if (lookAhead_ > 0.0f) {
            float ahead = eased + lookAhead_;
            // With a look-ahead of 0.1 at 0.95, a closed path looks at 0.05 of the next lap and an
            // open one at its end.
            if (ahead > 1.0f) ahead = closed_ ? ahead - 1.0f : 1.0f;
            Vector3 dir = path_.PointAt(ahead) - p;
            // At the open end, keep facing the way it came in.
            if (dir.sqrMagnitude() < 1e-8f) dir = p - path_.PointAt(eased - lookAhead_);
            // Too short a direction has no usable heading, so the rotation stays as it was.
            if (dir.sqrMagnitude() > 1e-8f) t->SetRotation(Quaternion::LookRotation(dir));
        }
    }
    // How far ahead to face, as a fraction of the path's length; 0 leaves the rotation alone. Set
    // through Tween::SetLookAt.
    float lookAhead_ = 0;

private:
    Ref<Transform> target_;
    std::vector<Vector3> waypoints_;
    PathType type_;
    int resolution_;
    bool closed_;
    Path path_;
};

// A uniform height z with a uniform angle round the axis spreads directions evenly over the
// sphere. The max keeps rounding from handing sqrt a negative number.
Vector3 RandomDirection() {
    float z = Random::Range(-1.0f, 1.0f);
    float phi = Random::Range(0.0f, 2.0f * Mathf::PI);
    float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return {r * std::cos(phi), r * std::sin(phi), z};
}

// Random points round the start, each turned from the reverse of the one
// before, then back to the start; the points are laid out when it begins.
class ShakeDriver : public Driver {
public:
    ShakeDriver(Transform* t, float duration, Vector3 strength, int vibrato, float randomness, bool snapping,
                bool fadeOut, ShakeRandomness mode)
        : target_(t),
          duration_(duration),
          strength_(strength),
          vibrato_(vibrato),
          randomness_(Mathf::Clamp(randomness, 0.0f, 180.0f)),
          snapping_(snapping),
          fadeOut_(fadeOut),
          mode_(mode) {}
    void Begin(bool) override {
        Transform* t = target_.get();
        if (!t) return;
        start_ = t->localPosition();
        // The number of legs, the last of which returns to the start: vibrato 10 over 0.5 seconds
        // gives 5. The minimum of 2 leaves at least one real swing and keeps the fade's divisor n
        // - 1 above zero.
        int n = std::max(2, static_cast<int>(static_cast<float>(vibrato_) * duration_));
        // The widest turn away from a straight reversal; at 0 the shake swings back and forth
        // along one line.
        float maxTurn = mode_ == ShakeRandomness::Harmonic ? randomness_ * 0.5f : randomness_;
        offsets_.clear();
        Vector3 dir = RandomDirection();
        for (int i = 0; i < n - 1; ++i) {
            if (i > 0) {
                Vector3 axis = Vector3::Cross(dir, RandomDirection());
                // The cross product vanishes when the two directions are parallel. World up is
                // tried next, and right serves when dir itself is vertical.
                if (axis.sqrMagnitude() < 1e-6f) axis = Vector3::Cross(dir, Vector3::up());
                if (axis.sqrMagnitude() < 1e-6f) axis = Vector3::right();
                dir = Quaternion::AngleAxis(Random::Range(-maxTurn, maxTurn), axis) * -dir;
            }
            // With n = 5 the swings are scaled by 1, 0.75, 0.5 and 0.25, and the zero offset added
            // after the loop completes the fade.
            float k = fadeOut_ ? static_cast<float>(n - 1 - i) / static_cast<float>(n - 1) : 1.0f;
            offsets_.push_back(Vector3::Scale(dir, strength_) * k);
        }
        offsets_.push_back(Vector3::zero());
    }
    void Apply(float eased) override {
        Transform* t = target_.get();
        if (!t || offsets_.empty()) return;
        Vector3 offset;
        if (eased >= 1.0f) {
            offset = offsets_.back();
        } else {
            // The legs share the time equally. With 5 offsets, 0.5 gives x = 2.5, so i = 2 and the
            // offset is halfway from offsets_[1] to offsets_[2]; the first leg starts from zero.
            float x = Mathf::Clamp01(eased) * static_cast<float>(offsets_.size());
            size_t i = std::min(offsets_.size() - 1, static_cast<size_t>(x));
            Vector3 from = i == 0 ? Vector3::zero() : offsets_[i - 1];
            offset = Vector3::LerpUnclamped(from, offsets_[i], x - static_cast<float>(i));
        }
        Vector3 p = start_ + offset;
        // Rounds the resulting local position, not just the offset.
        if (snapping_) p = {std::round(p.x), std::round(p.y), std::round(p.z)};
        t->SetLocalPosition(p);
    }

private:
    Ref<Transform> target_;
    float duration_;
    Vector3 strength_;
    int vibrato_;
    float randomness_;
    bool snapping_;
    bool fadeOut_;
    ShakeRandomness mode_;
    Vector3 start_;
    std::vector<Vector3> offsets_;
};

// Animates nothing: the tween is only its timing and its callbacks.
class NoDriver : public Driver {
public:
    void Begin(bool) override {}
    void Apply(float) override {}
};

// The common way in for the creators here. The target passed along is what the kill and query
// functions later match against.
Tween Make(std::unique_ptr<Driver> driver, Object* target, float duration) {
    return Tween(TweenRunner::Get().Add(std::move(driver), target, duration));
}

template <class T>
Tween MakeValue(std::function<T()> get, std::function<void(T)> set, T to, float duration, Object* target) {
    return Make(std::make_unique<ValueDriver<T>>(std::move(get), std::move(set), to), target, duration);
}

// Shared by the move and scale tweens, which differ in the getter and setter members they pass. A
// null transform gives an empty handle, on which further chained calls do nothing. The lambdas
// hold a Ref, so once the transform is gone reads give zero and writes are skipped.
template <class Get, class Set>
Tween TransformTween(Transform* t, Vector3 to, float duration, Get get, Set set) {
    if (!t) return {};
    Ref<Transform> ref(t);
    return MakeValue<Vector3>(
        [ref, get] {
            auto* tr = ref.get();
            return tr ? (tr->*get)() : Vector3::zero();
        },
        [ref, set](Vector3 v) {
            if (auto* tr = ref.get()) (tr->*set)(v);
        },
        to, duration, t);
}
}  // namespace

// ------------------------------------------------------------------ handle

Tween& Tween::OnComplete(std::function<void()> fn) {
    // Replaces an earlier callback instead of adding to it. Like the other setters, it returns the
    // handle even when the tween is gone, so chains keep working.
    if (auto c = core_.lock()) c->onComplete = std::move(fn);
    return *this;
}
Tween& Tween::OnUpdate(std::function<void()> fn) {
    if (auto c = core_.lock()) c->onUpdate = std::move(fn);
    return *this;
}
Tween& Tween::OnStart(std::function<void()> fn) {
    if (auto c = core_.lock()) c->onStart = std::move(fn);
    return *this;
}
Tween& Tween::SetEase(Ease ease) {
    if (auto c = core_.lock()) c->ease = ease;
    return *this;
}
Tween& Tween::SetDelay(float seconds) {
    // Ignored once the tween has started; negative delays become 0.
    if (auto c = core_.lock(); c && !c->started) c->delay = std::max(0.0f, seconds);
    return *this;
}
Tween& Tween::SetLoops(int loops, LoopType type) {
    if (auto c = core_.lock()) {
        // Any negative count is stored as -1, and 0 is raised to 1.
        c->loops = loops < 0 ? -1 : std::max(1, loops);
        c->loopType = type;
    }
    return *this;
}
Tween& Tween::SetUpdate(bool realTime) {
    if (auto c = core_.lock()) c->realTime = realTime;
    return *this;
}
Tween& Tween::SetRelative(bool relative) {
    // Has to be set before the start, because Begin uses the flag to work out the end value.
    if (auto c = core_.lock(); c && !c->started) c->relative = relative;
    return *this;
}
Tween& Tween::SetTarget(Object* target) {
    if (auto c = core_.lock()) {
        c->target = target;
        // Kept in step with target, so passing null also clears the flag.
        c->hasTarget = target != nullptr;
    }
    return *this;
}
// Takes effect on path tweens alone; with any other driver the cast fails and the call is ignored.
Tween& Tween::SetLookAt(float lookAhead) {
    if (auto c = core_.lock())
        if (auto* path = dynamic_cast<PathDriver*>(c->driver.get()))
            path->lookAhead_ = std::max(0.0f, lookAhead);
    return *this;
}

// Completing goes through the core's Finish, while a plain kill just sets the flag. A tween
// already killed is left alone, so it cannot be completed afterwards. The local shared pointer
// keeps the core alive during Finish, even if a callback lets go of it elsewhere.
void Tween::Kill(bool complete) {
    auto c = core_.lock();
    if (!c || c->killed) return;
    if (complete)
        c->Finish();
    else
        c->killed = true;
}
void Tween::Pause() {
    if (auto c = core_.lock()) c->paused = true;
}
void Tween::Play() {
    if (auto c = core_.lock()) c->paused = false;
}
// A paused tween is still active; compare IsPlaying.
bool Tween::IsActive() const {
    auto c = core_.lock();
    return c && !c->killed && !c->TargetGone();
}
bool Tween::IsPlaying() const {
    auto c = core_.lock();
    // IsActive comes first because it is false for an expired core, which keeps c from being
    // dereferenced when null.
    return IsActive() && !c->paused;
}
float Tween::Elapsed() const {
    auto c = core_.lock();
    return c ? static_cast<float>(c->elapsed) : 0.0f;
}
float Tween::Duration() const {
    auto c = core_.lock();
    return c ? c->duration : 0.0f;
}

// ------------------------------------------------------------------ creators

Tween DOMove(Transform* t, Vector3 to, float duration) {
    return TransformTween(t, to, duration, &Transform::position, &Transform::SetPosition);
}
Tween DOLocalMove(Transform* t, Vector3 to, float duration) {
    return TransformTween(t, to, duration, &Transform::localPosition, &Transform::SetLocalPosition);
}
Tween DOScale(Transform* t, Vector3 to, float duration) {
    return TransformTween(t, to, duration, &Transform::localScale, &Transform::SetLocalScale);
}
Tween DOScale(Transform* t, float to, float duration) { return DOScale(t, Vector3(to, to, to), duration); }

Tween DORotate(Transform* t, Vector3 euler, float duration) {
    if (!t) return {};
    return Make(std::make_unique<RotationDriver>(t, euler, false), t, duration);
}
Tween DOLocalRotate(Transform* t, Vector3 euler, float duration) {
    if (!t) return {};
    return Make(std::make_unique<RotationDriver>(t, euler, true), t, duration);
}

// The path mode is accepted but not used.
Tween DOPath(Transform* t, std::vector<Vector3> waypoints, float duration, PathType type, PathMode,
             int resolution, bool closed) {
    if (!t) return {};
    return Make(std::make_unique<PathDriver>(t, std::move(waypoints), type, resolution, closed), t, duration);
}

Tween DOShakePosition(Transform* t, float duration, Vector3 strength, int vibrato, float randomness,
                      bool snapping, bool fadeOut, ShakeRandomness mode) {
    if (!t) return {};
    // Linear easing gives every leg of the shake the same time. It is set on the returned handle,
    // so a later SetEase by the caller replaces it.
    return Make(std::make_unique<ShakeDriver>(t, duration, strength, vibrato, randomness, snapping, fadeOut,
                                              mode),
                t, duration)
        .SetEase(Ease::Linear);
}
Tween DOShakePosition(Transform* t, float duration, float strength, int vibrato, float randomness,
                      bool snapping, bool fadeOut, ShakeRandomness mode) {
    return DOShakePosition(t, duration, Vector3(strength, strength, strength), vibrato, randomness, snapping,
                           fadeOut, mode);
}

// The target does not affect what is written; it ties the tween to an object so that it can be
// found by KillTweensOf.
Tween DOFieldOfView(std::function<float()> getter, std::function<void(float)> setter, float to,
                    float duration, Object* target) {
    return MakeValue<float>(std::move(getter), std::move(setter), to, duration, target);
}

Tween DOFieldOfView(Camera* camera, float to, float duration) {
    if (!camera) return {};
    Ref<Camera> ref(camera);
    return DOFieldOfView(
        [ref] {
            auto* c = ref.get();
            return c ? c->fieldOfView : 0.0f;
        },
        [ref](float v) {
            if (auto* c = ref.get()) c->fieldOfView = v;
        },
        to, duration, camera);
}

Tween DOFillAmount(Image* image, float to, float duration) {
    if (!image) return {};
    Ref<Image> ref(image);
    return MakeValue<float>(
        [ref] {
            auto* i = ref.get();
            return i ? i->fillAmount : 0.0f;
        },
        [ref](float v) {
            // Clamped on writing, so an end value of 1.5 fills the image at two thirds of a linear
            // tween from 0 and then holds it full.
            if (auto* i = ref.get()) i->fillAmount = Mathf::Clamp01(v);
        },
        to, duration, image);
}

Tween DOFade(Graphic* g, float alpha, float duration) {
    if (!g) return {};
    Ref<Graphic> ref(g);
    return MakeValue<float>(
        [ref] {
            auto* gr = ref.get();
            return gr ? gr->color.a : 0.0f;
        },
        [ref](float v) {
            // Writes alpha alone, so colour changes made elsewhere survive. DOColor writes alpha
            // as well, so the two conflict when run together on one graphic.
            if (auto* gr = ref.get()) gr->color.a = v;
        },
        alpha, duration, g);
}

Tween DOColor(Graphic* g, Color to, float duration) {
    if (!g) return {};
    Ref<Graphic> ref(g);
    return MakeValue<Color>(
        [ref] {
            auto* gr = ref.get();
            return gr ? gr->color : Color{};
        },
        [ref](Color c) {
            if (auto* gr = ref.get()) gr->color = c;
        },
        to, duration, g);
}

Tween Tweens::To(std::function<float()> getter, std::function<void(float)> setter, float to, float duration) {
    // No target is attached, so KillTweensOf and IsTweening cannot find this tween until SetTarget
    // names one; the handle and KillAll still reach it.
    return MakeValue<float>(std::move(getter), std::move(setter), to, duration, nullptr);
}
Tween Tweens::To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 to,
                 float duration) {
    return MakeValue<Vector3>(std::move(getter), std::move(setter), to, duration, nullptr);
}
Tween Tweens::To(std::function<Color()> getter, std::function<void(Color)> setter, Color to, float duration) {
    return MakeValue<Color>(std::move(getter), std::move(setter), to, duration, nullptr);
}

// The wait is the tween's duration, not its start delay, so Elapsed and Duration report on the
// wait itself.
Tween Tweens::DelayedCall(float delay, std::function<void()> fn, bool realTime, Object* target) {
    return Make(std::make_unique<NoDriver>(), target, delay)
        .SetEase(Ease::Linear)
        .SetUpdate(realTime)
        .OnComplete(std::move(fn));
}

// ------------------------------------------------------------------ queries and kills

namespace {
// A game object matches tweens on itself and on its components. A component matches just its own:
// asking with a Transform does not find a tween on an Image of the same object.
bool BelongsTo(const Core& c, const Object* target) {
    Object* t = c.target.get();
    if (!t || !target) return false;
    if (t == target) return true;
    auto* go = dynamic_cast<const GameObject*>(target);
    auto* comp = dynamic_cast<const Component*>(t);
    return go && comp && comp->gameObject() == go;
}
}  // namespace

int KillTweensOf(Object* target, bool complete) {
    TweenRunner* runner = TweenRunner::Existing();
    if (!runner || !target) return 0;
    // A copy: completions may start new tweens.
    auto tweens = runner->tweens();
    int n = 0;
    for (auto& c : tweens) {
        // Checked inside the loop, since completing an earlier tween can kill later ones in the
        // copy. Tweens started by those completions are not in the copy, so they survive.
        if (c->killed || !BelongsTo(*c, target)) continue;
        ++n;
        Tween(c).Kill(complete);
    }
    return n;
}

int Tweens::KillAll(bool complete) {
    TweenRunner* runner = TweenRunner::Existing();
    if (!runner) return 0;
    // Copied for the same reason as in KillTweensOf: completions may change the runner's list
    // during the loop.
    auto tweens = runner->tweens();
    int n = 0;
    for (auto& c : tweens) {
        if (c->killed) continue;
        ++n;
        Tween(c).Kill(complete);
    }
    return n;
}

// Paused tweens count too; a null target matches nothing.
bool Tweens::IsTweening(Object* target) {
    TweenRunner* runner = TweenRunner::Existing();
    if (!runner) return false;
    for (auto& c : runner->tweens())
        if (!c->killed && BelongsTo(*c, target)) return true;
    return false;
}

// Leaves out tweens whose target is gone even if they are not yet marked killed, so the result can
// be lower than what KillAll would return.
int Tweens::ActiveCount() {
    TweenRunner* runner = TweenRunner::Existing();
    if (!runner) return 0;
    int n = 0;
    for (auto& c : runner->tweens())
        if (!c->killed && !c->TargetGone()) ++n;
    return n;
}
