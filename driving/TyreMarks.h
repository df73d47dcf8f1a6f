#pragma once
// Tyre marks and smoke only where the tyres meet the ground: each rear
// wheel's streak draws while that wheel slides on the ground, and the trail's
// smoke holds off while the whole car is in the air.
#include <vector>

#include "platform/Component.h"

class ParticleSystem;
class TrailRenderer;
class VehicleController;
class WheelCollider;

class TyreMarks : public Behaviour {
public:
    // Sliding: a sideways slip angle past this (radians), or a forward slip
    // ratio past `forwardSlip` (wheelspin or a locked wheel).
    float sidewaysSlip = 0.12f;
    float forwardSlip = 0.35f;

    struct Mark {
        Ref<TrailRenderer> streak;
        Ref<WheelCollider> wheel;  // the rear wheel on the streak's side
    };
    std::vector<Mark> marks;
    // The trail's smoke, its pool included (found once it exists).
    std::vector<Ref<ParticleSystem>> smokes;
    Ref<VehicleController> car;
    bool airborne = false;

    void Start() override;
    void Update() override;

    bool Sliding(const WheelCollider& wheel) const;
};
