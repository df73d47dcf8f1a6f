/*
 * Builds the level for the stored mode and moves the scene from intro to play. OnEnable chooses by
 * mode: career and demolition build a level, create the car and report the start, while open world
 * and arena have their own builders. SkipIntro sets up the course cameras and schedules
 * ActivateUi, which shows the controls for the mode. setDriveCar hands the active car to the
 * cameras, buttons, UI, AI cars and traffic. Calls delayed by name come back through OnMessage.
 */
#include "level/LevelManager.h"

#include "ai/AiCarsManager.h"
#include "camera/CameraDemolishSC.h"
#include "camera/CameraMove.h"
#include "camera/CustomCameraAngle.h"
#include "core/PrefsManager.h"
#include "damage/TVX_Damage.h"
#include "driving/NewSpeedometer.h"
#include "driving/TVX_CarController.h"
#include "driving/TVX_ChaseCamera.h"
#include "driving/TVX_MobileButtons.h"
#include "level/GamePlayManager.h"
#include "level/LevelManagerParts.h"
#include "level/LevelProperties.h"
#include "level/UiManager.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/SafeIndex.h"
#include "platform/UI.h"
#include "platform/minimap/MinimapMarker.h"
#include "platform/traffic/TrafficSpawner.h"
#include "platform/vehicle/VehicleCamera.h"

namespace {
const StaticReset kStatics([] {
    LevelManager::instance.reset();
    // The event is static, so its listeners would outlive the objects that subscribed; assigning
    // an empty list drops them together.
    LevelManager::CarUpdatedEvent = {};
});
}  // namespace

using namespace level_manager;

void LevelManager::Awake() { instance = this; }

int LevelManager::CarForThisScene() {
    const int selected = PrefsManager::SelectedPlayer();
    // The lent flag is read here, before the gameplay UI clears it at its start.
    const bool lent = PrefsManager::GetTryCar() == 1 && PrefsManager::GetTryCarNo() == selected;
    // A loan counts only for the very car that was lent. With unowned car 7 selected and car 4
    // lent, the test fails and the fallback is stored, so later reads of the selection agree with
    // the car driven.
    if (Owned(selected) || lent) return selected;
    const int fallback = PrefsManager::LastUnlockedCar();
    Debug::LogWarning("car " + std::to_string(selected) +
                      " is neither owned nor lent for this drive; driving the last unlocked car " +
                      std::to_string(fallback) + " instead");
    PrefsManager::SetSelectedPlayer(fallback);
    return fallback;
}

// The reference set in the scene wins, and the static instance is only the fallback; Manager()
// follows the same order.
UiManager* LevelManager::Ui() const {
    if (auto* ui = UIManager_.get()) return ui;
    return UiManager::instance.get();
}

GamePlayManager* LevelManager::Manager() const {
    if (auto* m = manager.get()) return m;
    return GamePlayManager::Instance.get();
}

// Null means either no manager or no car recorded in it, so callers test the result.
TVX_CarController* LevelManager::ActiveCar() const {
    auto* m = Manager();
    return m ? m->activePlayerVehicle.get() : nullptr;
}

void LevelManager::OnEnable() {
    // Set before any building, so enabling the object again never builds a second level. It also
    // stays set after an early return below: a rejected index or failed build is not retried.
    if (built_) return;
    built_ = true;
    const std::string mode = PrefsManager::GetGameMode();
    const int level = PrefsManager::CurrentLevel();
    auto* ui = Ui();

    if (mode == PrefsManager::CareerMode) {
        if (level < 0 || level > 29) {
            Debug::LogError("career level index " + std::to_string(level) +
                            " is not 0 to 29; no level built");
            return;
        }
        // Thirty stored indices share fifteen level templates: 0 to 14 give 1 to 15, and 15 to 29
        // give 1 to 15 again. Index 14 loads Level15 and index 15 loads Level1.
        crlevel = level <= 14 ? level + 1 : level - 14;
        if (!BuildLevel("Career/Level" + std::to_string(crlevel), CareerLevelsParent.get())) return;
        CreateLevelCar();
        // Reports the stored index, because crlevel is ambiguous: indices 2 and 17 both give 3.
        if (ui) ui->ModeEvent(PrefsManager::CareerMode, ProgressionStatus::Start, "Start", level);
        if (auto* chase = Manager() ? Manager()->TVX_Camera_.get() : nullptr)
            if (auto* cam = chase->camera.get()) cam->height = 2.5f;
    } else if (mode == PrefsManager::DemolitionMode) {
        if (level < 0 || level > 4) {
            Debug::LogError("demolition level index " + std::to_string(level) +
                            " is not 0 to 4; no level built");
            return;
        }
        if (!BuildLevel("Demolish/Level" + std::to_string(level + 1), DemolishLevelsParent.get())) return;
        if (ui) Show(ui->carhealthimage, false);
        CreateLevelCar();
        if (ui) ui->ModeEvent(PrefsManager::DemolitionMode, ProgressionStatus::Start, "Start", level);
    } else if (mode == PrefsManager::OpenWorld) {
        BuildOpenWorld(level);
    } else if (mode == PrefsManager::ArenaMode) {
        BuildArena();
    }
    // Any other mode ("free" included) builds nothing.
}

GameObject* LevelManager::CreateCar(int carNumber, Vector3 position, Quaternion rotation) {
    // Car indices start at 0 but template names at 1, so index 4 loads Car5. If the template is
    // missing, CurrentPlayer keeps its previous value.
    const Template* t = Resources::Load("PlayerCars/Car" + std::to_string(carNumber + 1));
    if (!t) return nullptr;
    GameObject* car = Instantiate(t, position, rotation);
    CurrentPlayer = car;
    GameObject* funnel = AtRef(Funnels, carNumber, "LevelManager.Funnels");
    // The damage component gets its funnel before the car is activated below.
    if (auto* damage = DamageOf(TvxOf(car))) damage->Funnel = funnel;
    if (funnel) funnel->SetActive(false);
    car->SetActive(true);
    if (PrefsManager::SelectedPlayer() == kMonsterTruck)
        car->transform()->SetPosition(car->transform()->position() + Vector3(0, 1, 0));
    return car;
}

void LevelManager::InstantiateaSingleCar(int carNumber, Transform* instiateTransform) {
    if (!instiateTransform) return;
    CreateCar(carNumber, instiateTransform->position(), instiateTransform->rotation());
}

void LevelManager::setDriveCar() {
    auto* car = ActiveCar();
    auto* ui = Ui();
    // The course modes set up the car here. Other modes go through the manager, and the buttons
    // and UI are then given the active car even when it is null.
    if (IsMode(PrefsManager::CareerMode) || IsMode(PrefsManager::DemolitionMode)) {
        if (car) {
            if (DamageOf(car)) Debug::Log("yeah rigid body is active");
            SetKinematic(car, false);
            Show(car->CarDamageController_, true);
            if (auto* marker = car->minimapMarker.get()) marker->enabled = false;
            if (auto* angle = car->thisCarCustomCarAngle.get())
                if (angle->AdjustInCareerMode) angle->setCamera();
        }
    } else {
        if (auto* m = Manager()) m->SetCarForDrive(car);
        if (auto* buttons = TvxMobileButtonSC.get()) buttons->carControllers = car;
        if (ui) ui->UpdateCar(car);
    }
    if (ui) {
        Show(ui->DoorButton, false);
        if (ui->MobActive == 1) ui->OnclickMobileButton();
    }
    if (IsMode(PrefsManager::ArenaMode))
        if (auto* ai = AiCarManager.get()) ai->SetAiCars(car ? car->transform() : nullptr);
    // HumanCharacter::onFoot looks for the Player tag, so losing it hides the walker and disables
    // its colliders at its next Update.
    if (auto* human = HumanCharacter.get()) human->tag = "Untagged";
    if (IsMode(PrefsManager::OpenWorld))
        if (auto* traffic = TrafficSpawner.get()) traffic->target = car ? car->transform() : nullptr;
}

void LevelManager::SkipIntro() {
    // A second press would otherwise schedule ActivateUi again and repeat the camera setup.
    if (_introSkipped) return;
    _introSkipped = true;
    UiManager::dontShowIntro = false;
    Show(currentIntro, false);
    if (auto* ui = Ui()) Show(ui->skipIntroBtn, false);
    auto* m = Manager();
    auto* car = ActiveCar();
    if (IsMode(PrefsManager::DemolitionMode) && m) {
        // Only the component is switched off. The follow camera's object is still moved and
        // activated below, while the demolition camera takes over the steering.
        if (auto* follow = m->CarCameraMove.get()) follow->enabled = false;
        if (auto* demolish = m->DemolishLevelCamera.get()) {
            demolish->SetCamera(car ? car->transform() : nullptr);
            demolish->enabled = true;
        }
        if (auto* follow = m->CarCameraMove.get()) {
            if (car) follow->transform()->SetLocalPosition(car->transform()->localPosition());
            follow->gameObject()->SetActive(true);
        }
    } else if (IsMode(PrefsManager::CareerMode) && m) {
        if (auto* chase = m->TVX_Camera_.get()) {
            chase->gameObject()->SetActive(true);
            if (auto* cam = chase->camera.get()) {
                cam->tiltMaximum = 0;
                cam->automaticFocus = true;
                // With no level built, or one without LevelProperties, followRamps becomes false
                // instead of keeping its last value.
                auto* props = Level.get() ? Level.get()->GetComponent<LevelProperties>() : nullptr;
                cam->followRamps = props && props->IsRampLevel;
            }
        }
    }
    Invoke("ActivateUi", 0.2f);
}

void LevelManager::ActivateUi() {
    ++uiActivations_;
    for (auto& ui : allUiForIntro) Show(ui, true);
    // Has to come after the loop, which has just shown the whole list; index 3 is the fourth
    // entry.
    if (IsMode(PrefsManager::DemolitionMode))
        if (auto* fourth = AtRef(allUiForIntro, 3, "LevelManager.allUiForIntro")) fourth->SetActive(false);
    auto* ui = Ui();
    if (IsMode(PrefsManager::OpenWorld)) {
        changeControlles(PrefsManager::fromOpenWorld() == 1);
        if (ui) Show(ui->Speedometer, true);
    } else if (IsMode(PrefsManager::ArenaMode)) {
        auto* m = Manager();
        if (auto* chase = m ? m->TVX_Camera_.get() : nullptr) {
            // Slot 2 needs at least three entries, so a shorter list is padded with empty
            // references: size 1 grows to 3. The chase camera goes in before changeControlles
            // runs.
            if (carControlles.size() < 3) carControlles.resize(3);
            carControlles[2] = chase->gameObject();
        }
        changeControlles(true);
        if (ui) {
            Show(ui->CarExitButton, false);
            Show(ui->ArenaSpeedometer, true);
        }
    }
    if (IsMode(PrefsManager::CareerMode) && ui) Show(ui->ArenaSpeedometer, true);
}

bool LevelManager::OnMessage(std::string_view name) {
    // These strings must match the names given to Invoke exactly; a name not listed here returns
    // false and runs nothing.
    if (name == "setDriveCar") {
        setDriveCar();
        return true;
    }
    if (name == "ActivateUi") {
        ActivateUi();
        return true;
    }
    if (name == "CanChangeCarDelay") {
        CanChangeCarDelay();
        return true;
    }
    return false;
}
