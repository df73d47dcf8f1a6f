#pragma once
// The worlds' other road users and moving scenery: the arena's opponents and
// spinning fans; the open world's traffic lanes, pedestrians, roadside bay,
// grazing animals, helicopter, guide line and parked car. The setting
// "world.populated" (true by default) false builds both worlds without them.
class Transform;

namespace content {
struct PlayScene;

bool WorldPopulated();
// Eight opponents on a loop round the ramps, clear of the spawn points, handed
// to the level manager as its AI car manager.
void BuildArenaLife(PlayScene& s, Transform* arena);
// Lanes and cars for the level manager's traffic spawner, pedestrian groups
// switched by the player's distance, and the movers.
void BuildOpenWorldLife(PlayScene& s, Transform* world);
// The police car and the speed camera by the first start point, with their HUD icons.
void BuildRoadside(PlayScene& s, Transform* world);
}  // namespace content
