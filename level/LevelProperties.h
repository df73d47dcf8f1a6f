#pragma once
// On the root of each loadable level and on the arena and open-world
// environments: spawn points, the level's look, its intro and the prop pair
// the end crash swaps.
#include <memory>
#include <vector>

#include "platform/Component.h"

class GameObject;
class Material;
class Transform;

class LevelProperties : public Behaviour {
public:
    Ref<Transform> spawnPoint;
    std::vector<Ref<Transform>> SpawnPoints;  // arena spawn points
    std::shared_ptr<Material> skybox;
    Ref<GameObject> levelIntro;
    bool fog = false;
    Ref<GameObject> City;
    Ref<GameObject> DirectionalLight;
    float fogstart = 0;
    float fogEnd = 0;
    Ref<GameObject> destroyableProp;
    Ref<GameObject> BrokenProp;
    bool EnableShadows = false;
    bool IsRampLevel = false;

    // Applies the look and starts the intro, once, when the level first runs.
    void Start() override;

private:
    Routine IntroRoutine();
};
