#pragma once
// A brick wall that bursts when the player's car enters it with enough momentum.
#include <vector>

#include "platform/Component.h"

class AudioSource;
class Collider;
class GameObject;
class Rigidbody;
class Transform;

class DestroyableWall : public Behaviour {
public:
    // Last measured momentum of the entering car.
    float impactForce = 0;
    Ref<AudioSource> WallBreakAudio;
    // Declared, not used.
    std::vector<Ref<Collider>> colliders;
    // Layer 15 only (the wall's bricks) once the wall breaks.
    int layerMask = 0;
    Ref<Rigidbody> rigid;
    // Pause used by DeactivewallPart, in seconds.
    float TenSec = 10;

    void OnTriggerEnter(Collider& other) override;

    Routine ExploadWall(Ref<Transform> Playercar);
    Routine DelayedExplosion(Ref<Rigidbody> brick);
    Routine DeactivewallPart(Ref<GameObject> wallPart);
};
