#pragma once
// Registers every scene and template of the game with the engine, as a build
// of the game's content would. Safe to call more than once.
void RegisterContent();

// Build indices of the scenes.
constexpr int kSplashSceneIndex = 0;
constexpr int kMenuSceneIndex = 1;
constexpr int kGameplaySceneIndex = 2;
constexpr int kArenaSceneIndex = 3;

// Start points of the open world (the open-world mode's level indices).
constexpr int kOpenWorldStartPoints = 3;
