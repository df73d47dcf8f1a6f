/*
 * Puts the real game into a known state and gives the mission tests short ways to reach its
 * objects. SetUp registers the content and starts analytics, and Enter then writes the save and
 * loads the scene that reads it. The accessors look things up through the scene's singletons on
 * each call, so they need a loaded scene and follow a reload. The remaining helpers get the player
 * into a car, move it, or answer questions about panels and reported events.
 */
#include "tests/missions/OpenWorld.h"

#include "content/Content.h"
#include "core/GameManager.h"
#include "core/PrefsManager.h"
#include "driving/TVX_CarController.h"
#include "level/GamePlayManager.h"
#include "level/LevelManager.h"
#include "level/UiManager.h"
#include "missions/CheckPointLevel.h"
#include "missions/DoorTrigger.h"
#include "missions/MissionReminder.h"
#include "missions/MissionTrigger.h"
#include "missions/MissionTriggerPanel.h"
#include "platform/Scene.h"
#include "platform/physics/Rigidbody.h"
#include "platform/services/Analytics.h"
#include "platform/services/Events.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleSettings.h"

void OpenWorld::SetUp() {
    RegisterContent();
    // The tests drive with the on-screen pedals, so the mobile scheme is chosen before a scene is
    // loaded.
    VehicleSettings::controllerType = VehicleSettings::ControllerType::Mobile;
    PrefsManager::SetPrivacyPolicy(1);  // the player accepted: reports go out
    GameAnalytics::Initialize();
}

void OpenWorld::Enter(int fromOpenWorld, const std::string& mode) {
    // The save is written before the load, because the scene takes its mode, level and player from
    // it as it starts.
    PrefsManager::SetGameMode(mode);
    PrefsManager::SetCurrentLevel(0);
    PrefsManager::SetSelectedPlayer(0);
    PrefsManager::SetFromOpenWorld(fromOpenWorld);
    SceneManager::LoadSceneAsync(mode == PrefsManager::ArenaMode ? "Arena" : "Gameplay");
    ctx.Frames(3);
    ctx.Seconds(0.5f);
}

TVX_CarController* OpenWorld::Drive(int n) {
    // The car must be detected before DriveCar, which is not told which one to take. `n` is not
    // range-checked.
    LM().DetectingPlayer(LM().OpenWorldCarModels[static_cast<size_t>(n)].get());
    LM().DriveCar(false);
    ctx.Frames(2);
    return Car();
}

LevelManager& OpenWorld::LM() { return *LevelManager::instance.get(); }
UiManager& OpenWorld::Ui() { return *UiManager::instance.get(); }
GameManager& OpenWorld::GM() { return *GameManager::instance.get(); }
MissionTriggerPanel& OpenWorld::Panel() { return *Ui().MissionTrigger_.get(); }
MissionReminder& OpenWorld::Reminder() { return *Ui().Missionreminder.get(); }

TVX_CarController* OpenWorld::Car() {
    auto* gpm = GamePlayManager::Instance.get();
    // Null while the player is on foot or no gameplay scene is up, so callers check it before use.
    return gpm ? gpm->activePlayerVehicle.get() : nullptr;
}

GameObject* OpenWorld::Walker() { return LM().HumanCharacter.get(); }

MissionTrigger* OpenWorld::Point(MissionType mission) {
    // Passing true includes inactive points, so a mission is found even while its point is hidden.
    for (auto* t : LM().AllMissionTriggers.get()->GetComponentsInChildren<MissionTrigger>(true))
        if (t->Mission == mission) return t;
    return nullptr;
}

CheckPointLevel* OpenWorld::Race(int number) {
    return LM().CheckPointMissions[static_cast<size_t>(number)].get();
}

bool OpenWorld::Shown(const GameObject* go) { return go && go->activeInHierarchy(); }

bool OpenWorld::Offering(MissionType mission) {
    MissionTriggerPanel& p = Panel();
    const Ref<GameObject>* sub = nullptr;
    switch (mission) {
        case MissionType::Collectable:
            sub = &p.FreeCoinspanel;
            break;
        case MissionType::Demolish:
            sub = &p.DemolishModepanel;
            break;
        case MissionType::Challenege:
            sub = &p.ChallenegeModePanel;
            break;
        case MissionType::Parking:
            sub = &p.ParkingModePanel;
            break;
        case MissionType::CheckPoint:
            sub = &p.CheckPointModePanel;
            break;
        case MissionType::City:
            sub = &p.Citypanel;
            break;
        case MissionType::Arena:
            sub = &p.Arenapanel;
            break;
        case MissionType::Hunting:
            sub = &p.Huntingpanel;
            break;
        default:
            // Types without a sub-panel of their own, such as Container or Non, are never on
            // offer.
            return false;
    }
    return Shown(sub->get());
}

void OpenWorld::Place(Transform* who, Vector3 at, float yaw) {
    auto* rb = who->gameObject()->GetComponent<Rigidbody>();
    // A car is moved by its vehicle controller's body, which takes precedence over one on the
    // object itself.
    if (auto* car = who->gameObject()->GetComponent<TVX_CarController>())
        if (auto* vc = car->controller.get())
            if (vc->rigid.get()) rb = vc->rigid.get();
    who->SetPositionAndRotation(at, Quaternion::Euler(0, yaw, 0));
    // The body holds a pose and speed of its own, so it is set along with the transform; a
    // kinematic body is left to follow the transform.
    if (rb && !rb->isKinematic) {
        rb->SetPosition(at);
        rb->SetRotation(Quaternion::Euler(0, yaw, 0));
        rb->SetVelocity(Vector3::zero());
        rb->SetAngularVelocity(Vector3::zero());
    }
}

int OpenWorld::Reported(const std::string& name) {
    int n = 0;
    for (const EventRecord& r : Events::All()) n += r.service == "gameanalytics" && r.name == name ? 1 : 0;
    return n;
}
