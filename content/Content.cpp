#include "content/Content.h"

#include "platform/Scene.h"

namespace content {
void BuildSplashScene();
void BuildMenuScene();
}  // namespace content

void RegisterContent() {
    SceneManager::Register("Splash", kSplashSceneIndex, content::BuildSplashScene);
    SceneManager::Register("Menu", kMenuSceneIndex, content::BuildMenuScene);
}
