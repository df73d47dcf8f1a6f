#include "level/FailureStop.h"

#include "driving/TVX_CarController.h"
#include "driving/TVX_ChaseCamera.h"
#include "level/ActiveCar.h"
#include "level/GamePlayManager.h"
#include "level/LevelManager.h"
#include "level/UiManager.h"
#include "platform/GameObject.h"
#include "platform/vehicle/VehicleCamera.h"
#include "platform/vehicle/VehicleController.h"

void StopPlayerForFailure() {
    if (auto* lm = LevelManager::instance.get()) lm->levelfail = true;
    auto* ui = UiManager::instance.get();
    if (ui) {
        if (auto* w = ui->warning.get()) w->SetActive(false);
        if (auto* w = ui->missWheel.get()) w->SetActive(false);
    }
    if (auto* car = ActivePlayerCar())
        if (auto* vc = car->controller.get()) {
            vc->enabled = false;
            vc->SetSpeed(0);
        }
    if (ui)
        for (auto& b : ui->uiButtons)
            if (auto* button = b.get()) button->SetActive(false);
}

ChaseCameraPullBack ChaseCameraPullBack::Begin() {
    ChaseCameraPullBack p;
    auto* gpm = GamePlayManager::Instance.get();
    auto* chase = gpm ? gpm->TVX_Camera_.get() : nullptr;
    if (auto* cam = chase ? chase->camera.get() : nullptr) {
        p.camera = cam;
        p.distance = cam->distance;
        p.height = cam->height;
    }
    return p;
}

void ChaseCameraPullBack::Apply(float t) const {
    if (auto* cam = camera.get()) {
        cam->distance = distance + 30 * t;
        cam->height = height + 15 * t;
    }
}
