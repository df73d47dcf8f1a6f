/*
 * Faces the player's current position; without a player the rotation stays.
 */
#include "camera/LookatCam.h"

#include "platform/GameObject.h"

void LookatCam::Update() {
    if (auto* p = player.get()) transform()->LookAt(p->transform()->position());
}
