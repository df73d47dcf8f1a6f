#pragma once
// Easing curves for tweens: each maps 0..1 to 0..1 with f(0) = 0 and f(1) = 1.
enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InBounce,
    OutBounce,
    InOutBounce,
};

// The eased value of t (t is clamped to 0..1).
float EaseValue(Ease ease, float t);
