// Construction defaults of the menu screens' components and records, the reset
// of their statics, and what an operation still waiting to be built does.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

#include "menu/Achivements.h"
#include "menu/CarInfo.h"
#include "menu/CarSelectionManager.h"
#include "menu/ChangeColor.h"
#include "menu/GarageManager.h"
#include "menu/LevelLockingCheck.h"
#include "menu/LevelSelectionManager.h"
#include "menu/MainMenuManager.h"
#include "menu/MobileReward.h"
#include "menu/RateUsCaller.h"
#include "menu/RemoveAllAdsController.h"
#include "menu/ShopManager.h"
#include "menu/Specification.h"
#include "menu/StoreScipt.h"
#include "menu/UnlockAllCarsController.h"
#include "menu/UnlockAllLevelsController.h"
#include "menu/VehicleData.h"
#include "menu/WatchVideoToUnlockCar.h"
#include "menu/filled.h"
#include "menu/garageOrbit.h"
#include "tests/support/FieldTable.h"
#include "tests/support/TestContext.h"

namespace {

using namespace fields;

// Each object is a plain local, read as soon as it is built: no engine creates it, no frame runs
// and nothing assigns to it, so the values can come only from the class's own construction. A
// default changed in a header has to be changed here too, while a value that a component takes on
// once the menu runs does not belong in the table.
TEST(MenuDeclarations, FieldsStartAtTheirConstructionValues) {
    // The objects are const, and C++ accepts a const object without an initialiser only if its
    // class has a default constructor of its own or its members all bring a starting value. A
    // plain number added without one can therefore stop this test from compiling instead of being
    // read undefined.
    const MainMenuManager menu;
    const ModeCard card;
    const LevelSelectionManager levels;
    const LevelLockingCheck levelButton;
    const CarInfo info;
    const WatchVideoToUnlockCar videoCar;
    const filled bar;
    const CarSelectionManager carSelection;
    const GarageManager garage;
    // The pitch range of -20 to 80 and the distance range of 0.5 to 15 come with the class, but
    // distance and speed start at 0. Code that builds an orbit camera has to supply those two
    // itself, as the garage tests do with 8 and 5.
    const garageOrbit orbit;
    const Specification carStats;
    // An enum is compared by its number. A new VehicleData holds type 0, and two more rows fix
    // Bike at 1 and QuadBike at 2, so renumbering them shows up here.
    const VehicleData vehicle;
    const ChangeColor paint;
    const UnlockAllCarsController carsPromo;
    const UnlockAllLevelsController levelsPromo;
    const RemoveAllAdsController adsPromo;
    const Achivements achievements;
    const MobileReward mobileReward;
    const StoreScipt store;
    const ShopManager shop;
    const RateUsCaller rateUs;
    // Turning the values into text lets one table hold flags, numbers, strings, lists, references
    // and a vector side by side: an empty list reads "size 0", an unset reference "empty", an
    // empty string a pair of quotes. The paint material is passed as a raw pointer through get(),
    // and its row says "null" instead of "empty".
    const std::vector<DefaultRow> rows = {
        {"MainMenuManager.isStart", Show(menu.isStart), "false"},
        {"MainMenuManager.ModeCards", Show(menu.ModeCards), "size 0"},
        {"MainMenuManager.cars", Show(menu.cars), "size 0"},
        {"MainMenuManager.mainMenuBg", Show(menu.mainMenuBg), "empty"},
        {"MainMenuManager.OpenWorldModeCard.CardButton", Show(menu.OpenWorldModeCard.CardButton), "empty"},
        {"ModeCard.LockedImage", Show(card.LockedImage), "empty"},
        {"LevelSelectionManager.tempLevelNo", Show(levels.tempLevelNo), "0"},
        {"LevelSelectionManager.scrollView", Show(levels.scrollView), "empty"},
        {"LevelLockingCheck.ID", Show(levelButton.ID), "0"},
        {"CarInfo.name", Show(info.name), "\"\""},
        {"CarInfo.price", Show(info.price), "0"},
        {"CarInfo.specs", Show(info.specs), "size 0"},
        {"CarInfo.gold", Show(info.gold), "false"},
        {"CarInfo.gems", Show(info.gems), "false"},
        {"CarInfo.video", Show(info.video), "false"},
        {"WatchVideoToUnlockCar.countToUnlock", Show(videoCar.countToUnlock), "0"},
        {"filled.endpoint", Show(bar.endpoint), "50"},
        {"filled.image", Show(bar.image), "empty"},
        {"CarSelectionManager.selectedCarIndex", Show(carSelection.selectedCarIndex), "0"},
        {"CarSelectionManager.sp_text", Show(carSelection.sp_text), "size 0"},
        {"GarageManager.CurrentPrice", Show(garage.CurrentPrice), "0"},
        {"GarageManager.index", Show(garage.index), "0"},
        {"GarageManager.addCounts", Show(garage.addCounts), "0"},
        {"GarageManager.startCount", Show(garage.startCount), "0"},
        {"garageOrbit.distance", Show(orbit.distance), "0"},
        {"garageOrbit.xSpeed", Show(orbit.xSpeed), "120"},
        {"garageOrbit.ySpeed", Show(orbit.ySpeed), "120"},
        {"garageOrbit.yMinLimit", Show(orbit.yMinLimit), "-20"},
        {"garageOrbit.yMaxLimit", Show(orbit.yMaxLimit), "80"},
        {"garageOrbit.distanceMin", Show(orbit.distanceMin), "0.5"},
        {"garageOrbit.distanceMax", Show(orbit.distanceMax), "15"},
        {"garageOrbit.smoothTime", Show(orbit.smoothTime), "2"},
        {"garageOrbit.speed", Show(orbit.speed), "0"},
        {"garageOrbit.saveEn", Show(orbit.saveEn), "true"},
        {"garageOrbit.defaultAngle", Show(orbit.defaultAngle), "(0, 0, 0)"},
        {"garageOrbit.target", Show(orbit.target), "empty"},
        {"Specification.values", Show(carStats.values), "size 0"},
        {"VehicleData.VehicleIndex", Show(vehicle.VehicleIndex), "0"},
        {"VehicleData.VehicleType", Show(vehicle.VehicleType), "0"},
        {"VehicleType::Bike", Show(VehicleType::Bike), "1"},
        {"VehicleType::QuadBike", Show(VehicleType::QuadBike), "2"},
        {"ChangeColor.isDragging", Show(paint.isDragging), "false"},
        {"ChangeColor.isDecal", Show(paint.isDecal), "false"},
        {"ChangeColor.isPearl", Show(paint.isPearl), "false"},
        {"ChangeColor.isFlakes", Show(paint.isFlakes), "false"},
        {"ChangeColor.material", Show(paint.material.get()), "null"},
        {"ChangeColor.decalTextures", Show(paint.decalTextures), "size 0"},
        {"ChangeColor.bodyMaterials", Show(paint.bodyMaterials), "size 0"},
        {"UnlockAllCarsController.totalVidsToWatch", Show(carsPromo.totalVidsToWatch), "0"},
        {"UnlockAllCarsController.currentVidsWatched", Show(carsPromo.currentVidsWatched), "0"},
        {"UnlockAllLevelsController.UnlockAllLevelsPromoCanvas", Show(levelsPromo.UnlockAllLevelsPromoCanvas),
         "empty"},
        {"RemoveAllAdsController.AllUnlockedInst", Show(adsPromo.AllUnlockedInst), "empty"},
        {"Achivements.claimno", Show(achievements.claimno), "0"},
        {"Achivements.Amounts", Show(achievements.Amounts), "0"},
        {"Achivements.Claim", Show(achievements.Claim), "size 0"},
        {"MobileReward.VehiclePanels", Show(mobileReward.VehiclePanels), "size 0"},
        {"StoreScipt.goldCongrats", Show(store.goldCongrats), "empty"},
        {"ShopManager.CaseX", Show(shop.CaseX), "0"},
        {"ShopManager.startCount", Show(shop.startCount), "0"},
        {"ShopManager.addCounts", Show(shop.addCounts), "0"},
        {"RateUsCaller.RateUsPanel", Show(rateUs.RateUsPanel), "empty"},
    };
    ExpectDefaults(rows);
}

TEST(MenuDeclarations, ResetPutsEveryStaticBack) {
    // The objects are declared before the table, so they outlive it and are still alive when the
    // check runs. Each instance static is paired with an object of its own class.
    MainMenuManager menu;
    LevelSelectionManager levels;
    CarSelectionManager carSelection;
    GarageManager garage;
    garageOrbit orbit;
    UnlockAllCarsController carsPromo;
    UnlockAllLevelsController levelsPromo;
    RemoveAllAdsController adsPromo;
    StoreScipt store;
    ShopManager shop;
    // A reset proves something only for a static that was first moved off its starting value. The
    // rows written out in full therefore have one lambda that changes the static and one that
    // tells whether the starting value is back. iapPanelCountCars starts at 1, so it is set to 0,
    // while iapPanelCountLevels starts at 0 and is set to 1. With the starting value in the first
    // lambda, the row could pass even if the reset forgot the static.
    const std::vector<StaticRow> rows = {
        InstanceRow("MainMenuManager::instance", MainMenuManager::instance, menu),
        InstanceRow("LevelSelectionManager::instance", LevelSelectionManager::instance, levels),
        InstanceRow("CarSelectionManager::instance", CarSelectionManager::instance, carSelection),
        InstanceRow("GarageManager::instance", GarageManager::instance, garage),
        InstanceRow("garageOrbit::Instance", garageOrbit::Instance, orbit),
        InstanceRow("UnlockAllCarsController::instance", UnlockAllCarsController::instance, carsPromo),
        InstanceRow("UnlockAllLevelsController::instance", UnlockAllLevelsController::instance, levelsPromo),
        InstanceRow("RemoveAllAdsController::instance", RemoveAllAdsController::instance, adsPromo),
        InstanceRow("StoreScipt::instance", StoreScipt::instance, store),
        InstanceRow("ShopManager::Instance", ShopManager::Instance, shop),
        {"UnlockAllCarsController::iapPanelCountCars", [] { UnlockAllCarsController::iapPanelCountCars = 0; },
         [] { return UnlockAllCarsController::iapPanelCountCars == 1; }},
        {"UnlockAllLevelsController::iapPanelCountLevels",
         [] { UnlockAllLevelsController::iapPanelCountLevels = 1; },
         [] { return UnlockAllLevelsController::iapPanelCountLevels == 0; }},
        {"RemoveAllAdsController::FirstTime", [] { RemoveAllAdsController::FirstTime = true; },
         [] { return !RemoveAllAdsController::FirstTime; }},
    };
    // Engine::Reset is handed over as a function and not called here, since the statics have to be
    // changed first.
    CheckReset(rows, Engine::Reset);
}
}  // namespace
