#pragma once
// The report's view of the worlds' other road users: the arena's opponents and
// the open world's traffic and pedestrians. Each is null outside its mode.
#include <nlohmann/json_fwd.hpp>

// {ai_cars, ai_active, chasing, chases, hits, damage_from_ai, ai_dented,
//  player_cars, ai_moved_by_code, ai_flip_recoveries}
nlohmann::json ArenaReport();
// {traffic_budget, traffic_active, traffic_max_active, pedestrian_groups, pedestrians_active}
nlohmann::json OpenWorldReport();
