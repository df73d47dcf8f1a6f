#include "level/LevelManager.h"

#include "ads/AdsManager.h"
#include "ads/Data.h"
#include "camera/CameraMove.h"
#include "core/GameManager.h"
#include "core/PrefsManager.h"
#include "damage/TVX_Damage.h"
#include "driving/CarShadow.h"
#include "driving/NewSpeedometer.h"
#include "driving/TVX_CarController.h"
#include "driving/TVX_ChaseCamera.h"
#include "driving/TVX_MobileButtons.h"
#include "level/GamePlayManager.h"
#include "level/LevelManagerParts.h"
#include "level/LevelProperties.h"
#include "level/OW_LevelData.h"
#include "level/UiManager.h"
#include "missions/CheckPointLevel.h"
#include "missions/CheckPointTrigger.h"
#include "missions/DoorTrigger.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Resources.h"
#include "platform/SafeIndex.h"
#include "platform/UI.h"
#include "platform/store/KeyValueStore.h"
#include "platform/traffic/TrafficSpawner.h"
#include "platform/vehicle/VehicleCamera.h"
#include "platform/vehicle/VehicleController.h"

using namespace level_manager;

// LevelManager in the open world: the start on foot or in a car, getting in
// and out of cars, changing car, missions and the saved place to come back to.

void LevelManager::BuildOpenWorld(int level) {
    auto* ui = Ui();
    const int selected = CarForThisScene();
    OW_LevelData* start = AtRef(OpenWorldLevelsData, level, "LevelManager.OpenWorldLevelsData");
    Transform* carPos = start ? start->CarPos.get() : nullptr;
    if (!carPos) {
        Debug::LogError("open-world start point " + std::to_string(level) +
                        " has no car pose; nothing built");
        return;
    }
    // A return to the open world (1) creates a real car and drives it straight away. Any other
    // value only places the parked look-alike at the start and leaves the player on foot.
    if (PrefsManager::fromOpenWorld() == 1) {
        GameObject* car = CreateCar(selected, carPos->position(), carPos->rotation());
        if (!car) return;
        fromopenworld = true;
        auto* gm = GameManager::instance.get();
        if (gm && gm->OpenworldPoseSaved)
            car->transform()->SetPositionAndRotation(gm->OpenworldPlayerPos,
                                                     Quaternion::Euler(gm->OpenworldPlayerRot));
        else
            Debug::LogWarning("no open-world return pose was saved; the car starts at the start point");
        Show(OpenWorldEnv, true);
        auto* tvx = TvxOf(car);
        if (auto* m = Manager()) m->SetPlayerSettings(tvx, false, false);
        SetKinematic(tvx, false);
        setDriveCar();
        PlayerIsInCar = true;
        // The selected car is now the real one, so its parked look-alike is hidden or the same car
        // would be seen twice.
        if (auto* trigger = AtRef(OpenWorldCarModels, selected, "LevelManager.OpenWorldCarModels"))
            Show(trigger->DummyCar, false);
    } else {
        DoorTrigger* trigger = AtRef(OpenWorldCarModels, selected, "LevelManager.OpenWorldCarModels");
        GameObject* dummy = trigger ? trigger->DummyCar.get() : nullptr;
        if (!dummy) {
            Debug::LogError("car " + std::to_string(selected) + " has no parked look-alike; nothing built");
            return;
        }
        trigger->SetDefaultos();
        // On this path CurrentPlayer holds the parked look-alike, as no real car has been created
        // yet.
        CurrentPlayer = dummy;
        dummy->transform()->SetPositionAndRotation(carPos->position(), carPos->rotation());
        SetKinematic(dummy, false);
        // The lift is added after the placing above, which would otherwise overwrite it. A car
        // pose at height 2 puts the truck at 3.
        if (selected == kMonsterTruck)
            dummy->transform()->SetPosition(dummy->transform()->position() + Vector3(0, 1, 0));
        if (auto* human = HumanCharacter.get()) {
            if (auto* chr = start->ChrPos.get())
                human->transform()->SetPositionAndRotation(chr->position(),
                                                           Quaternion::Euler(chr->localEulerAngles()));
            // On foot from the start: the gameplay camera follows the walker until a car is driven.
            if (auto* m = Manager())
                if (auto* follow = m->CarCameraMove.get()) follow->target = human->transform();
        }
        Show(OpenWorldEnv, true);
        if (ui) ui->ModeEvent(PrefsManager::OpenWorld, ProgressionStatus::Start, "Start", 0);
    }
    if (ui) {
        Show(ui->DistanceBar, true);
        ui->EnableMiniMap();
        Show(ui->MobileButton, true);
    }
}

// Swaps the walking and driving controls together, so that one set is hidden as the other is
// shown. With no human character the walking controls are left untouched.
void LevelManager::changeControlles(bool CarControlles) {
    if (HumanCharacter.get())
        for (auto& w : HumanControlles) Show(w, !CarControlles);
    CarControls(CarControlles);
}

void LevelManager::CarControls(bool status) {
    for (auto& w : carControlles) Show(w, status);
}

// Offers the car at a door, or withdraws the offer when Car is null. While CanChangeCar is false
// both kinds of call are ignored, so the stored trigger and the door button stay as they were.
void LevelManager::DetectingPlayer(DoorTrigger* Car) {
    if (!CanChangeCar) return;
    auto* ui = Ui();
    if (!Car) {
        DoorTriggerPlayerCar.reset();
        if (ui) Show(ui->DoorButton, false);
        return;
    }
    DoorTriggerPlayerCar = Car;
    CarSelectFromMobile = false;
    CarShadow* shadow = Car->ThisCarShadow.get();
    // The shadow counts cars from 1 and the rest of the code from 0: a shadow with carindex 4
    // gives car 3. ThiscarIndex is used without that shift.
    CurrentCarIndex = shadow ? shadow->carindex - 1 : Car->ThiscarIndex;
    const bool neverOwned = !Prefs::HasKey(PrefsManager::PlayerKey(CurrentCarIndex));
    Show(AdIconEnterCar, neverOwned && CurrentCarIndex != PrefsManager::SelectedPlayer());
    if (ui) Show(ui->DoorButton, true);
}

// Changes car at once when the chosen car is owned or already selected, and otherwise asks for a
// rewarded video. Until that pays, only the pending choice has been recorded.
void LevelManager::DriveCar(bool FromMobile) {
    (void)FromMobile;
    if (!CanChangeCar) return;
    // The choice is copied before any video runs. Walking up to another door meanwhile changes
    // CurrentCarIndex and CarSelectFromMobile, but the change that was asked for stays in these
    // copies.
    CarChangeFromMobile = CarSelectFromMobile;
    pendingCar_ = CurrentCarIndex;
    if (Owned(CurrentCarIndex) || CurrentCarIndex == PrefsManager::SelectedPlayer()) {
        RewardCarChange();
        return;
    }
    // Not owned: lent for this drive by a video. The selection is written only
    // when the video pays, so an unpaid one leaves nothing for the next scene.
    Data::AdType = 11;
    if (auto* ads = AdsManager::Insatance.get()) ads->ShowRewardedAd();
}

// Notes where the driven car stands at the moment of choosing, because RewardCarChange creates the
// new car at that pose. On foot the old values stay, and RewardCarChange later stops for want of a
// driven car.
void LevelManager::ChangeCarInMob(int carIndex) {
    if (auto* car = ActiveCar()) {
        currentpos = car->transform()->position();
        CurrentRot = Quaternion::Euler(car->transform()->localEulerAngles());
    }
    CurrentCarIndex = carIndex;
    CarSelectFromMobile = true;
    DriveCar(false);
}

// Carries out the change held in pendingCar_. A change from the phone replaces the driven car at
// the pose noted by ChangeCarInMob; a change at a door takes the car that waits there. Both paths
// then meet in setDriveCar and the switch to driving controls.
void LevelManager::RewardCarChange() {
    if (pendingCar_ < 0) {
        Debug::LogWarning("a car change was paid with no car on offer; nothing changes");
        return;
    }
    // Taken and cleared in one go, so a second reward without a new offer ends in the warning
    // above instead of repeating the change.
    const int carNumber = pendingCar_;
    pendingCar_ = -1;
    PrefsManager::SetSelectedPlayer(carNumber);
    // Shuts DetectingPlayer and DriveCar for three seconds, until CanChangeCarDelay opens them
    // again. Without the pause a new change could start while this one settles.
    CanChangeCar = false;
    Invoke("CanChangeCarDelay", 3);
    auto* m = Manager();
    auto* ui = Ui();
    const bool openWorld = IsMode(PrefsManager::OpenWorld);

    if (CarChangeFromMobile) {
        TVX_CarController* driven = ActiveCar();
        if (!driven) {
            Debug::LogWarning("a car change from the phone needs a driven car; nothing changes");
            return;
        }
        if (openWorld) {
            // The number has to be read while the old car still exists. It finds the look-alike
            // that takes the car's place, and dummyref keeps it for the distance check after the
            // new car is made.
            const int drivenNumber = CarIndexOf(driven);
            if (auto* old = AtRef(OpenWorldCarModels, drivenNumber, "LevelManager.OpenWorldCarModels")) {
                old->ResetDummyCarPos();
                dummyref = drivenNumber;
                SetKinematic(old->DummyCar.get(), true);
            }
            if (auto* damage = DamageOf(driven)) Show(damage->Funnel, true);
            if (auto* next = AtRef(OpenWorldCarModels, carNumber, "LevelManager.OpenWorldCarModels"))
                Show(next->DummyCar, false);
        }
        driven->StopNos();
        GameObject* oldCar = driven->gameObject();
        // Destroy takes effect only at the end of the frame, so the old car is hidden first;
        // otherwise both cars would stand in the same spot until then.
        oldCar->SetActive(false);
        GameObject* car = CreateCar(carNumber, currentpos, CurrentRot);
        // This can follow CreateCar because ForgetCar clears a reference only if it still names
        // the old car; those already moved on to the new one are kept.
        ForgetCar(driven);
        Object::Destroy(oldCar);
        auto* tvx = TvxOf(car);
        SetKinematic(tvx, false);
        if (m) m->SetPlayerSettings(tvx, false, IsMode(PrefsManager::ArenaMode));
        // Outside the arena, the look-alike of the car just left is given the new car to measure
        // its distance from. Nothing is measured when the new car has the same number as the one
        // left.
        if (!IsMode(PrefsManager::ArenaMode) && car && CarIndexOf(tvx) != dummyref)
            if (auto* watcher = AtRef(OpenWorldCarModels, dummyref, "LevelManager.OpenWorldCarModels"))
                if (auto* dummy = watcher->DummyCar.get())
                    watcher->checkdistance(dummy->transform(), car->transform());
    } else if (auto* trigger = DoorTriggerPlayerCar.get()) {
        // A door with a look-alike gets a real car created at the look-alike's pose. A door
        // without one hands over the car it already refers to.
        if (auto* dummy = trigger->DummyCar.get()) {
            dummy->SetActive(false);
            // True means the player goes from one car straight into another, so the walker is not
            // put back on the street in between.
            if (trigger->FromCar && PlayerIsInCar) DisableCurrentCar(true);
            CreateCar(carNumber, dummy->transform()->position(), dummy->transform()->rotation());
        } else {
            if (PlayerIsInCar) DisableCurrentCar(trigger->FromCar);
            if (auto* own = trigger->Car.get()) CurrentPlayer = own->gameObject();
        }
        auto* tvx = TvxOf(CurrentPlayer.get());
        if (m) m->SetPlayerSettings(tvx, false, false);
        SetKinematic(tvx, false);
        if (m)
            if (auto* follow = m->CarCameraMove.get())
                if (!follow->gameObject()->activeSelf()) follow->gameObject()->SetActive(true);
    } else {
        Debug::LogWarning("a car change with no door trigger and not from the phone; nothing changes");
        return;
    }
    if (ui) {
        Show(ui->warning, false);
        Show(ui->missWheel, false);
    }
    // Reached only with a change made: the refusals above return earlier, so they leave
    // PlayerIsInCar and the controls alone.
    setDriveCar();
    PlayerIsInCar = true;
    changeControlles(true);
    if (openWorld) {
        if (ui) ui->EnableMiniMap();
    } else if (ui) {
        Show(ui->CarExitButton, false);
    }
}

void LevelManager::CanChangeCarDelay() { CanChangeCar = true; }

// False means the player gets out on foot instead of moving to another car.
void LevelManager::ExitCar() { DisableCurrentCar(false); }

// Drops the references that the camera, buttons, speedometers and this class hold to a car about
// to be destroyed. Each is compared with the car first, so one that names another car is left
// alone. Destroying the car is left to the caller.
void LevelManager::ForgetCar(TVX_CarController* car) {
    if (!car) return;
    // Destruction lands at the end of the frame: nothing may reach the car before then.
    if (auto* m = Manager()) {
        if (m->activePlayerVehicle.get() == car) m->activePlayerVehicle.reset();
        if (auto* follow = m->CarCameraMove.get())
            if (follow->target.get() == car->transform()) follow->target.reset();
        if (auto* chase = m->TVX_Camera_.get())
            if (auto* cam = chase->camera.get())
                if (cam->playerCar.get() == car->controller.get()) cam->playerCar.reset();
    }
    if (auto* buttons = TvxMobileButtonSC.get())
        if (buttons->carControllers.get() == car) buttons->carControllers.reset();
    if (auto* buttons = TVX_MobileButtons::instance.get())
        if (buttons->carControllers.get() == car) buttons->carControllers.reset();
    if (auto* ui = Ui()) {
        for (auto* meter : {ui->Speedometer.get(), ui->ArenaSpeedometer.get()})
            if (meter && meter->carController.get() == car) meter->carController.reset();
    }
    if (CurrentPlayer.get() == car->gameObject()) CurrentPlayer.reset();
    if (currentSpawnedCar.get() == car->gameObject()) currentSpawnedCar.reset();
}

// Hides the driven car, parks its look-alike at the same pose and destroys the real one. With
// fromCar true the walker, the controls and PlayerIsInCar are not touched, since the caller goes
// on to set up the next car.
void LevelManager::DisableCurrentCar(bool fromCar) {
    TVX_CarController* car = ActiveCar();
    auto* ui = Ui();
    if (!car) {
        Debug::LogWarning("no driven car to leave");
        return;
    }
    car->ExitCar();
    GameObject* carObject = car->gameObject();
    carObject->SetActive(false);
    // One pose serves both the parked look-alike and, on foot, the place of the walker.
    const Vector3 pos = car->transform()->position();
    const Quaternion rot = car->transform()->rotation();
    if (auto* trigger = AtRef(OpenWorldCarModels, CarIndexOf(car), "LevelManager.OpenWorldCarModels")) {
        if (auto* dummy = trigger->DummyCar.get()) {
            dummy->transform()->SetPositionAndRotation(pos, rot);
            dummy->SetActive(true);
            // A kinematic body is not moved by forces, so the parked look-alike stays where it was
            // put.
            SetKinematic(dummy, true);
            trigger->EnableDummy();
        }
    }
    if (!fromCar) {
        if (auto* human = HumanCharacter.get()) {
            // The step is four units along the world's x axis, not along the car's own side. A car
            // at (10, 0, 5) puts the walker at (14, 0, 5), whichever way it faces.
            human->transform()->SetPosition(pos + Vector3(4, 0, 0));
            if (auto* traffic = TrafficSpawner.get()) traffic->target = human->transform();
            // On foot the gameplay camera follows the walker.
            if (auto* m = Manager())
                if (auto* follow = m->CarCameraMove.get()) follow->target = human->transform();
        }
        changeControlles(false);
        PlayerIsInCar = false;
        if (ui) ui->EnableMiniMap();
        if (auto* human = HumanCharacter.get()) human->tag = "Player";
        if (ui)
            if (auto* mob = ui->MobilePanel.get(); mob && mob->activeSelf()) ui->disableMob();
    }
    ForgetCar(car);
    Object::Destroy(carObject);
    if (ui) {
        Show(ui->warning, false);
        Show(ui->missWheel, false);
        Show(ui->DoorButton, false);
    }
}

// Keeps a pose in GameManager for BuildOpenWorld and ContinueOpenWorld, which test
// OpenworldPoseSaved before they use it. The rotation is stored as Euler angles and turned back
// with Quaternion::Euler.
void LevelManager::saveOpenWorldData() {
    auto* gm = GameManager::instance.get();
    if (!gm) {
        Debug::LogWarning("no game manager to keep the open-world return pose");
        return;
    }
    if (auto* car = ActiveCar()) {
        gm->OpenworldPlayerPos = car->transform()->position();
        gm->OpenworldPlayerRot = car->transform()->eulerAngles();
        gm->OpenWorldPlayerCarindex = getActiveCarIndex();
        gm->OpenworldPoseSaved = true;
        return;
    }
    // On foot: where the selected car waits, as an open-world car or as its parked look-alike.
    const int selected = PrefsManager::SelectedPlayer();
    Transform* parked = nullptr;
    // Once the list of instantiated cars has entries, the look-alikes are not consulted, even if
    // the entry for the selected car is empty.
    if (!InstantiatedCars.empty()) {
        if (auto* car = AtRef(InstantiatedCars, selected, "LevelManager.InstantiatedCars"))
            parked = car->transform();
    } else if (auto* door = AtRef(OpenWorldCarModels, selected, "LevelManager.OpenWorldCarModels")) {
        if (auto* dummy = door->DummyCar.get()) parked = dummy->transform();
    }
    if (!parked) {
        Debug::LogWarning("car " + std::to_string(selected) +
                          " waits nowhere in the open world; the return pose stays as it was");
        return;
    }
    gm->OpenworldPlayerPos = parked->position();
    gm->OpenworldPlayerRot = parked->eulerAngles();
    gm->OpenWorldPlayerCarindex = selected;
    gm->OpenworldPoseSaved = true;
}

// Gives carindex as the shadow stores it, which is one more than CarIndexOf gives for the same
// car. The result is 0 when the active car is not in InstantiatedCars or has no shadow.
int LevelManager::getActiveCarIndex() {
    auto* car = ActiveCar();
    for (auto& r : InstantiatedCars)
        if (auto* c = r.get(); c && c == car)
            if (auto* s = ShadowOf(c)) return s->carindex;
    return 0;
}

// Copies each scene car under AllCars, remembers its start pose and hides the source. An empty
// entry is skipped without advancing num, so funnels go to the cars actually copied: if num starts
// at 0 and the second entry is empty, the third car gets funnel 1.
void LevelManager::instantiateaOpenWorldCars() {
    for (auto& r : OpenWorldCars) {
        auto* source = r.get();
        if (!source) continue;
        Transform* st = source->transform();
        GameObject* copy = Instantiate(source->gameObject(), st->position(), st->rotation(),
                                       AllCars.get() ? AllCars.get()->transform() : nullptr);
        auto* tvx = TvxOf(copy);
        // Added even when the copy has no controller, which keeps one list entry for each copy.
        InstantiatedCars.push_back(tvx);
        if (tvx) {
            tvx->StartPos = st->position();
            tvx->StartRotation = st->rotation();
            if (auto* damage = DamageOf(tvx)) damage->Funnel = AtRef(Funnels, num, "LevelManager.Funnels");
        }
        source->gameObject()->SetActive(false);
        ++num;
    }
}

// Replaces the current car with a new one of the selected number. It is created at a random arena
// spawn point, and outside arena mode it is then moved to the car pose of the current open-world
// level.
void LevelManager::InstantiateCar() {
    // The old car is held here and destroyed last. If no spawn point or no new car is found, the
    // method returns before anything is done to it.
    Ref<GameObject> old = CurrentPlayer;
    auto* arena = ArenaEnv.get();
    Transform* spawn = nullptr;
    if (arena && !arena->SpawnPoints.empty())
        spawn = AtRef(arena->SpawnPoints, Random::Range(0, static_cast<int>(arena->SpawnPoints.size())),
                      "ArenaEnv.SpawnPoints");
    if (!spawn) {
        Debug::LogError("no arena spawn point for the replacement car");
        return;
    }
    GameObject* car = CreateCar(PrefsManager::SelectedPlayer(), spawn->position(), spawn->rotation());
    if (!car) return;
    auto* tvx = TvxOf(car);
    if (auto* oldCar = TvxOf(old.get())) ForgetCar(oldCar);
    CurrentPlayer = car;
    if (auto* m = Manager()) m->SetPlayerSettings(tvx, false, true);
    if (!IsMode(PrefsManager::ArenaMode)) {
        auto* start =
            AtRef(OpenWorldLevelsData, PrefsManager::CurrentLevel(), "LevelManager.OpenWorldLevelsData");
        if (auto* pose = start ? start->CarPos.get() : nullptr)
            car->transform()->SetPositionAndRotation(pose->position(), pose->rotation());
    }
    setDriveCar();
    if (auto* o = old.get()) Object::Destroy(o);
}

// Changes nothing and only answers and logs. A race needs a first gate, a start and a driven car.
bool LevelManager::CanStartCheckPointMission(int level) const {
    auto* mission = AtRef(CheckPointMissions, level, "LevelManager.CheckPointMissions");
    if (!mission) return false;
    if (mission->Triggers.empty() || !mission->Triggers.front().get()) {
        Debug::LogWarning("checkpoint race " + std::to_string(level) +
                          " has no first gate; it does not start");
        return false;
    }
    if (!mission->SpawnPoint.get()) {
        Debug::LogWarning("checkpoint race " + std::to_string(level) + " has no start; it does not start");
        return false;
    }
    if (!ActiveCar()) {
        Debug::LogWarning("a checkpoint race needs a car to drive; it does not start on foot");
        return false;
    }
    return true;
}

void LevelManager::StartCheckPointMission(int level) {
    // Checked first: a race that cannot run leaves the open world as it is.
    if (!CanStartCheckPointMission(level)) return;
    // Direct indexing relies on the check just above, which has already found a mission at this
    // index.
    auto* mission = CheckPointMissions[static_cast<size_t>(level)].get();
    // Clears the open world before the race is shown, so that offers and parked cars do not stand
    // on the course.
    StartOWMission(ActiveCar());
    mission->gameObject()->SetActive(true);
    if (auto* traffic = TrafficSpawner.get()) Show(traffic->trafficParent, false);
    changeControlles(true);
    if (auto* car = ActiveCar())
        if (auto* spawn = mission->SpawnPoint.get()) {
            car->transform()->SetPositionAndRotation(spawn->position(),
                                                     Quaternion::Euler(spawn->localEulerAngles()));
            // A race starts from a standstill, however the car rolled into the offer.
            if (auto* vc = car->controller.get()) vc->SetSpeed(0);
        }
    if (auto* ui = Ui()) Show(ui->CarExitButton, false);
}

// Hides the offers, funnels and parked look-alikes for the length of a mission. ContinueOpenWorld
// is its counterpart, and something newly hidden here has to be shown again there.
void LevelManager::StartOWMission(TVX_CarController* SelectedCar) {
    (void)SelectedCar;
    Show(AllMissionTriggers, false);
    Show(AllFunnels, false);
    if (auto* ui = Ui()) {
        Show(ui->MobileButton, false);
        Show(ui->CarExitButton, false);
    }
    for (auto& r : OpenWorldCarModels)
        if (auto* t = r.get()) Show(t->DummyCar, false);
}

// Brings the open world back after a mission. Each step on the car allows for there being none, so
// it also works on foot.
void LevelManager::ContinueOpenWorld() {
    auto* car = ActiveCar();
    if (car) car->gameObject()->SetActive(true);
    Show(AllMissionTriggers, true);
    Show(AllFunnels, true);
    if (auto* traffic = TrafficSpawner.get()) Show(traffic->trafficParent, true);
    if (auto* rb = RigidOf(car)) rb->drag = 0.1f;
    if (auto* ui = Ui()) {
        Show(ui->CarExitButton, true);
        Show(ui->MobileButton, true);
    }
    // After hunting the method stops here: the look-alikes are not reset or shown, and the car is
    // not moved to the saved pose.
    if (CurrentMission == MissionType::Hunting) return;
    // The driven car's look-alike stays hidden. With five models and car 3 driven, 0, 1, 2 and 4
    // come back; on foot the number is -1, which matches no index, so none is held back.
    const int driven = CarIndexOf(car);
    for (size_t i = 0; i < OpenWorldCarModels.size(); ++i) {
        auto* t = OpenWorldCarModels[i].get();
        if (!t || static_cast<int>(i) == driven) continue;
        t->ResetDummyCarPos();
        Show(t->DummyCar, true);
    }
    if (auto* gm = GameManager::instance.get(); gm && gm->OpenworldPoseSaved && car) {
        car->transform()->SetPositionAndRotation(gm->OpenworldPlayerPos,
                                                 Quaternion::Euler(gm->OpenworldPlayerRot));
        // Put down at rest: whatever it did before it was hidden is over.
        if (auto* vc = car->controller.get()) vc->SetSpeed(0);
    }
}
