#include "missions/WarningSign.h"

#include "core/LayerTable.h"
#include "driving/TVX_CarController.h"
#include "level/GamePlayManager.h"
#include "platform/GameObject.h"

void WarningSign::Awake() {
    instance = this;
    if (auto* go = GameObject::FindWithTag(Tags::Player)) player = go->transform();
}

void WarningSign::Update() {
    Transform* target = player.get();
    // The walker gives up the tag in a car: the sign then faces the car.
    if (target && target->gameObject()->tag != Tags::Player) {
        auto* gpm = GamePlayManager::Instance.get();
        if (auto* car = gpm ? gpm->activePlayerVehicle.get() : nullptr) target = car->transform();
    }
    if (target) transform()->LookAt(*target);
}
