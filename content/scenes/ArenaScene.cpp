// The arena scene: the shared play scene and a walled square with ramps and
// spawn points round the middle, and its opponents.
#include <cmath>
#include <string>

#include "content/levels/SetPieces.h"
#include "content/scenes/PlayScene.h"
#include "content/scenes/World.h"
#include "content/scenes/WorldLife.h"
#include "core/LayerTable.h"
#include "level/LevelManager.h"
#include "level/LevelProperties.h"
#include "platform/GameObject.h"
#include "platform/Resources.h"

namespace content {
void BuildArenaScene() {
    BuildScope scope;
    PlayScene s = BuildPlayScene();
    auto* env = GameObject::Create("ArenaEnv");
    auto* props = env->AddComponent<LevelProperties>();
    props->EnableShadows = true;
    Transform* e = env->transform();
    MakeGround("Ground", e, Vector3(0, 0, 0), 2, 2, Layers::Ground);
    // Walls round a 180 m square.
    const Color wall(0.55f, 0.32f, 0.25f);
    MakeBlock("WallN", e, Vector3(0, 2, 90), Vector3(182, 4, 2), wall, Layers::Default)->tag = "Wall";
    MakeBlock("WallS", e, Vector3(0, 2, -90), Vector3(182, 4, 2), wall, Layers::Default)->tag = "Wall";
    MakeBlock("WallE", e, Vector3(90, 2, 0), Vector3(2, 4, 182), wall, Layers::Default)->tag = "Wall";
    MakeBlock("WallW", e, Vector3(-90, 2, 0), Vector3(2, 4, 182), wall, Layers::Default)->tag = "Wall";
    // Four ramps facing the middle.
    for (int i = 0; i < 4; ++i) {
        const float yaw = 90.0f * static_cast<float>(i);
        const Quaternion facing = Quaternion::Euler(0, yaw, 0);
        MakeBlock("Ramp", e, facing * Vector3(0, 0.9f, 45), Vector3(10, 0.6f, 14), Color(0.55f, 0.5f, 0.42f),
                  Layers::Ground, facing * Quaternion::Euler(-12, 0, 0));
    }
    // Crate stacks in the corners: standing still until a car comes within 50 m.
    for (int i = 0; i < 4; ++i) {
        const float yaw = 45.0f + 90.0f * static_cast<float>(i);
        MakeSwitchingProp("CrateStack", e, Quaternion::Euler(0, yaw, 0) * Vector3(0, 0, 110), yaw, 50);
    }
    // Eight spawn points on a circle, each facing the middle.
    for (int i = 0; i < 8; ++i) {
        const float yaw = 45.0f * static_cast<float>(i);
        const Vector3 at = Quaternion::Euler(0, yaw, 0) * Vector3(0, 0, -60);
        props->SpawnPoints.push_back(MakePoint("SpawnPoint" + std::to_string(i), e, at, yaw));
    }
    // The cannon across the middle.
    BuildSetPieceFile("arena", e);
    s.levelManager->ArenaEnv = props;
    BuildArenaLife(s, e);
    env->SetActive(false);
}
}  // namespace content
