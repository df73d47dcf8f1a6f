/*
 * Does all its work at once through the shared level, UI and car lookups, skipping whichever is
 * missing. It does not open the fail screen; FallCollisionFail does that later, after its camera
 * move.
 */
#include "level/FailureStop.h"

#include "driving/TVX_CarController.h"
#include "level/ActiveCar.h"
#include "level/LevelManager.h"
#include "level/UiManager.h"
#include "platform/GameObject.h"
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
