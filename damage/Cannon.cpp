/*
 * Runs a cannon shot as a timed sequence. A player car entering the box is frozen in the loading
 * pose while breakable wall copies are built, then released with a force along its forward axis;
 * meanwhile a tween flies the camera rig along the waypoints and afterwards hands the view back to
 * the chase camera. Shot and fly-by run side by side on separate timers and share the trigger:
 * both switch the box collider on again at their end, while SingleCall stays set until the shot is
 * over.
 */
#include "damage/Cannon.h"

#include <algorithm>

#include "camera/Lookat.h"
#include "core/LayerTable.h"
#include "damage/DestructionCount.h"
#include "damage/PieceBudget.h"
#include "driving/TVX_CarController.h"
#include "driving/TVX_ChaseCamera.h"
#include "level/GamePlayManager.h"
#include "platform/Animation.h"
#include "platform/Audio.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/tween/Tween.h"

namespace {
constexpr float kWallsLifetime = 20;
constexpr float kAimSeconds = 2;
constexpr float kActivecarcamDelay = 2;
constexpr float kZoomSeconds = 0.5f;
constexpr float kBarrelSeconds = 0.5f;
constexpr float kBarrelSquash = 0.8f;
constexpr int kPathResolution = 10;

// The package's chase camera object: the player's view in the career and the arena.
GameObject* ChaseCameraObject() {
    auto* gpm = GamePlayManager::Instance.get();
    auto* chase = gpm ? gpm->TVX_Camera_.get() : nullptr;
    return chase ? chase->gameObject() : nullptr;
}

Transform* ActiveCar() {
    auto* gpm = GamePlayManager::Instance.get();
    auto* car = gpm ? gpm->activePlayerVehicle.get() : nullptr;
    return car ? car->transform() : nullptr;
}

void Show(const Ref<GameObject>& go, bool on) {
    if (auto* g = go.get()) g->SetActive(on);
}
void Show(const Ref<Transform>& t, bool on) {
    if (auto* g = t.get()) g->gameObject()->SetActive(on);
}
}  // namespace

void Cannon::OnTriggerEnter(Collider& other) {
    GameObject* go = other.gameObject();
    if (!go || go->layer != Layers::PlayerCar) return;
    // The car, not the panel that came in first. Without a body there is
    // nothing to load: the cannon stays armed.
    Rigidbody* body = other.outermostRigidbody();
    if (!body) return;
    // Switched off before the SingleCall test, so further panels of the same car do not keep
    // raising this event.
    if (auto* box = GetComponent<BoxCollider>()) box->enabled = false;
    if (SingleCall) return;
    bool left = false;
    for (size_t i = 0; i < std::min<size_t>(3, RigidWalls.size()); ++i) left = left || RigidWalls[i].get();
    // Copies from the previous shot are cleared now, and their pending timed clean-up is cancelled
    // so that it cannot remove the new wall mid-shot.
    if (left) {
        DestroyWalls();
        CancelInvoke("DestroyWalls");
    }
    SingleCall = true;
    StartCoroutine(setCannon(body));
}

bool Cannon::OnMessage(std::string_view name) {
    if (name != "DestroyWalls") return false;
    DestroyWalls();
    return true;
}

void Cannon::DestroyWalls() {
    for (size_t i = 0; i < Walls.size(); ++i) {
        if (i < RigidWalls.size())
            if (auto* copy = RigidWalls[i].get()) Object::Destroy(copy);
        Show(Walls[i], true);
    }
}

Routine Cannon::setCannon(Ref<Rigidbody> Player) {
    // One breakable copy per wall, however many walls the scene gave.
    RigidWalls.resize(Walls.size());
    if (auto* audio = CannonReload.get()) audio->Play();
    // Kinematic while loading, so gravity and contacts do not move the car out of the pose it is
    // given below.
    if (auto* body = Player.get()) body->isKinematic = true;
    if (auto* chase = ChaseCameraObject()) chase->SetActive(false);
    Show(cameraPos, true);
    StartCutscene();
    if (auto* body = Player.get())
        if (auto* pose = PlayerPos.get()) {
            body->SetPosition(pose->position());
            body->SetRotation(pose->rotation());
        }

    for (size_t i = 0; i < Walls.size(); ++i) {
        GameObject* wall = Walls[i].get();
        if (wall) wall->SetActive(false);
        // A wall without a child has no pose to copy: it is hidden but gets no breakable piece.
        Transform* spot =
            wall && wall->transform()->childCount() > 0 ? wall->transform()->GetChild(0) : nullptr;
        GameObject* piece = wallPiece.get();
        if (spot && piece) {
            GameObject* copy = Instantiate(piece, spot->position(), spot->rotation());
            if (copy) {
                copy->SetActive(true);
                RigidWalls[i] = copy;
                // Loose for the budget, but never sent away while the shot runs.
                PieceBudget::Add(copy);
                PieceBudget::Hold(copy, true);
            }
        }
        // Waits once per wall, even for one that got no copy. With three walls and the default 0.5
        // s the building takes 1.5 s, and after the 2 s aim the car is fired about 3.5 s after
        // loading.
        co_await wait_seconds(HalfSec);
    }

    // Counted from the end of building, not from the moment of firing.
    Invoke("DestroyWalls", kWallsLifetime);
    co_await wait_seconds(kAimSeconds);

    if (auto* body = Player.get()) {
        // Has to come before AddForce, since a kinematic body ignores forces.
        body->isKinematic = false;
        if (auto* anim = HitAnim.get()) anim->Play();
        if (auto* pose = PlayerPos.get()) body->SetRotation(pose->rotation());
        force = body->transform()->forward() * forceStrength;
        body->AddForce(force, ForceMode_);
    } else if (auto* anim = HitAnim.get()) {
        anim->Play();
    }
    ++DestructionCount::cannonShots;
    co_await wait_seconds(HalfSec);

    Ref<Cannon> self = this;
    // Ends the shot: re-arms the trigger and lets the budget take the wall copies again. It holds
    // a Ref and looks the cannon up anew, because the tween may finish after the cannon is gone.
    auto done = [self] {
        Cannon* c = self.get();
        if (!c) return;
        Show(c->Blastpartical, true);
        if (auto* box = c->GetComponent<BoxCollider>()) box->enabled = true;
        c->SingleCall = false;
        for (auto& copy : c->RigidWalls)
            if (auto* w = copy.get()) PieceBudget::Hold(w, false);
    };
    if (auto* pipe = CannonPipe.get()) {
        pipe->SetLocalScale(Vector3(kBarrelSquash, kBarrelSquash, kBarrelSquash));
        DOScale(pipe, 1.0f, kBarrelSeconds).SetEase(Ease::OutBounce).OnComplete(done);
    } else {
        done();
    }
}

void Cannon::StartCutscene() {
    target = ActiveCar();
    if (auto* look = Camera_.get()) look->target = target;
    Transform* rig = cameraPos.get();
    if (!rig) return;
    rig->gameObject()->SetActive(true);
    Ref<Cannon> self = this;
    DOPath(rig, GetPathPoints(), duration, pathType, pathMode, kPathResolution)
        .SetEase(Ease::InOutSine)
        .OnUpdate([self] {
            if (auto* c = self.get()) c->LookAtTarget();
        })
        .OnComplete([self] {
            if (auto* c = self.get()) c->OnCutsceneComplete();
        });
}

std::vector<Vector3> Cannon::GetPathPoints() {
    std::vector<Vector3> points;
    // Missing waypoints are left out, so the path joins the remaining ones in order.
    for (auto& w : pathWaypoints)
        if (auto* t = w.get()) points.push_back(t->position());
    return points;
}

void Cannon::LookAtTarget() {
    Transform* rig = cameraPos.get();
    Transform* t = target.get();
    if (rig && t) rig->LookAt(*t);
}

void Cannon::OnCutsceneComplete() {
    // The shot may still be running here: six walls at the defaults take 3 + 2 + 0.5 + 0.5 = 6 s
    // against a 5 s fly-by. SingleCall then still turns the car away.
    if (auto* box = GetComponent<BoxCollider>()) box->enabled = true;
    StartCoroutine(Activecarcam());
    Debug::Log("Cutscene complete");
}

Routine Cannon::Activecarcam() {
    co_await wait_seconds(kActivecarcamDelay);
    Lookat* look = Camera_.get();
    Transform* car = ActiveCar();
    Ref<Cannon> self = this;
    auto handBack = [self] {
        Cannon* c = self.get();
        if (!c) return;
        Show(c->cameraPos, false);
        if (auto* chase = ChaseCameraObject()) chase->SetActive(true);
        if (auto* rig = c->cameraPos.get())
            for (auto& w : c->pathWaypoints)
                if (auto* first = w.get()) {
                    rig->SetPosition(first->position());
                    break;
                }
        // Undoes the zoom by putting this camera back at its parent's origin.
        if (auto* l = c->Camera_.get()) l->transform()->SetLocalPosition(Vector3());
        Show(c->Blastpartical, false);
    };
    // The car's position is read once, so the zoom heads for where the car was when it began.
    if (look && car)
        DOMove(look->transform(), car->position(), kZoomSeconds).OnComplete(handBack);
    else
        handBack();
}
