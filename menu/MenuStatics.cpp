/*
 * Drops the menu controllers' static instance references and rewinds the static pop-up counters,
 * since statics outlive the scene objects that set them.
 */
#include "menu/MenuStatics.h"

#include "menu/CarSelectionManager.h"
#include "menu/GarageManager.h"
#include "menu/LevelSelectionManager.h"
#include "menu/MainMenuManager.h"
#include "menu/RemoveAllAdsController.h"
#include "menu/ShopManager.h"
#include "menu/StoreScipt.h"
#include "menu/UnlockAllCarsController.h"
#include "menu/UnlockAllLevelsController.h"
#include "menu/garageOrbit.h"

void ResetMenuStatics() {
    MainMenuManager::instance.reset();
    LevelSelectionManager::instance.reset();
    CarSelectionManager::instance.reset();
    GarageManager::instance.reset();
    garageOrbit::Instance.reset();
    UnlockAllCarsController::instance.reset();
    // One keeps the first enabling quiet and lets the second open the pop-up; zero, used for the
    // levels below, opens it on the first.
    UnlockAllCarsController::iapPanelCountCars = 1;
    UnlockAllLevelsController::instance.reset();
    UnlockAllLevelsController::iapPanelCountLevels = 0;
    RemoveAllAdsController::instance.reset();
    RemoveAllAdsController::FirstTime = false;
    StoreScipt::instance.reset();
    ShopManager::Instance.reset();
}
