#pragma once
// What the gameplay and arena scenes share: the managers, the gameplay UI
// with its panels and buttons, the driving and on-foot controls, the cameras
// and the level manager with its parents and per-car lists.
class GameObject;
class LevelManager;
class GamePlayManager;
class UiManager;

namespace content {
struct PlayScene {
    LevelManager* levelManager = nullptr;
    GamePlayManager* gamePlay = nullptr;
    UiManager* ui = nullptr;
    GameObject* carControls = nullptr;
    GameObject* footControls = nullptr;
};
// Builds the shared part; the caller adds the world and then enables the
// level manager (it builds the level when enabled).
PlayScene BuildPlayScene();
}  // namespace content
