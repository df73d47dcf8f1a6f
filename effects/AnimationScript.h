#pragma once
// Moves an object back and forth between two points, for ever.
#include "platform/Component.h"
#include "platform/Math.h"

class GameObject;
class Transform;

class AnimationScript : public Behaviour {
public:
    Ref<GameObject> objectSpawn;
    Ref<Transform> posA;
    Ref<Transform> posB;
    float speed = 1.19f;
    // The running leg.
    float startTime = 0;
    Vector3 startPoint;
    float journeyLength = 0;
    // The running movement.
    Coroutine moving;

    void OnEnable() override;
    void OnDisable() override;

    // To posB, to posA, to posB, ...
    Routine MoveLoop();
};
