#include "menu/GarageManager.h"

#include "platform/Engine.h"
#include "platform/Log.h"

namespace {
const StaticReset kStatics([] { GarageManager::instance.reset(); });
}  // namespace

void GarageManager::Awake() { NOT_BUILT(); }

void GarageManager::Start() { NOT_BUILT(); }

void GarageManager::onGerageEnable() { NOT_BUILT(); }

void GarageManager::onGerageDisable() { NOT_BUILT(); }

void GarageManager::nextCar() { NOT_BUILT(); }

void GarageManager::prevCar() { NOT_BUILT(); }

void GarageManager::startgame() { NOT_BUILT(); }

void GarageManager::checkPurchasing(int No) { NOT_BUILT(); }

void GarageManager::checkPrice(int carNo) { NOT_BUILT(); }

void GarageManager::checkSpecs(int carNo) { NOT_BUILT(); }

void GarageManager::unlock() { NOT_BUILT(); }

void GarageManager::UnlockCarByAd() { NOT_BUILT(); }
