/*
 * Turns the car's contact with objects tagged as ending hurdles into a level win. OnCollisionEnter
 * splits such hits by layer: debris goes through knock, other layers through HitWithEndingHurdle,
 * which may call ExploadProp. Both ways hide the driving buttons and start CompletionRoutine, and
 * the isLevelComplete flag on UiManager keeps later contacts from starting it again.
 */
#include "level/TriggerCheck.h"

#include <algorithm>

#include "core/LayerTable.h"
#include "damage/BreakGlass.h"
#include "damage/CarDamageController.h"
#include "driving/TVX_CarController.h"
#include "driving/TVX_ChaseCamera.h"
#include "level/ActiveCar.h"
#include "level/GamePlayManager.h"
#include "level/LevelManager.h"
#include "level/LevelProperties.h"
#include "level/UiManager.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/VehicleController.h"

namespace {
bool LevelCompleted() {
    auto* ui = UiManager::instance.get();
    return ui && ui->isLevelComplete;
}

void HideDrivingButtons() {
    if (auto* ui = UiManager::instance.get())
        for (auto& b : ui->uiButtons)
            if (auto* button = b.get()) button->SetActive(false);
}
}  // namespace

void TriggerCheck::OnCollisionEnter(Collision& collision) {
    GameObject* X = collision.gameObject;
    if (!X) return;
    const bool hurdle = X->CompareTag(Tags::EndingHurdle);
    if (hurdle && X->layer != Layers::Debris) HitWithEndingHurdle(X);
    if (X->CompareTag(Tags::Glass))
        if (auto* glass = X->GetComponent<BreakGlass>()) glass->BreakIt();
    // oneceHit limits knock to one run for this component. The blast happens even when the level
    // is already complete; the win part below has its own check.
    if (hurdle && X->layer == Layers::Debris && !oneceHit) {
        oneceHit = true;
        knock(X->transform());
        if (!LevelCompleted()) {
            HideDrivingButtons();
            if (auto* gpm = GamePlayManager::Instance.get())
                if (auto* chase = gpm->TVX_Camera_.get()) chase->OnCarBlast();
            StartCoroutine(CompletionRoutine());
        }
    }
}

void TriggerCheck::HitWithEndingHurdle(GameObject* X) {
    // CompletionRoutine raises this flag before its first wait, so touching further hurdles during
    // that wait ends here.
    if (LevelCompleted()) return;
    if (X && X->layer == Layers::EndProp) ExploadProp(X);
    HideDrivingButtons();
    StartCoroutine(CompletionRoutine());
}

void TriggerCheck::knock(Transform* origin) {
    if (auto* health = ActivePlayerCarHealth()) health->CameraFarCheck = true;
    if (auto* car = ActivePlayerCar())
        if (auto* vc = car->controller.get())
            if (auto* rb = vc->rigid.get()) rb->drag = 3;
    if (auto* health = ActivePlayerCarHealth()) health->farEffect(0.5f);
    Time::timeScale = 0.5f;
    if (!origin) return;
    const Vector3 centre = origin->position();
    colliders.clear();
    std::vector<Rigidbody*> pushed;  // a piece of several colliders flies once
    for (Collider* c : Physics::OverlapSphere(centre, 20)) {
        colliders.emplace_back(c);
        if (!c->gameObject() || c->gameObject()->layer != Layers::Debris) continue;
        auto* rb = c->attachedRigidbody();
        if (!rb || std::find(pushed.begin(), pushed.end(), rb) != pushed.end()) continue;
        pushed.push_back(rb);
        // The blast radius of 30 is wider than the query's 20, so pieces found at the rim still
        // lie inside it.
        rb->AddExplosionForce(800, centre, 30, 2.5f, ForceMode::Impulse);
    }
}

void TriggerCheck::ExploadProp(GameObject* X) {
    if (auto* lm = LevelManager::instance.get())
        if (auto* level = lm->Level.get())
            if (auto* props = level->GetComponent<LevelProperties>()) {
                // The whole prop gives way to the broken one before the sphere query below, so
                // that the colliders it brings are active when pieces are looked for.
                if (auto* whole = props->destroyableProp.get()) whole->SetActive(false);
                if (auto* broken = props->BrokenProp.get()) broken->SetActive(true);
            }
    if (auto* health = ActivePlayerCarHealth()) health->farEffect(0);
    Time::timeScale = 0.5f;
    // Centred on where the car is in the world: its local position is relative
    // to whatever holds the car.
    const Vector3 centre = transform()->position();
    colliders.clear();
    std::vector<GameObject*> freed;  // a piece of several colliders gets one body
    for (Collider* c : Physics::OverlapSphere(centre, 10)) {
        colliders.emplace_back(c);
        GameObject* piece = c->gameObject();
        if (!piece || piece->layer != Layers::EndPropPieces) continue;
        if (std::find(freed.begin(), freed.end(), piece) != freed.end()) continue;
        freed.push_back(piece);
        // A piece may come without a body, and a force needs one to act on. An existing body is
        // reused, and either kind gets mass 10.
        auto* rb = piece->GetComponent<Rigidbody>();
        if (!rb) rb = piece->AddComponent<Rigidbody>();
        rb->mass = 10;
        rb->AddExplosionForce(180, centre, 15, 2.5f, ForceMode::Impulse);
    }
}

Routine TriggerCheck::CompletionRoutine() {
    // Set before the first wait, so a second contact cannot start another.
    if (auto* ui = UiManager::instance.get()) ui->isLevelComplete = true;
    if (auto* health = ActivePlayerCarHealth()) {
        Debug::Log("car explodes: level comp call");
        health->ExplodeCar("level comp call", 0);
    }
    // The half speed set by the crash effects may last through this wait; LevelComplete puts the
    // time scale back to 1.
    co_await wait_seconds(2.5f);
    if (auto* ui = UiManager::instance.get()) ui->LevelComplete();
}
