/*
 * Hands the engine its layers, scenes, car templates, course layouts and challenge templates.
 * Scenes go in as a name, a build index and a builder function, and no builder is called directly
 * here.
 */
#include "content/Content.h"

#include "content/cars/SpecialCars.h"
#include "content/cars/TrafficCars.h"
#include "content/levels/CourseLayout.h"
#include "content/scenes/Challenges.h"
#include "core/LayerTable.h"
#include "platform/Scene.h"

namespace content {
// Declared here because this file only needs their addresses; the signatures must match the
// definitions.
void BuildSplashScene();
void BuildMenuScene();
void BuildProvingGround();
void BuildGameplayScene();
void BuildArenaScene();
}  // namespace content

void RegisterContent() {
    ApplyLayerTable();
    SceneManager::Register("Splash", kSplashSceneIndex, content::BuildSplashScene);
    SceneManager::Register("Menu", kMenuSceneIndex, content::BuildMenuScene);
    // The catalogue's cars with the game's parts, and their small substitutes.
    RegisterGameCars();
    RegisterTrafficCars();
    content::RegisterCourseLayouts();
    content::RegisterChallengeTemplates();
    SceneManager::Register("Gameplay", kGameplaySceneIndex, content::BuildGameplayScene);
    SceneManager::Register("Arena", kArenaSceneIndex, content::BuildArenaScene);
    // This index is a bare 10, apart from the constants 0 to 3 used for the other scenes.
    SceneManager::Register("ProvingGround", 10, content::BuildProvingGround);
}
