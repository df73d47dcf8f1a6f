/*
 * Turns a car between driven and parked, and watches over it while driven. SetCarForDrive and
 * ExitCar are the two switches: they flip the physics body, damage, shadow, minimap marker and
 * engine sound together. While enabled, Update handles drag, flip recovery and the distance total,
 * and FixedUpdate measures jumps from the InAir flag that CheckGround refreshes. Distance and
 * jumps both compare positions between steps, so code that moves the car calls ForgetPosition
 * afterwards, and MovedByCode catches moves that did not.
 */
#include "driving/TVX_CarController.h"

#include <algorithm>

#include "camera/CustomCameraAngle.h"
#include "camera/RotationController.h"
#include "core/PrefsManager.h"
#include "damage/CarDamageController.h"
#include "damage/TVX_Damage.h"
#include "driving/CarShadow.h"
#include "driving/TVX_MobileButtons.h"
#include "level/GamePlayManager.h"
#include "level/LevelManager.h"
#include "level/UiManager.h"
#include "missions/JumpCounter.h"
#include "platform/Audio.h"
#include "platform/GameObject.h"
#include "platform/Time.h"
#include "platform/minimap/MinimapMarker.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/vehicle/VehicleAIController.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleSettings.h"

namespace {
// The car's origin sits on the ground under its middle: the ground probe starts
// this far up the car so it never begins at or below the surface.
constexpr float kProbeLift = 1.0f;
// Clearance above which the car counts as airborne; hops over kerbs and bumps stay below it.
constexpr float kInAirHeight = 3.5f;
constexpr float kProbeLength = 10000;

bool InOpenWorld() { return PrefsManager::GetGameMode() == PrefsManager::OpenWorld; }
}  // namespace

// Fills only the references that are still empty, so those set beforehand are kept.
void TVX_CarController::Awake() {
    if (!controller) controller = GetComponent<VehicleController>();
    if (!CarDamageControllerSC)
        if (auto* holder = CarDamageController_.get())
            CarDamageControllerSC = holder->GetComponent<CarDamageController>();
}

// Runs again each time the car is taken for driving, since ExitCar disables the component. The
// wheel colliders come on for every car; the button panel is told only about cars without an AI
// driver, and only with mobile controls.
void TVX_CarController::OnEnable() {
    enableCollider();
    if (GetComponent<VehicleAIController>()) return;
    if (VehicleSettings::controllerType != VehicleSettings::ControllerType::Mobile) return;
    if (auto* panel = TVX_MobileButtons::instance.get()) panel->GetVehicles();
}

void TVX_CarController::Start() {
    // The mask has to be set before the first CheckGround, which casts its ray against it.
    if (auto* gpm = GamePlayManager::Instance.get()) groundLayerMask = gpm->groundLayerMask;
    CheckGround();
    // The ground probe serves the jump measurement, which is the player's: a
    // car the AI drives needs neither.
    aiDriven_ = GetComponent<VehicleAIController>() != nullptr;
    // InAir is renewed five times a second, so it can lag the real take-off or landing by up to
    // 0.2 s.
    if (!aiDriven_) InvokeRepeating(&TVX_CarController::CheckGround, 0.2f, 0.2f, "CheckGround");
}

// Flip recovery runs before the distance record: a respawn resets previousLoc, so its lift adds
// nothing to the distance.
void TVX_CarController::Update() {
    ApplyDragRule();
    FlipRecovery();
    if (recordDistance) RecordDistance();
    if (auto* health = CarDamageControllerSC.get())
        if (auto* wind = health->Wind.get()) {
            auto* vc = controller.get();
            wind->SetActive(vc && vc->speed > 150);
        }
}

void TVX_CarController::FixedUpdate() {
    if (!aiDriven_) MeasureJump();
}

void TVX_CarController::ApplyDragRule() {
    auto* vc = controller.get();
    // Drag is left alone while the car cannot be controlled.
    if (!vc || !vc->canControl) return;
    auto* rb = vc->rigid.get();
    if (!rb) return;
    // Coasting cars slow quickly; this also ends the short drag dip at nitro start.
    rb->drag = (vc->gasInput == 0 && !startNos && isgrounded()) ? 0.5f : 0.05f;
}

void TVX_CarController::FlipRecovery() {
    auto* vc = controller.get();
    if (!vc) return;
    auto* rb = vc->rigid.get();
    // A parked car is kinematic and is skipped, as is one still moving at speed 5 or more.
    if (!rb || rb->isKinematic || vc->speed >= 5) return;
    const float roll = transform()->eulerAngles().z;
    // Angles run from 0 to 360, so a roll of -70 reads as 290 and counts as flipped, while -30
    // reads as 330 and does not.
    if (roll > 60 && roll < 300) {
        flipTimer += Time::deltaTime;
        if (flipTimer > 3) RespawnCar();
    }
}

// Called once per physics step. In the air it keeps the take-off point and the flight time; on the
// ground it turns a long enough flight into a result, once.
void TVX_CarController::MeasureJump() {
    const Vector3 here = transform()->localPosition();
    // A teleport would look like a huge jump, so the measurement starts over and the ground is
    // probed at the new place at once instead of at the next repeat.
    if (stepPosKnown_ && MovedByCode(lastStepPos_, here, Time::fixedDeltaTime)) {
        ResetJump();
        CheckGround();
    }
    lastStepPos_ = here;
    stepPosKnown_ = true;

    if (InAir) {
        inAirTime += Time::fixedDeltaTime;
        // Only the first airborne step stores the take-off point; later steps must not move it.
        if (!pointstratcheck) {
            pointstratcheck = true;
            jumpstartpos = here;
        }
        // More than half a second in the air arms the result, which is then taken on the first
        // step with InAir false.
        if (inAirTime > 0.5f) calculateJump = true;
        return;
    }
    if (!calculateJump || !InOpenWorld()) return;
    // Cleared before the tests below, so a landing that shows nothing is not looked at again on
    // the next step.
    calculateJump = false;
    inAirTime = 0;
    pointstratcheck = false;
    // Straight-line distance from take-off to landing, height difference included.
    totaljump = Vector3::Distance(jumpstartpos, here);
    auto* lm = LM.get();
    // Shown values are a tenth of the distance: 15 gives 1.5 and is dropped, 40 gives 4. LM is set
    // in SetCarForDrive, so no jump is shown before that.
    if (!lm || totaljump / 10 <= 1.5f || lm->IsContainerLevelPlaying) return;
    if (auto* ui = UiManager::instance.get())
        if (auto* counter = ui->JumpCounter.get()) counter->SetValues(totaljump / 10);
}

// Makes this the driven car. The lookups come first because the later steps use what they find,
// and each step skips a part the car lacks.
void TVX_CarController::SetCarForDrive() {
    // The object must be active before the marker lookup, which without an argument searches
    // active children only.
    gameObject()->SetActive(true);
    if (!ThisCarShaddow) ThisCarShaddow = GetComponent<CarShadow>();
    if (!thisCarDamage) thisCarDamage = GetComponent<TVX_Damage>();
    if (!minimapMarker) minimapMarker = gameObject()->GetComponentInChildren<MinimapMarker>();
    if (!thisCarCustomCarAngle) thisCarCustomCarAngle = GetComponent<CustomCameraAngle>();
    LM = LevelManager::instance;

    if (auto* holder = CarDamageController_.get()) holder->SetActive(true);
    if (auto* angle = thisCarCustomCarAngle.get()) angle->setCamera();
    if (auto* shadow = ThisCarShaddow.get()) shadow->startShadow();
    CarCharacter(true);
    if (auto* damage = thisCarDamage.get())
        if (auto* funnel = damage->Funnel.get()) funnel->SetActive(false);

    auto* vc = controller.get();
    // ExitCar leaves the body kinematic; forces and gravity move it again only after this.
    if (vc)
        if (auto* rb = vc->rigid.get()) rb->isKinematic = false;
    if (auto* damage = thisCarDamage.get()) damage->enabled = true;
    enabled = true;
    if (vc) vc->enabled = true;

    if (auto* health = CarDamageControllerSC.get()) {
        health->UpdateHealthUI();
        health->CheckDamage();
    }

    if (auto* marker = minimapMarker.get()) {
        marker->enabled = true;
        if (auto* ui = UiManager::instance.get()) marker->sprite = ui->playerSprite;
        // Larger and with a higher order than the size 20 and order 3 a parked car gets in
        // ExitCar.
        marker->size = Vector3(28, 0, 28);
        marker->order = 4;
    }

    if (vc) vc->StartEngine();
    // Distance counts for the player only, so a car with an AI driver never starts the record
    // here.
    if (!GetComponent<VehicleAIController>()) startRcordDistance();
    if (vc)
        if (auto* off = vc->engineOffSound.get()) off->enabled = true;
}

// Parks the car and undoes most of SetCarForDrive. Nitro is stopped first, while the car is still
// enabled and under control.
void TVX_CarController::ExitCar() {
    StopNos();
    if (auto* marker = minimapMarker.get()) {
        if (auto* ui = UiManager::instance.get()) marker->sprite = ui->carSprite;
        marker->size = Vector3(20, 0, 20);
        marker->order = 3;
    }

    auto* vc = controller.get();
    Rigidbody* rb = vc ? vc->rigid.get() : nullptr;
    // A kinematic body ignores forces, so the parked car stays put when hit.
    if (rb) rb->isKinematic = true;
    if (!isgrounded() && rb) {
        // Left in mid-air: let it fall straight down, then settle it on the ground.
        rb->constraints = RigidbodyConstraints::FreezePositionX;
        rb->constraints = RigidbodyConstraints::FreezePositionZ;
        rb->isKinematic = false;
        if (!ThisRotationController) ThisRotationController = GetComponent<RotationController>();
        if (auto* rc = ThisRotationController.get()) rc->resetPOsToGround();
    }

    if (auto* health = CarDamageControllerSC.get())
        if (auto* wind = health->Wind.get(); wind && wind->activeSelf()) wind->SetActive(false);
    if (auto* damage = thisCarDamage.get()) damage->enabled = false;
    if (auto* shadow = ThisCarShaddow.get())
        if (auto* lights = shadow->Lights.get()) lights->SetActive(false);
    CarCharacter(false);
    if (auto* holder = CarDamageController_.get()) holder->SetActive(true);

    if (vc) {
        // The speed is zeroed before the controller is disabled, so no old reading remains on the
        // parked car.
        vc->SetSpeed(0);
        vc->enabled = false;
    }
    // Ends Update and FixedUpdate, and with them the distance count, although recordDistance stays
    // set.
    enabled = false;
    if (auto* shadow = ThisCarShaddow.get()) shadow->DisableShadow();
    if (vc)
        if (auto* off = vc->engineOffSound.get()) off->enabled = false;
}

void TVX_CarController::CarCharacter(bool status) {
    if (auto* damage = thisCarDamage.get())
        if (auto* figure = damage->CarChacter.get()) figure->SetActive(status);
}

// Goes through the button panel; without a panel, or when no nitro is running, nothing happens.
void TVX_CarController::StopNos() {
    if (!startNos) return;
    if (auto* panel = TVX_MobileButtons::instance.get()) panel->StopNos();
}

// Looks at the front wheels only; a car without a controller counts as not grounded.
bool TVX_CarController::isgrounded() {
    auto* vc = controller.get();
    return vc && vc->FrontWheelsGrounded();
}

// Lifts the car by 3 and stands it upright, keeping only its heading. A car without a body, or a
// kinematic one, is left where it is.
void TVX_CarController::RespawnCar() {
    auto* vc = controller.get();
    Rigidbody* rb = vc ? vc->rigid.get() : nullptr;
    if (!rb || rb->isKinematic) return;
    Transform* t = transform();
    t->SetPositionAndRotation(t->position() + Vector3(0, 3, 0), Quaternion::Euler(0, t->eulerAngles().y, 0));
    flipTimer = 0;
    ++respawns;
    ForgetPosition();
}

// Starting from the present position keeps any move made while parked out of the total.
void TVX_CarController::startRcordDistance() {
    previousLoc = transform()->localPosition();
    recordDistance = true;
}

void TVX_CarController::RecordDistance() {
    const Vector3 here = transform()->localPosition();
    float step = Vector3::Distance(previousLoc, here);
    // A jump made by code adds nothing, yet previousLoc still moves on below, so the next frame
    // measures from the new place.
    if (MovedByCode(previousLoc, here, Time::deltaTime)) step = 0;
    // The total is kept in PrefsManager, not in this car, so it continues when the player changes
    // cars.
    const float total = PrefsManager::TotalDistance_() + step;
    PrefsManager::SetTotalDistance_(total);
    // Position units are taken as metres: a total of 2500 shows as 2.5.
    distanceInKilometers = total / 1000;
    previousLoc = here;
    if (auto* ui = UiManager::instance.get()) ui->UpdateDistanceTxt(distanceInKilometers);
}

void TVX_CarController::ResetPos() {
    transform()->SetPositionAndRotation(StartPos, StartRotation);
    // Must follow the move, as it takes the new position as the starting point for distance and
    // jumps.
    ForgetPosition();
    if (auto* damage = thisCarDamage.get()) {
        if (auto* funnel = damage->Funnel.get()) funnel->SetActive(true);
    } else {
        thisCarDamage = GetComponent<TVX_Damage>();
    }
}

void TVX_CarController::enableCollider() {
    auto* vc = controller.get();
    if (!vc) return;
    for (auto& w : vc->wheels)
        if (auto* wc = w.wheelCollider.get()) wc->enabled = true;
}

void TVX_CarController::CheckGround() {
    RaycastHit hit;
    // The probe follows the car's own down axis, so it leans with the car on a slope.
    const Vector3 down = -transform()->up();
    const Vector3 from = transform()->position() - down * kProbeLift;
    const bool found = Physics::Raycast(from, down, &hit, kProbeLength, groundLayerMask);
    // The lift is taken off again: a hit at 4.6 means a clearance of 3.6 and the car is in the
    // air, a hit at 4.2 means 3.2 and it is not. No hit at all counts as in the air.
    InAir = !found || hit.distance - kProbeLift > kInAirHeight;
}

// Call it after the car has been moved by code. Both remembered positions take the new place, so
// neither the distance nor the jump measurement sees the move.
void TVX_CarController::ForgetPosition() {
    const Vector3 here = transform()->localPosition();
    previousLoc = here;
    lastStepPos_ = here;
    stepPosKnown_ = true;
    ResetJump();
    CheckGround();
}

void TVX_CarController::ResetJump() {
    inAirTime = 0;
    calculateJump = false;
    pointstratcheck = false;
}

// Tells a teleport from driving by how far the car could have gone in dt. At 30 units per second
// and a 0.02 s step the reach is 2 * 30 * 0.02 + 0.5 = 1.7. A slow car, or one without a body,
// gets the minimum of 1.
bool TVX_CarController::MovedByCode(Vector3 from, Vector3 to, float dt) const {
    float speed = 0;
    if (auto* vc = controller.get())
        if (auto* rb = vc->rigid.get()) speed = rb->velocity().magnitude();
    // Generous: a step can end faster than it began, and several steps share a frame.
    const float reach = std::max(1.0f, 2.0f * speed * dt + 0.5f);
    return Vector3::Distance(from, to) > reach;
}
