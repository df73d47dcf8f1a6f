/*
 * Slows time to 0.6 and changes the demolition camera's offset when a collider on the player car's
 * layer enters. The slow motion starts even when there is no manager or camera.
 */
#include "camera/SecondCamCheck.h"

#include "camera/CameraDemolishSC.h"
#include "core/LayerTable.h"
#include "level/GamePlayManager.h"
#include "platform/GameObject.h"
#include "platform/Time.h"
#include "platform/physics/Collider.h"

void SecondCamCheck::OnTriggerEnter(Collider& other) {
    if (other.gameObject()->layer != Layers::PlayerCar) return;
    Time::timeScale = 0.6f;
    auto* gpm = GamePlayManager::Instance.get();
    if (auto* cam = gpm ? gpm->DemolishLevelCamera.get() : nullptr) {
        cam->cameraOffset.y = 8.5f;
        cam->cameraOffset.z = 0;
    }
}
