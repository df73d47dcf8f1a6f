#include "damage/DynamicFracture.h"

#include "platform/Log.h"

void DynamicFracture::OnCollisionEnter(Collision& collision) { NOT_BUILT(); }
void DynamicFracture::ApplyImpactForce(Vector3 impactPoint, float force) { NOT_BUILT(); }
