/*
 * Computes the offset from the total time instead of adding it up, so changing carSpeed makes the
 * texture jump.
 */
#include "effects/SideScroller.h"

#include "platform/Material.h"
#include "platform/Time.h"

void SideScroller::Update() {
    if (reflectiveMaterials) reflectiveMaterials->SetTextureOffset("_MainTex", {Time::time * carSpeed, 0});
}
