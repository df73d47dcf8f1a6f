#include "missions/WarningSign.h"

#include "core/LayerTable.h"
#include "driving/TVX_CarController.h"
#include "level/ActiveCar.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"

namespace {
const StaticReset kStatics([] { WarningSign::instance.reset(); });
}  // namespace

void WarningSign::Awake() {
    instance = this;
    if (auto* go = GameObject::FindWithTag(Tags::Player)) player = go->transform();
}

void WarningSign::Update() {
    Transform* target = player.get();
    // The walker gives up the tag in a car: the sign then faces the car.
    if (target && target->gameObject()->tag != Tags::Player) {
        if (auto* car = ActivePlayerCar()) target = car->transform();
    }
    if (target) transform()->LookAt(*target);
}
