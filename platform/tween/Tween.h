#pragma once
// Tweening: values animated over time with an easing curve, ticked by a hidden
// persistent runner object in scaled game time (frozen at time scale 0) unless
// SetUpdate(true) asks for real time.
//
//   DOMove(car->transform(), zone, 0.5f).SetEase(Ease::InOutSine).OnComplete([=] { Hide(); });
//
// A tween captures its start value on its first tick after any delay, and
// applies its first value in the frame after the one that created it. At its
// end time it applies the end value, runs OnUpdate, then OnComplete, once.
// A tween whose target is destroyed ends silently. The default ease is OutQuad.
#include <functional>
#include <memory>
#include <vector>

#include "platform/Math.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Path.h"

class Camera;
class Object;
class Transform;
class Graphic;
class Image;

namespace dw::tween {
struct Core;
}

enum class LoopType { Restart, Yoyo };
// Full: every shake direction may turn up to `randomness` degrees from the
// reverse of the previous one; Harmonic: half that, for a steadier wobble.
enum class ShakeRandomness { Full, Harmonic };

// A handle to a running tween: cheap to copy and safe to hold after the tween
// has ended or its target is gone (every call is then a no-op).
class Tween {
public:
    Tween() = default;

    Tween& OnComplete(std::function<void()> fn);
    Tween& OnUpdate(std::function<void()> fn);
    // When the delay is over and the start value is taken.
    Tween& OnStart(std::function<void()> fn);
    Tween& SetEase(Ease ease);
    Tween& SetDelay(float seconds);
    // `loops` -1 repeats until killed.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    // true: real time, running while the game is paused.
    Tween& SetUpdate(bool realTime);
    // The end value is an offset from the start value.
    Tween& SetRelative(bool relative = true);
    // Ties the tween's life to an object (value tweens have none by default).
    Tween& SetTarget(Object* target);
    // Path tweens: face a point this fraction of the path ahead.
    Tween& SetLookAt(float lookAhead = 0.01f);

    // Stops where it is; with `complete`, jumps to the end and completes first.
    void Kill(bool complete = false);
    void Complete() { Kill(true); }
    void Pause();
    void Play();

    bool IsActive() const;
    bool IsPlaying() const;
    // Seconds played, delay not included.
    float Elapsed() const;
    float Duration() const;

    explicit Tween(std::shared_ptr<dw::tween::Core> core) : core_(core) {}

private:
    std::weak_ptr<dw::tween::Core> core_;
};

// Transforms.
Tween DOMove(Transform* target, Vector3 to, float duration);
Tween DOLocalMove(Transform* target, Vector3 to, float duration);
Tween DOScale(Transform* target, Vector3 to, float duration);  // local scale
Tween DOScale(Transform* target, float to, float duration);
Tween DORotate(Transform* target, Vector3 euler, float duration);  // shortest way round
Tween DOLocalRotate(Transform* target, Vector3 euler, float duration);
// Moves through `waypoints` starting from the target's current position;
// `resolution` is the number of samples per segment for measuring the path.
Tween DOPath(Transform* target, std::vector<Vector3> waypoints, float duration,
             PathType type = PathType::CatmullRom, PathMode mode = PathMode::Full3D, int resolution = 10,
             bool closed = false);
// Shakes the local position round where it starts and ends there.
// `randomness` in degrees (0..180); `vibrato` shakes per second.
Tween DOShakePosition(Transform* target, float duration, Vector3 strength, int vibrato = 10,
                      float randomness = 90, bool snapping = false, bool fadeOut = true,
                      ShakeRandomness mode = ShakeRandomness::Full);
Tween DOShakePosition(Transform* target, float duration, float strength = 1, int vibrato = 10,
                      float randomness = 90, bool snapping = false, bool fadeOut = true,
                      ShakeRandomness mode = ShakeRandomness::Full);

Tween DOFieldOfView(Camera* camera, float to, float duration);
// Any field of view, through its getter and setter; `target` (if any)
// is the object whose destruction ends the tween.
Tween DOFieldOfView(std::function<float()> getter, std::function<void(float)> setter, float to,
                    float duration, Object* target = nullptr);

// UI.
Tween DOFillAmount(Image* target, float to, float duration);
Tween DOFade(Graphic* target, float alpha, float duration);  // Image or Text
Tween DOColor(Graphic* target, Color to, float duration);

// Kills every tween of `target` (a GameObject also covers its components'
// tweens). Returns how many.
int KillTweensOf(Object* target, bool complete = false);

class Tweens {
public:
    // Value tweens through a getter and a setter.
    static Tween To(std::function<float()> getter, std::function<void(float)> setter, float to,
                    float duration);
    static Tween To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 to,
                    float duration);
    static Tween To(std::function<Color()> getter, std::function<void(Color)> setter, Color to,
                    float duration);

    // Calls `fn` once, `delay` seconds from now (real seconds with `realTime`,
    // running while the game is paused). With a target it belongs to that
    // object: once the object is destroyed nothing is called.
    static Tween DelayedCall(float delay, std::function<void()> fn, bool realTime = false,
                             Object* target = nullptr);

    static int Kill(Object* target, bool complete = false) { return KillTweensOf(target, complete); }
    static int KillAll(bool complete = false);
    static bool IsTweening(Object* target);
    // Tweens not yet ended (playing, paused or waiting out a delay).
    static int ActiveCount();
};
using DOTween = Tweens;
