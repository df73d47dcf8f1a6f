#pragma once
// A prop that, hit hard enough by the player's car, is replaced by a fragment
// made of its triangles around the impact.
#include "platform/Component.h"
#include "platform/Math.h"

struct Collision;

class DynamicFracture : public Behaviour {
public:
    // Minimum relative speed that breaks the prop.
    float impactForceThreshold = 10;
    // In the prop's local units.
    float impactRadius = 1;

    void OnCollisionEnter(Collision& collision) override;

    void ApplyImpactForce(Vector3 impactPoint, float force);
};
