/*
 * Adds matOffset times the frame time to a running offset and writes it to the texture named by
 * texturename; without a material the offset stands still.
 */
#include "effects/funnel.h"

#include "platform/Material.h"
#include "platform/Time.h"

void funnel::Update() {
    if (!coneMaterial) return;
    offsetX += matOffset.x * Time::deltaTime;
    offsetY += matOffset.y * Time::deltaTime;
    coneMaterial->SetTextureOffset(texturename, {offsetX, offsetY});
}
