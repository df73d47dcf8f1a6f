/*
 * Breaks a glass pane by swapping the intact mesh for a hidden set of shards. Awake hides the set
 * and Start parents an inactive copy of the sound object to it, so both wait for BreakIt, which
 * runs when something on the player car layer enters the trigger or when it is called directly.
 * BreakIt frees the set from the pane, pushes the shards in career mode, and leaves the clearing
 * up to timed destruction and the piece budget.
 */
#include "damage/BreakGlass.h"

#include <vector>

#include "core/LayerTable.h"
#include "core/PrefsManager.h"
#include "damage/DestructionCount.h"
#include "damage/PieceBudget.h"
#include "driving/TVX_CarController.h"
#include "level/GamePlayManager.h"
#include "missions/FruitsContainer.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Resources.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace {
constexpr float kShardPush = 1000;
}  // namespace

void BreakGlass::Awake() {
    if (auto* shards = BrokenGlass.get()) shards->SetActive(false);
}

void BreakGlass::Start() {
    parentTrans = transform();
    GameObject* shards = BrokenGlass.get();
    GameObject* sound = SoundEmitter.get();
    if (!shards || !sound) return;
    GameObject* made =
        Instantiate(sound, shards->transform()->position(), Quaternion::identity(), shards->transform());
    if (!made) return;
    // Heard when the pane breaks.
    made->SetActive(false);
    SoundEmitterInstance = made;
}

void BreakGlass::OnTriggerEnter(Collider& other) {
    GameObject* go = other.gameObject();
    if (go && go->layer == Layers::PlayerCar) BreakIt();
}

void BreakGlass::BreakIt() {
    // The car's trigger, the player's crash check and a thrown crate may all
    // reach the same pane: it breaks once.
    if (broken_) return;
    // Set before the other work, so a call that comes back in while the crate scatters its fruit
    // already finds the pane broken.
    broken_ = true;
    ++DestructionCount::panes;
    if (auto* fruit = FruitBox.get()) fruit->scatterFruits();
    if (auto* pane = GlassMesh.get()) pane->SetActive(false);
    GameObject* shards = BrokenGlass.get();
    if (!shards) return;
    // Unparented so that the shards no longer depend on the pane object being active or alive.
    shards->transform()->SetParent(nullptr);
    shards->SetActive(true);
    GameObject* sound = SoundEmitterInstance.get();
    // Every child but the sound object is a shard.
    std::vector<Transform*> pieces;
    // Collected into a list first, because SetParent(nullptr) below takes children out of the set
    // and would disturb a loop running over them directly.
    for (Transform* child : shards->transform()->children())
        if (child->gameObject() != sound) pieces.push_back(child);
    if (PrefsManager::GetGameMode() == PrefsManager::CareerMode) {
        auto* gpm = GamePlayManager::Instance.get();
        TVX_CarController* car = gpm ? gpm->activePlayerVehicle.get() : nullptr;
        // Without a car the shards still come loose and expire, but get no push.
        const Vector3 forward = car ? car->transform()->forward() : Vector3();
        for (Transform* piece : pieces) {
            piece->SetParent(nullptr);
            if (auto* rb = piece->gameObject()->GetComponent<Rigidbody>(); rb && car)
                rb->AddForce(forward * kShardPush, ForceMode::Impulse);
            // Loose from the set, they go when it goes.
            Object::Destroy(piece->gameObject(), ShardsLifetime);
        }
    }
    // In the other modes the shards are still children of the set and are destroyed with it.
    for (Transform* piece : pieces) PieceBudget::Add(piece->gameObject());
    if (sound) {
        sound->SetActive(true);
        Object::Destroy(sound, SoundEmitterLifetime);
    }
    Object::Destroy(shards, ShardsLifetime);
}

void BreakGlass::InstantiateRandom_BrokenGlass() {
    if (BrokenGlassGO.empty()) {
        Debug::LogWarning("BreakGlass on " + gameObject()->name + " has no shard sets to choose from");
        return;
    }
    GameObject* chosen =
        BrokenGlassGO[static_cast<size_t>(Random::Range(0, static_cast<int>(BrokenGlassGO.size())))].get();
    if (!chosen) {
        Debug::LogWarning("BreakGlass on " + gameObject()->name + ": the chosen shard set is missing");
        return;
    }
    // The old set goes only after a valid replacement was chosen, so an empty entry leaves the
    // pane with the shards it had.
    if (auto* old = BrokenGlass.get()) Object::DestroyImmediate(old);
    Transform* t = transform();
    GameObject* made = Instantiate(chosen, t->position(), t->rotation(), t);
    if (!made) return;
    BrokenGlass = made;
    made->SetActive(true);
}
