/*
 * Finds a car's controller, body, damage and shadow for the LevelManager sources. The body, damage
 * and shadow lookups accept a null car, prefer the reference already kept and search the
 * components only when it is empty. Callers can therefore chain them without checks of their own,
 * but must test the result.
 */
#pragma once
// Inside LevelManager's sources only (LevelManager.cpp and the mode files
// beside it): small lookups on the cars and modes they share.
#include <string>

#include "core/PrefsManager.h"
#include "damage/TVX_Damage.h"
#include "driving/CarShadow.h"
#include "driving/TVX_CarController.h"
#include "platform/GameObject.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/VehicleController.h"

namespace level_manager {
// Counted from 0 like the selected player, so this car's shadow would carry carindex 9.
inline constexpr int kMonsterTruck = 8;
inline constexpr int kTank = 19;

inline bool IsMode(const std::string& mode) { return PrefsManager::GetGameMode() == mode; }

inline TVX_CarController* TvxOf(GameObject* go) {
    return go ? go->GetComponent<TVX_CarController>() : nullptr;
}

inline Rigidbody* RigidOf(TVX_CarController* car) {
    if (!car) return nullptr;
    if (auto* vc = car->controller.get())
        if (auto* rb = vc->rigid.get()) return rb;
    return car->GetComponent<Rigidbody>();
}
inline TVX_Damage* DamageOf(TVX_CarController* car) {
    if (!car) return nullptr;
    if (auto* d = car->thisCarDamage.get()) return d;
    return car->GetComponent<TVX_Damage>();
}
inline CarShadow* ShadowOf(TVX_CarController* car) {
    if (!car) return nullptr;
    if (auto* s = car->ThisCarShaddow.get()) return s;
    return car->GetComponent<CarShadow>();
}
// 0-based car number of a car, -1 when it carries no shadow.
inline int CarIndexOf(TVX_CarController* car) {
    // A carindex of 1 is car 0, which keeps -1 free to mean no number.
    auto* s = ShadowOf(car);
    return s ? s->carindex - 1 : -1;
}
inline void SetKinematic(GameObject* go, bool kinematic) {
    if (!go) return;
    if (auto* rb = go->GetComponent<Rigidbody>()) rb->isKinematic = kinematic;
}
inline void SetKinematic(TVX_CarController* car, bool kinematic) {
    if (auto* rb = RigidOf(car)) rb->isKinematic = kinematic;
}
// Car 0 counts as owned whatever its saved state says; the others need a state of 1.
inline bool Owned(int car) { return car == 0 || PrefsManager::GetPlayerState(car) == 1; }
}  // namespace level_manager
