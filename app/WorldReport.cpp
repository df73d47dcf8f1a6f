/*
 * Takes a snapshot of the live scene as JSON, reached through the level manager's singleton, and
 * changes nothing in it. Both reports first check the game mode, then give up with a JSON null if
 * the manager or spawner they need is gone. The counts are made afresh on each call by walking the
 * lists and skipping entries whose object no longer exists.
 */
#include "app/WorldReport.h"

#include <nlohmann/json.hpp>

#include "ai/AiCarStats.h"
#include "ai/AiCarsManager.h"
#include "ai/PedestrianSpawner2.h"
#include "ai/TVX_AiCarController.h"
#include "core/PrefsManager.h"
#include "damage/TVX_Damage.h"
#include "level/LevelManager.h"
#include "platform/GameObject.h"
#include "platform/traffic/TrafficSpawner.h"
#include "platform/vehicle/VehicleAIController.h"

using nlohmann::json;

json ArenaReport() {
    if (PrefsManager::GetGameMode() != PrefsManager::ArenaMode) return nullptr;
    auto* lm = LevelManager::instance.get();
    auto* manager = lm ? lm->AiCarManager.get() : nullptr;
    if (!manager) return nullptr;
    int cars = 0, active = 0, chasing = 0, hits = 0, dented = 0, moved = 0, flips = 0;
    double damage = 0;
    for (auto& ref : manager->AiCars) {
        auto* ai = ref.get();
        if (!ai) continue;
        ++cars;
        auto* driver = ai->controller.get();
        if (driver && driver->isActiveAndEnabled()) {
            ++active;
            // Counted only among running drivers, so chasing never exceeds ai_active, which never
            // exceeds ai_cars.
            if (driver->mode == AIMode::ChaseTarget) ++chasing;
        }
        // A car without the damage component, or one marked repaired, is not dented.
        if (auto* dents = ai->GetComponent<TVX_Damage>(); dents && !dents->repaired) ++dented;
        // Totals include cars whose driver is switched off, so hits can be above zero while
        // ai_active is 0.
        if (auto* stats = ai->GetComponent<AiCarStats>()) {
            hits += stats->hits;
            damage += stats->damageToPlayer;
            moved += stats->movedByCode;
            flips += stats->flipRecoveries;
        }
    }
    // A list of pairs that each start with a string becomes a JSON object, not an array.
    return {{"ai_cars", cars},
            {"ai_active", active},
            {"chasing", chasing},
            {"chases", manager->chases},
            {"hits", hits},
            {"damage_from_ai", damage},
            {"ai_dented", dented},
            {"player_cars", manager->playerCars},
            {"ai_moved_by_code", moved},
            {"ai_flip_recoveries", flips}};
}

json OpenWorldReport() {
    if (PrefsManager::GetGameMode() != PrefsManager::OpenWorld) return nullptr;
    auto* lm = LevelManager::instance.get();
    auto* traffic = lm ? lm->TrafficSpawner.get() : nullptr;
    if (!traffic) return nullptr;
    int groups = 0, walking = 0;
    // Without a pedestrian spawner both counts stay 0 and the traffic figures are still reported.
    if (auto* spawner = PedestrianSpawner2::instance.get())
        for (auto& ref : spawner->pedestrains)
            if (auto* group = ref.get()) {
                ++groups;
                if (group->activeInHierarchy()) ++walking;
            }
    return {{"traffic_budget", traffic->amount},
            {"traffic_active", traffic->activeCount()},
            {"traffic_max_active", traffic->maxActive()},
            {"pedestrian_groups", groups},
            {"pedestrians_active", walking}};
}
