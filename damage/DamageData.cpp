/*
 * Copies a car's or prop's vertex and wheel sets by value through one template that needs equal
 * field names in both.
 */
#include "damage/DamageData.h"

#include "damage/Damage.h"
#include "damage/TVX_Damage.h"
#include "platform/Light.h"

namespace {
template <class C>
void Fill(DamageData& d, const C& c) {
    d.originalMeshData = c.originalMeshData;
    d.damagedMeshData = c.damagedMeshData;
    d.originalWheelData = c.originalWheelData;
    d.damagedWheelData = c.damagedWheelData;
    // Emptied first, so a repeated Initialize does not append to the old entries.
    d.lightData.clear();
    for (const auto& light : c.lights) d.lightData.push_back(light.get() != nullptr);
}
}  // namespace

void DamageData::Initialize(const TVX_Damage& damageComponent) { Fill(*this, damageComponent); }
void DamageData::Initialize(const Damage& damageComponent) { Fill(*this, damageComponent); }
