// Placeholder career and demolition layouts: a flat road with the level's
// properties and a spawn point, enough to build and drive every level index.
// The real courses (ramps, props, finish and failure triggers) replace these.
#include "content/levels/TestLayouts.h"

#include <string>

#include "content/scenes/World.h"
#include "core/LayerTable.h"
#include "level/LevelProperties.h"
#include "platform/GameObject.h"
#include "platform/Resources.h"

namespace content {
namespace {
GameObject* BuildTestLayout(const std::string& path, bool demolition) {
    BuildScope scope;
    auto* root = GameObject::Create(path);
    auto* props = root->AddComponent<LevelProperties>();
    // A road 200 m long in two 100 m tiles, on the Road layer the trails need.
    for (int i = 0; i < 2; ++i)
        MakeBlock("RoadTile", root->transform(), Vector3(0, -0.5f, -50.0f + 100.0f * static_cast<float>(i)),
                  Vector3(demolition ? 100.0f : 24.0f, 1, 100), Color(0.22f, 0.22f, 0.24f), Layers::Road);
    props->spawnPoint = MakePoint("SpawnPoint", root->transform(), Vector3(0, 0, -80));
    props->EnableShadows = true;
    return root;
}
}  // namespace

void RegisterTestLayouts() {
    for (int k = 1; k <= 15; ++k) {
        std::string path = "Career/Level" + std::to_string(k);
        Resources::Register(path, [path] { return BuildTestLayout(path, false); });
    }
    for (int k = 1; k <= 5; ++k) {
        std::string path = "Demolish/Level" + std::to_string(k);
        Resources::Register(path, [path] { return BuildTestLayout(path, true); });
    }
}
}  // namespace content
