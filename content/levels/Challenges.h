#pragma once
// The open world's in-world challenges, read from
// content/layouts/openworld/challenges.json: the hunting ground, the container
// levels and the stunt set pieces, with the autodriver's routes to them.
#include <string>
#include <string_view>
#include <vector>

#include "content/levels/OpenWorldMissions.h"
#include "platform/Math.h"

namespace content {
// A shipping container laid across the deck: its length is the deck's width.
constexpr float kContainerLength = 12.2f;
constexpr float kContainerWidth = 2.44f;
constexpr float kContainerHeight = 2.6f;

struct GroundSpot {
    Vector2 at;
    float yaw = 0;
};

struct ContainerLevelLayout {
    float time = 60;  // the countdown, seconds
    // The deck's middle line, pad to pad: the start pad first (its ramp comes
    // up from behind it), the prize pad last.
    std::vector<Vector2> deck;
    // Segments (deck[i] to deck[i + 1]) that are a gap crossed on a plate.
    std::vector<int> bridges;
    std::vector<Vector2> obstacles;  // barrels on the deck
    DriveRoute route;                // from the first start point up the ramp and over the deck
};

struct StuntRamp {
    Vector2 at;     // the foot, on the ground
    float yaw = 0;  // the way it rises
    float length = 10;
    float rise = 3;
    float width = 8;
    float gap = 0;      // the landing ramp's top this far after the lip, as high as the lip
    float landing = 0;  // the landing ramp, down to the ground over this length
};

struct LoopLayout {
    Vector2 at;  // the bottom, where the car goes in
    float yaw = 0;
    float radius = 8;
    float offset = 5;  // the exit lane's distance to the right of the entry lane
};

struct WallLayout {
    Vector2 at;     // the middle of its foot
    float yaw = 0;  // the way it faces
    float length = 60;
    float height = 12;
};

struct SignLayout {
    Vector2 at;
    std::string text;
};

struct ChallengesLayout {
    std::string file;
    std::vector<GroundSpot> bales;  // the hunting ground's hay bales
    std::vector<ContainerLevelLayout> containers;
    StuntRamp jump;
    GroundSpot launch;    // a zone that flies the car on
    GroundSpot slowdown;  // a zone that brakes it to a stop
    LoopLayout loop;
    WallLayout wall;
    std::vector<GroundSpot> pins;  // a rack of pins each
    std::vector<GroundSpot> balls;
    std::vector<SignLayout> signs;
    DriveRoute jumpRoute, loopRoute;
};

bool ParseChallenges(std::string_view text, const std::string& file, ChallengesLayout& out,
                     std::string& error);
bool LoadChallenges(const std::string& path, ChallengesLayout& out, std::string& error);
std::string ChallengesFile();
}  // namespace content
