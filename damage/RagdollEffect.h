#pragma once
// A figure that walks its path until hit, then goes limp.
#include <vector>

#include "platform/Component.h"

class Animator;
struct AudioClip;
class Collider;
class NavMover;
class Rigidbody;
class SplineMover;

class RagdollEffect : public Behaviour {
public:
    Ref<Animator> animator;
    // Optional package movers.
    Ref<NavMover> navMover;
    Ref<SplineMover> splineMover;
    std::vector<Ref<Rigidbody>> AllRigidbodies;
    // Editor switch: collects the child bodies.
    bool GetRigidbody = false;
    // Not played by this component.
    AudioClip* deathClip = nullptr;
    bool Once = false;

    void Awake() override;
    void OnEnable() override;
    void OnTriggerEnter(Collider& other) override;

    // After 0.2 s both movers start.
    Routine StartMovers();
    // Editor: ticking GetRigidbody collects all child bodies as kinematic.
    void OnValidate();
};
