#include "content/Content.h"

#include "core/LayerTable.h"
#include "platform/Scene.h"

namespace content {
void BuildSplashScene();
void BuildMenuScene();
void BuildProvingGround();
}  // namespace content
void RegisterCars();

void RegisterContent() {
    ApplyLayerTable();
    SceneManager::Register("Splash", kSplashSceneIndex, content::BuildSplashScene);
    SceneManager::Register("Menu", kMenuSceneIndex, content::BuildMenuScene);
    RegisterCars();
    SceneManager::Register("ProvingGround", 10, content::BuildProvingGround);
}
