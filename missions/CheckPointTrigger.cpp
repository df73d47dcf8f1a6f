/*
 * Keeps a gate's distance text current, poses its banner while the player is in range, and reports
 * the pass to the race. Enabling picks up the active car's transform, Update measures against it,
 * and the trigger hands Index to the level before the gate hides itself.
 */
#include "missions/CheckPointTrigger.h"

#include <string>

#include "core/LayerTable.h"
#include "driving/TVX_CarController.h"
#include "level/ActiveCar.h"
#include "missions/CheckPointLevel.h"
#include "missions/PortalBanner.h"
#include "platform/GameObject.h"
#include "platform/Time.h"
#include "platform/UI.h"
#include "platform/physics/Collider.h"

void CheckPointTrigger::OnEnable() {
    if (auto* car = ActivePlayerCar(); car && Player.get() != car->transform()) Player = car->transform();
}

void CheckPointTrigger::Update() {
    Transform* player = Player.get();
    if (!player) return;
    distanceToPlayer = Vector3::Distance(transform()->position(), player->position());
    if (auto* t = DistanceText.get()) t->text = std::to_string(static_cast<long long>(distanceToPlayer));
    // The text above updates at any distance; a range of 0 or less leaves the banner untouched.
    if (!(POrtalActiveRange > 0 && distanceToPlayer <= POrtalActiveRange)) return;
    auto* canvas = CanvasTransform.get();
    if (!canvas) return;
    Transform* t = canvas->transform();
    // Aiming at a point ahead along the player's heading turns the canvas parallel to that
    // heading, not toward the car.
    t->LookAt(t->position() + player->forward());
    mappedDistance = Mathf::Clamp(POrtalActiveRange - distanceToPlayer, 0.0f, POrtalActiveRange);
    const PortalBanner target = PortalBanner::At(POrtalActiveRange, distanceToPlayer);
    targetHeight = canvasHeight = target.height;
    targetScale = CanvasScale = target.scale;
    currentHeight = targetHeight;
    // Height jumps to its target, while scale passes through Ease from its last value.
    CurrentScale = PortalBanner::Ease(CurrentScale, targetScale, Time::deltaTime);
    newPosition = Vector3(canvas->anchoredPosition.x, currentHeight, 0);
    canvas->anchoredPosition = Vector2(newPosition.x, newPosition.y);
    t->SetLocalScale(Vector3(CurrentScale, CurrentScale, CurrentScale));
}

void CheckPointTrigger::OnTriggerEnter(Collider& other) {
    GameObject* go = other.gameObject();
    // Only the player's car: traffic, props and a walker pass through.
    if (!go || go->layer != Layers::PlayerCar) return;
    if (auto* level = Level.get()) level->TriggerCheck(Index);
    gameObject()->SetActive(false);
}
