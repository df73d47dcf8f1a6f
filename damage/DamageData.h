#pragma once
// Undamaged and target vertex sets of a deformable car or prop, and the
// snapshot record that would store them.
#include <vector>

#include "platform/Math.h"

class Damage;
class TVX_Damage;

// The vertices of one mesh, in that mesh's local space.
struct OriginalMeshVerts {
    std::vector<Vector3> meshVerts;
};

// A wheel's local pose (the rotation is recorded, never applied).
struct OriginalWheelPos {
    Vector3 wheelPosition;
    Quaternion wheelRotation;
};

class DamageData {
public:
    std::vector<OriginalMeshVerts> originalMeshData;
    std::vector<OriginalMeshVerts> damagedMeshData;
    std::vector<OriginalWheelPos> originalWheelData;
    std::vector<OriginalWheelPos> damagedWheelData;
    // One entry per light of the component, true where that light exists.
    std::vector<bool> lightData;

    // Copies the four vertex and wheel sets and counts the lights.
    void Initialize(const TVX_Damage& damageComponent);
    void Initialize(const Damage& damageComponent);
};
