#pragma once
// The fake ground shadow of the driven car (the level's one shadow plane placed
// under it each frame); in the open world it also shows a parked car's minimap
// marker only near the player.
#include <memory>
#include <string>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/physics/Physics.h"

class GameObject;
class GamePlayManager;
class Material;
class MinimapMarker;
class Transform;

class CarShadow : public Behaviour {
public:
    Ref<Transform> thisTransform;
    // Last ground distance.
    float distance = 10;
    std::shared_ptr<Material> material;
    Color newColor;
    // The level's shadow plane while this car is driven, else empty.
    Ref<Transform> ombrePlane;
    Vector3 newPosition;
    RaycastHit hit;
    int _layerMask = 0;
    Vector3 OffSet;
    std::string carShadow;
    int shadowIndex = 0;
    // 1-based car number.
    int carindex = 0;
    Ref<GameObject> Lights;
    bool isOpenWorld = false;
    Ref<MinimapMarker> minimapMarker;
    // Below this distance a parked car's marker shows.
    float ItemEnableDis = 0;
    Ref<GamePlayManager> gamePlayManager;
    float CheckDistanceTime = 3;
    float time = 0;
    float distanceToPlayer = 0;
    // Low-memory device: no shadow updates.
    bool LowMemoryDevice = false;

    void Start() override;
    void Update() override;

    void startShadow();
    void DisableShadow();
};
