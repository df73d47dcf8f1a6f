/*
 * Drives one mission point. Start picks the look for its mission type, Update follows the player
 * to work the marker, guide line and banner, and the trigger callbacks open and close the offer
 * panel. The callbacks share a list of the player's colliders inside, and the point closes once
 * that list is empty. While GameManager's openworldcheck flag is up, an entry hides the portal but
 * opens no panel; ActivePortalAgain lowers the flag.
 */
#include "missions/MissionTrigger.h"

#include <algorithm>

#include "core/GameManager.h"
#include "core/LayerTable.h"
#include "core/PrefsManager.h"
#include "driving/TVX_CarController.h"
#include "level/GamePlayManager.h"
#include "level/LevelManager.h"
#include "level/UiManager.h"
#include "missions/LineRender.h"
#include "missions/MissionTriggerPanel.h"
#include "missions/PortalBanner.h"
#include "platform/GameObject.h"
#include "platform/LineRenderer.h"
#include "platform/Particles.h"
#include "platform/Time.h"
#include "platform/UI.h"
#include "platform/minimap/MinimapMarker.h"
#include "platform/physics/Collider.h"

namespace {
constexpr float kStartHeight = 7;
constexpr float kReArmRealSeconds = 2;

// Only ever raises the flag. The GameManager may not exist yet when Awake runs, so the calls in
// OnEnable and Start give it further chances.
void MarkReturnFromOpenWorld() {
    if (PrefsManager::fromOpenWorld() != 1) return;
    if (auto* gm = GameManager::instance.get()) gm->openworldcheck = true;
}

// Without a GameManager the answer is false, and the points open their panel as usual.
bool OpenWorldCheck() {
    auto* gm = GameManager::instance.get();
    return gm && gm->openworldcheck;
}

// The player's car and the player on foot open a point; the parked look-alikes only occupy it.
bool OpensPoints(int layer) { return layer == Layers::PlayerCar || layer == Layers::PlayerCharacter; }
}  // namespace

void MissionTrigger::Awake() { MarkReturnFromOpenWorld(); }

void MissionTrigger::OnEnable() { MarkReturnFromOpenWorld(); }

void MissionTrigger::Start() {
    MarkReturnFromOpenWorld();
    UIManager = UiManager::instance.get();
    sceneManager = GamePlayManager::Instance.get();
    LevelManager_ = LevelManager::instance.get();
    currentHeight = kStartHeight;
    targetHeight = kStartHeight;
    // Stays null for Collectable, Non and Container, whose banner, line and ring keep the look
    // they already have.
    const bannerdata* look = nullptr;
    switch (Mission) {
        case MissionType::Demolish:
            look = &demolishData;
            break;
        case MissionType::Challenege:
            look = &careerdata;
            break;
        case MissionType::Parking:
            look = &parkingData;
            break;
        case MissionType::CheckPoint:
            look = &CheckPointsData;
            break;
        case MissionType::City:
            look = &CityData;
            break;
        case MissionType::Arena:
            look = &ArenaData;
            break;
        case MissionType::Hunting:
            look = &HuntingData;
            break;
        case MissionType::Collectable:
        case MissionType::Non:
        case MissionType::Container:
            break;
    }
    if (look) {
        if (auto* bg = BannerBgImage.get()) bg->sprite = look->BgSprite;
        if (auto* line = LineRender_.get()) {
            line->startColor = look->triggerColor;
            line->endColor = look->triggerColor;
        }
        if (auto* ring = roundportal.get()) ring->startColor = MinMaxGradient::Single(look->triggerColor);
    }
    // This is the LineRender component that Update switches on and off; LineRender_ above is the
    // renderer that takes the colours.
    LineRendererComponent = GetComponent<LineRender>();
}

void MissionTrigger::Update() {
    auto* manager = sceneManager.get();
    TVX_CarController* car = manager ? manager->activePlayerVehicle.get() : nullptr;
    // An active car wins over the walker. With neither at hand, Player keeps its last transform
    // and distances are still measured from it.
    if (car) {
        if (Player.get() != car->transform()) Player = car->transform();
    } else if (auto* lm = LevelManager_.get()) {
        if (auto* walker = lm->HumanCharacter.get(); walker && Player.get() != walker->transform())
            Player = walker->transform();
    }
    Transform* player = Player.get();
    if (!player) return;

    const float d = Vector3::Distance(transform()->position(), player->position());
    if (auto* marker = MapMarker.get()) marker->enabled = d < ItemEnableDis;
    auto* line = LineRendererComponent.get();
    // A point without a range never shows its banner close up.
    if (POrtalActiveRange > 0 && d <= POrtalActiveRange) {
        if (line && !line->enabled) line->enabled = true;
        auto* canvas = CanvasTransform.get();
        if (!canvas) return;
        Transform* t = canvas->transform();
        // Aims at a point ahead of the banner along the player's forward, so the banner takes the
        // player's heading wherever the player stands.
        t->LookAt(t->position() + player->forward());
        // For a range of 20, a distance of 20 gives height 3.94 and scale 0.6; at a distance of 5
        // they fall to about 1.10 and 0.3.
        const PortalBanner target = PortalBanner::At(POrtalActiveRange, d);
        targetHeight = target.height;
        targetScale = target.scale;
        currentHeight = targetHeight;
        // The height jumps straight to its target while the scale eases: a frame of 0.02 s closes
        // a fifth of the remaining gap.
        CurrentScale = PortalBanner::Ease(CurrentScale, targetScale, Time::deltaTime);
        canvas->anchoredPosition = Vector2(canvas->anchoredPosition.x, currentHeight);
        t->SetLocalScale(Vector3(CurrentScale, CurrentScale, CurrentScale));
    } else if (line && line->enabled) {
        // Disabling the component hides the drawn line too, through LineRender::OnDisable.
        line->enabled = false;
    }
}

void MissionTrigger::OnDisable() {
    // Hidden, the point's contacts end without a word: nobody is inside any more.
    inside_.clear();
    // An entry may have switched the portal off, and with the contacts forgotten no exit would
    // bring it back.
    if (auto* p = portal.get(); p && !p->activeSelf()) p->SetActive(true);
}

void MissionTrigger::OnTriggerEnter(Collider& other) {
    GameObject* go = other.gameObject();
    if (!go) return;
    const int layer = go->layer;
    // Recorded even while the flag blocks the panel, because the exit that empties this list is
    // what leads to the flag being lowered. The search keeps a collider from being listed twice.
    if (OpensPoints(layer) &&
        std::find(inside_.begin(), inside_.end(), Ref<Collider>(&other)) == inside_.end())
        inside_.push_back(&other);
    const bool check = OpenWorldCheck();
    if (OpensPoints(layer) && !check) {
        if (auto* p = portal.get()) p->SetActive(false);
        // The reference taken in Start comes first; the current instance steps in when that one is
        // empty.
        auto* ui = UIManager.get() ? UIManager.get() : UiManager::instance.get();
        if (auto* panel = ui ? ui->MissionTrigger_.get() : nullptr) panel->ActivatePanel(Mission);
    } else if ((OpensPoints(layer) || layer == Layers::PlayerDummy) && check) {
        if (auto* p = portal.get()) p->SetActive(false);
    }
}

// Leaving counts for the same players that open a point, so a walker who
// walks out closes the offer as a car does; a car has left once all of it has.
void MissionTrigger::OnTriggerExit(Collider& other) {
    GameObject* go = other.gameObject();
    if (!go || !OpensPoints(go->layer)) return;
    // What was switched off or destroyed inside left without a word (the
    // walker's collider is off while the player drives).
    std::erase_if(inside_, [&other](const Ref<Collider>& c) {
        Collider* in = c.get();
        return !in || in == &other || !in->enabled || !in->gameObject()->activeInHierarchy();
    });
    // With a body and two doors inside, the first two exits return here and the third goes on to
    // close the point.
    if (!inside_.empty()) return;
    if (fromOpenworld)
        StartCoroutine(ReArmRoutine());
    else
        ActivePortalAgain();
}

// Puts the point back to waiting: with the flag lowered, the next entry opens the panel again.
void MissionTrigger::ActivePortalAgain() {
    if (auto* gm = GameManager::instance.get()) gm->openworldcheck = false;
    if (auto* p = portal.get()) p->SetActive(true);
    auto* ui = UIManager.get() ? UIManager.get() : UiManager::instance.get();
    if (auto* panel = ui ? ui->MissionTrigger_.get() : nullptr) panel->DeActivatePanel();
}

Routine MissionTrigger::ReArmRoutine() {
    // Counted in real seconds, so a paused or slowed game clock does not stretch the wait.
    co_await wait_real_seconds(kReArmRealSeconds);
    ActivePortalAgain();
}
