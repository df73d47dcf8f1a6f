/*
 * Clears the car camera's target when a collider on the player car's layer enters; without a
 * manager or camera nothing happens.
 */
#include "camera/camReset.h"

#include "camera/CameraMove.h"
#include "core/LayerTable.h"
#include "level/GamePlayManager.h"
#include "platform/GameObject.h"
#include "platform/physics/Collider.h"

void camReset::OnTriggerEnter(Collider& other) {
    if (other.gameObject()->layer != Layers::PlayerCar) return;
    auto* gpm = GamePlayManager::Instance.get();
    if (auto* cam = gpm ? gpm->CarCameraMove.get() : nullptr) cam->target.reset();
}
