/*
 * Lowers the texture offset each frame by speed times the frame time.
 */
#include "effects/RoadSideArrows.h"

#include "platform/Material.h"
#include "platform/Time.h"

void RoadSideArrows::Update() {
    offsetX -= speed * Time::deltaTime;
    if (Mat) Mat->SetTextureOffset("_MainTex", {offsetX, 0});
}
