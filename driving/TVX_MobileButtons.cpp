/*
 * Turns the on-screen pedals, wheel and tilt into the driven car's inputs, and runs a nitro burn
 * from the button press to the empty gauge. Start takes the steering scheme, or switches the panel
 * off when the controls are not mobile. Update then lays out the controls, reads them, writes the
 * car's vehicle controller and drains the gauge. StartNoS and StopNos bracket a burn and keep the
 * car's startNos in step with the panel's useNos and UsingNos. The stock of charges lives in
 * PrefsManager, and NosCheck shows it.
 */
#include "driving/TVX_MobileButtons.h"

#include <algorithm>
#include <string>

#include "ads/AdsManager.h"
#include "ads/Data.h"
#include "camera/CameraMove.h"
#include "core/PrefsManager.h"
#include "damage/CarDamageController.h"
#include "driving/TVX_CarController.h"
#include "driving/TVX_ChaseCamera.h"
#include "level/ActiveCar.h"
#include "level/GamePlayManager.h"
#include "level/LevelManager.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Time.h"
#include "platform/UI.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/PedalButton.h"
#include "platform/vehicle/SteeringWheel.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleSettings.h"

namespace {
const StaticReset kStatics([] { TVX_MobileButtons::instance.reset(); });
}  // namespace

namespace {
// Taken off once per Update while a burn runs, so a full gauge of 1 lasts about 400 frames (1 /
// 0.0025).
constexpr float kGaugeDrain = 0.0025f;

bool IsMobile() { return VehicleSettings::controllerType == VehicleSettings::ControllerType::Mobile; }

GameObject* ObjectOf(const Component* c) { return c ? c->gameObject() : nullptr; }

bool Shown(const Component* c) {
    auto* go = ObjectOf(c);
    return go && go->activeSelf();
}

RectTransform* RectOf(const Component* c) { return c ? c->GetComponent<RectTransform>() : nullptr; }

void PlaceAt(PedalButton* button, Vector3 pos) {
    if (auto* rt = RectOf(button)) rt->anchoredPosition = Vector2(pos.x, pos.y);
}
}  // namespace

void TVX_MobileButtons::Awake() {
    instance = this;
    // The listener holds a Ref, not a bare this, so an event that comes after the panel is gone
    // finds null and does nothing.
    Ref<TVX_MobileButtons> self = this;
    carUpdatedListener_ = LevelManager::CarUpdatedEvent.AddListener([self](TVX_CarController* car) {
        if (auto* panel = self.get()) panel->UpdateCar(car);
    });
}

void TVX_MobileButtons::OnDisable() {
    if (carUpdatedListener_ == 0) return;
    LevelManager::CarUpdatedEvent.RemoveListener(carUpdatedListener_);
    carUpdatedListener_ = 0;
}

void TVX_MobileButtons::Start() {
    if (IsMobile()) {
        // Must be read before the first MaintainLayout, because the tilt layout moves the brake
        // and the other two put it back from this value.
        if (auto* rt = RectOf(brakeButton.get()))
            orgBrakeButtonPos = Vector3(rt->anchoredPosition.x, rt->anchoredPosition.y, 0);
        GamePlayManager_ = GamePlayManager::Instance;
        if (auto* gpm = GamePlayManager_.get()) carControllers = gpm->activePlayerVehicle;
        // The scheme the player chose in the menu.
        ChangeController(PrefsManager::Controls());
        NosCheck();
        return;
    }
    for (auto* b : {gasButton.get(), leftButton.get(), rightButton.get(), brakeButton.get(),
                    handbrakeButton.get(), NOSButton.get()})
        Show(b, false);
    Show(steeringWheel.get(), false);
    if (auto* gear = gearButton.get()) gear->SetActive(false);
    enabled = false;
}

// Runs each frame, so the wheel and button layouts restore the brake only at the moment their
// control goes from hidden to shown. If both flags are set, the wheel wins and tilt is cleared.
void TVX_MobileButtons::MaintainLayout() {
    auto* wheel = steeringWheel.get();
    auto* brake = brakeButton.get();
    auto* left = leftButton.get();
    auto* right = rightButton.get();
    if (VehicleSettings::useSteeringWheel) {
        VehicleSettings::useAccelerometer = false;
        if (wheel && !Shown(wheel)) {
            Show(wheel, true);
            PlaceAt(brake, orgBrakeButtonPos);
        }
        Show(left, false);
        Show(right, false);
    } else if (VehicleSettings::useAccelerometer) {
        VehicleSettings::useSteeringWheel = false;
        // Tilt hides the left button, and the brake takes over its place.
        if (auto* rt = RectOf(left))
            PlaceAt(brake, Vector3(rt->anchoredPosition.x, rt->anchoredPosition.y, 0));
        Show(wheel, false);
        Show(left, false);
        Show(right, false);
    } else {
        if (wheel && Shown(wheel)) Show(wheel, false);
        if (left && !Shown(left)) {
            PlaceAt(brake, orgBrakeButtonPos);
            Show(left, true);
        }
        if (right && !Shown(right)) Show(right, true);
    }
}

void TVX_MobileButtons::Update() {
    auto* car = carControllers.get();
    if (!car) {
        carControllers = ActivePlayerCar();
        return;
    }
    if (!stopTVX) MaintainLayout();

    gasInput = GetInput(gasButton.get());
    brakeInput = GetInput(brakeButton.get());
    leftInput = GetInput(leftButton.get());
    rightInput = GetInput(rightButton.get());
    handbrakeInput = GetInput(handbrakeButton.get());
    if (auto* wheel = steeringWheel.get()) steeringWheelInput = wheel->input;
    gyroInput =
        VehicleSettings::useAccelerometer ? Input::acceleration().x * VehicleSettings::tiltSensitivity : 0;

    const float nos = GetInput(NOSButton.get());
    if (nos > 0) gasInput = 1;
    // An untouched button gives 0, which is raised to 1, a half press gives 2.5 and a full press
    // 5. Pressing it also forces full gas above.
    NOSInput = std::clamp(nos * 5, 1.0f, 5.0f);

    if (auto* vc = car->controller.get()) {
        vc->gasInput = gasInput;
        vc->brakeInput = brakeInput;
        // Right counts as positive: right 1 with left 0.25 gives 0.75, to which wheel and tilt are
        // added. The sum is not clamped here.
        vc->steerInput = rightInput - leftInput + steeringWheelInput + gyroInput;
        vc->handbrakeInput = handbrakeInput;
        vc->boostInput = NOSInput;
    }

    // The burn belongs to the gameplay manager's driven car, which can differ from the car that
    // has just received the inputs.
    auto* active = ActiveCar();
    if (!active || !active->startNos) return;
    auto* gauge = nosFillImage.get();
    if (gauge) gauge->fillAmount -= kGaugeDrain;
    if (auto* vc = active->controller.get(); vc && vc->speed < vc->maxspeed)
        if (auto* rb = vc->rigid.get()) rb->SetVelocity(rb->velocity() + vc->transform()->forward() * 0.1f);
    // No gauge reads as an empty one.
    if (!gauge || gauge->fillAmount < kGaugeDrain) StopNos();
}

void TVX_MobileButtons::UpdateCar(TVX_CarController* newcar) { carControllers = newcar; }

// Sets only the flags; the controls on screen follow at the next MaintainLayout. An index such as
// 3 leaves the current scheme as it was.
void TVX_MobileButtons::ChangeController(int index) {
    switch (index) {
        case 0:
            VehicleSettings::useAccelerometer = false;
            VehicleSettings::useSteeringWheel = false;
            break;
        case 1:
            VehicleSettings::useAccelerometer = true;
            VehicleSettings::useSteeringWheel = false;
            break;
        case 2:
            VehicleSettings::useSteeringWheel = true;
            VehicleSettings::useAccelerometer = false;
            break;
        default:
            break;
    }
}

void TVX_MobileButtons::OnClickNosButton() {
    if (PrefsManager::Nos() > 0) {
        StartNoS();
        return;
    }
    if (auto* ads = AdsManager::Insatance.get()) {
        Data::AdType = 12;
        ads->ShowRewardedAd();
    }
}

// Falls back from the cached manager to the global one, and then to the panel's own car. The
// result can still be null, so callers check it.
TVX_CarController* TVX_MobileButtons::ActiveCar() const {
    GamePlayManager* gpm = GamePlayManager_.get();
    if (!gpm) gpm = GamePlayManager::Instance.get();
    if (gpm)
        if (auto* car = gpm->activePlayerVehicle.get()) return car;
    return carControllers.get();
}

Camera* TVX_MobileButtons::NitroCamera(bool& career) const {
    const std::string mode = PrefsManager::GetGameMode();
    // Set before the first return, so the caller has the mode even when no camera is found.
    career = mode == PrefsManager::CareerMode || mode == PrefsManager::ArenaMode;
    GamePlayManager* gpm = GamePlayManager_.get();
    if (!gpm) gpm = GamePlayManager::Instance.get();
    if (!gpm) return nullptr;
    if (career) {
        auto* chase = gpm->TVX_Camera_.get();
        return chase ? chase->GetComponent<Camera>() : nullptr;
    }
    auto* follow = gpm->CarCameraMove.get();
    if (!follow) return nullptr;
    if (auto* cam = follow->thisCamera.get()) return cam;
    return follow->GetComponent<Camera>();
}

void TVX_MobileButtons::StartNoS() {
    auto* car = ActiveCar();
    // Either flag blocks a second start, so repeated clicks during a burn spend one charge only.
    if ((car && car->startNos) || useNos) return;
    auto* vc = car ? car->controller.get() : nullptr;
    Rigidbody* rb = vc ? vc->rigid.get() : nullptr;

    if (auto* button = NosButton.get()) button->interactable = false;
    if (rb) rb->drag = 0.01f;
    if (car) {
        car->startNos = true;
        if (vc) vc->useNOS = true;
        if (auto* health = car->CarDamageControllerSC.get()) health->NosStatus(true);
    }
    useNos = true;
    UsingNos = true;
    boostInput = 1;
    PrefsManager::SetNos(PrefsManager::Nos() - 1);

    if (rb && vc) {
        // Added to the present velocity along the car's nose: a car going straight ahead at 20
        // leaves at 45 in the open world and at 35 in other modes.
        const float kick = PrefsManager::GetGameMode() == PrefsManager::OpenWorld ? 25.0f : 15.0f;
        rb->SetVelocity(rb->velocity() + vc->transform()->forward() * kick);
    }

    bool career = false;
    auto* cam = NitroCamera(career);
    if (!cam) return;
    auto* blur = cam->GetComponent<MotionBlur>();
    if (!blur) return;
    blur->enabled = true;
    // Career and arena go to a fixed 72. Elsewhere the view widens from where it stands, for
    // example 60 to 77, and StopNos takes the same 17 off again. A camera without motion blur
    // returned above and keeps its view.
    StartCoroutine(ChangeCameraFOV(career ? 72.0f : cam->fieldOfView + 17, cam));
}

// Call it only for a running burn: outside career and arena each call takes 17 off the current
// field of view. Clearing startNos is what ends the drain in Update, and clearing useNos lets
// StartNoS run again.
void TVX_MobileButtons::StopNos() {
    auto* car = ActiveCar();
    if (car) {
        car->startNos = false;
        if (auto* vc = car->controller.get()) vc->useNOS = false;
    }
    boostInput = 0;
    if (car)
        if (auto* health = car->CarDamageControllerSC.get()) health->NosStatus(false);
    UsingNos = false;

    bool career = false;
    if (auto* cam = NitroCamera(career))
        if (auto* blur = cam->GetComponent<MotionBlur>()) {
            blur->enabled = false;
            StartCoroutine(ChangeCameraFOV(career ? 60.0f : cam->fieldOfView - 17, cam));
        }

    if (auto* gauge = nosFillImage.get()) gauge->fillAmount = PrefsManager::Nos() < 1 ? 0.0f : 1.0f;
    useNos = false;
    if (auto* button = NosButton.get()) button->interactable = true;
    NosCheck();
}

void TVX_MobileButtons::RewardedNos() {
    // The long long 5 widens the sum, so a stock near the int limit does not overflow before
    // Saturated receives it.
    PrefsManager::SetNos(PrefsManager::Saturated(PrefsManager::Nos() + 5LL));
    NosCheck();
}

// Any stock above zero refills the gauge to 1. StartNoS does not call this, so the label still
// counts the burning charge until StopNos refreshes it.
void TVX_MobileButtons::NosCheck() {
    const int stock = PrefsManager::Nos();
    auto* gauge = nosFillImage.get();
    auto* label = NosCountsText.get();
    auto* badge = WatchVidImage.get();
    if (stock <= 0) {
        if (gauge) gauge->enabled = false;
        if (label) label->text = "X0";
        if (badge) badge->SetActive(true);
        return;
    }
    if (gauge) {
        gauge->enabled = true;
        gauge->fillAmount = 1;
    }
    if (label) label->text = "x" + std::to_string(stock);
    if (badge) badge->SetActive(false);
}

float TVX_MobileButtons::GetInput(PedalButton* button) { return button ? button->input : 0.0f; }

void TVX_MobileButtons::GetVehicles() {
    if (auto* car = ActivePlayerCar()) carControllers = car;
}

// Moves linearly from the view found at the start: 60 to 72 stands at 66 after 0.75 s. The camera
// is looked up again after each wait because it may be gone by then, and the last line lands
// exactly on val.
Routine TVX_MobileButtons::ChangeCameraFOV(float val, Ref<Camera> camera_) {
    auto* cam = camera_.get();
    if (!cam) co_return;
    const float start = cam->fieldOfView;
    constexpr float kDuration = 1.5f;
    float elapsed = 0;
    while (elapsed < kDuration) {
        cam = camera_.get();
        if (!cam) co_return;
        cam->fieldOfView = start + Mathf::Clamp01(elapsed / kDuration) * (val - start);
        elapsed += Time::deltaTime;
        co_await end_of_frame();
    }
    if ((cam = camera_.get())) cam->fieldOfView = val;
}
