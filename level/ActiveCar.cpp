/*
 * Looks from manager to car to damage controller afresh on each call; nothing is cached, so a
 * change of car shows at once.
 */
#include "level/ActiveCar.h"

#include "damage/CarDamageController.h"
#include "driving/TVX_CarController.h"
#include "level/GamePlayManager.h"

TVX_CarController* ActivePlayerCar() {
    auto* gpm = GamePlayManager::Instance.get();
    return gpm ? gpm->activePlayerVehicle.get() : nullptr;
}

CarDamageController* ActivePlayerCarHealth() {
    auto* car = ActivePlayerCar();
    return car ? car->CarDamageControllerSC.get() : nullptr;
}
