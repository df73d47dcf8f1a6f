#pragma once
// The game's physics layers and tags, and which layers collide.
namespace Layers {
constexpr int Default = 0;
constexpr int UI = 5;
constexpr int Ground = 6;
constexpr int PlayerCar = 8;        // every player test uses it
constexpr int PlayerCharacter = 9;  // the player on foot
constexpr int PlayerDummy = 10;     // parked look-alikes of the player's cars
constexpr int LooseProps = 11;
constexpr int Road = 12;              // the ground that trail particles need
constexpr int WallBricksBroken = 13;  // bricks already blown off a wall
constexpr int KeptStraight = 14;
constexpr int WallBricks = 15;
constexpr int StuntWall = 16;  // walls a car climbs; nothing else is on it
constexpr int Debris = 17;     // loose end-obstacle pieces and debris
constexpr int AiCar = 18;      // the arena's opponents: cars, but never the player's
constexpr int Traffic = 19;    // the open world's traffic cars
constexpr int EndPropPieces = 26;
constexpr int EndProp = 27;
}  // namespace Layers

namespace Tags {
constexpr const char* Player = "Player";
constexpr const char* Enemy = "Enemy";
constexpr const char* EndingHurdle = "EndingHurdle";
constexpr const char* Glass = "glass";
constexpr const char* Wall = "Wall";
constexpr const char* Untagged = "Untagged";
constexpr const char* MainCamera = "MainCamera";
}  // namespace Tags

// Names the layers ("Road", "Ground", ...) and sets the collision matrix:
// every layer collides with every other, except that UI collides with nothing.
void ApplyLayerTable();
