#pragma once
// The open world's mission points and checkpoint races, read from
// content/layouts/openworld/missions.json.
#include <string>
#include <string_view>
#include <vector>

#include "missions/MissionType.h"
#include "platform/Math.h"

namespace content {
// A route for the autodriver: checkpoints (x, 0, z) and the speed (km/h) at each.
struct DriveRoute {
    std::vector<Vector3> checkpoints;
    std::vector<float> speeds;
};

struct MissionPointLayout {
    MissionType mission = MissionType::Non;
    Vector2 at;               // (x, z) on open ground by a road
    float range = 60;         // the banner and guide line show within this distance
    float markerRange = 400;  // the map marker shows within this distance
    DriveRoute route;         // from the first start point to the point, along the roads
};

struct GateLayout {
    Vector2 at;     // the middle of the road
    float yaw = 0;  // the way the race drives through
    float width = 16;
};

struct RaceLayout {
    std::string name;
    Vector2 spawn;
    float spawnYaw = 0;
    int coins = 0;
    int gems = 0;
    std::vector<GateLayout> gates;
    DriveRoute route;  // from the start through every gate, along the roads
};

struct OpenWorldMissionsLayout {
    std::string file;
    std::vector<MissionPointLayout> points;
    std::vector<RaceLayout> races;
};

// The name a layout gives a mission (its MissionType name), or empty.
std::string MissionName(MissionType m);
// Reads the layout; on failure names the file and the field in `error`.
bool ParseOpenWorldMissions(std::string_view text, const std::string& file, OpenWorldMissionsLayout& out,
                            std::string& error);
bool LoadOpenWorldMissions(const std::string& path, OpenWorldMissionsLayout& out, std::string& error);
std::string OpenWorldMissionsFile();
}  // namespace content
