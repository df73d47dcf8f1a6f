/*
 * Holds one gate's link to its race and the numbers its banner is posed from, which Update
 * rewrites as the player moves.
 */
#pragma once
// One gate of a checkpoint race, with its floating distance read-out.
#include "platform/Component.h"
#include "platform/Math.h"

class CheckPointLevel;
class LineRenderer;
class ParticleSystem;
class RectTransform;
class Text;
class Transform;

class CheckPointTrigger : public Behaviour {
public:
    // Place in the level's Triggers, from 0: the level opens Index + 1 next, so a wrong value
    // skips or repeats gates.
    int Index = 0;
    Ref<CheckPointLevel> Level;
    // Distance at which the banner starts to follow; 0 turns that off.
    float POrtalActiveRange = 0;
    Ref<Transform> Player;
    Ref<RectTransform> CanvasTransform;
    Ref<Text> DistanceText;
    // Read-out animation state.
    float currentHeight = 0;
    float CurrentScale = 0;
    float targetHeight = 0;
    float targetScale = 0;
    float canvasHeight = 0;
    float CanvasScale = 0;
    float mappedDistance = 0;
    float distanceToPlayer = 0;
    Vector3 newPosition;
    // Scene decoration.
    Ref<LineRenderer> LineRender_;
    Ref<ParticleSystem> roundportal;
    bool fromOpenworld = false;

    void OnEnable() override;
    void Update() override;
    void OnTriggerEnter(Collider& other) override;
};
