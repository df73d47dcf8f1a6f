/*
 * Places the gameplay camera behind its target car. FixedUpdate eases the heading and height, and
 * Update combines them with the input rotation into a position, which a sphere cast may shorten. A
 * running unhooked shot takes precedence over this, and a ModeAngle other than 0 leaves the camera
 * where it was put. Update also runs down the fade that OnGUI draws. Both update methods return at
 * once without a target, which the destruction shot relies on.
 */
#include "camera/CameraMove.h"

#include <cmath>

#include "camera/CameraShaker.h"
#include "core/Utils.h"
#include "damage/CarDamageController.h"
#include "driving/TVX_CarController.h"
#include "level/ActiveCar.h"
#include "level/UiManager.h"
#include "platform/Assets.h"
#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/Gui.h"
#include "platform/Time.h"
#include "platform/UI.h"
#include "platform/physics/Physics.h"
#include "platform/vehicle/VehicleController.h"

namespace {
constexpr float kNearClip = 0.65f;
constexpr float kNearClipClose = 0.1f;
constexpr float kFieldOfView = 60;
constexpr float kPullFieldOfView = 64;
constexpr Vector3 kStartView{9.01f, -110, 0};
// The spring-back snaps to zero once every axis is this close.
constexpr float kSettled = 0.1f;
constexpr float kSpringTime = 0.6f;
constexpr float kSpringMaxSpeed = 80;
constexpr float kFadeFull = 1.5707964f;
constexpr float kFadeRate = 1.4f;
constexpr float kDecrocheLength = 25;
constexpr Vector3 kBlastMove{-7, 4, 0};
constexpr float kBlastMoveTime = 1.5f;
constexpr float kBlastControllerDelay = 2;

// The sine is the height against one unit backwards, then the vector is scaled to length 1: 30
// degrees gives (0, 0.5, -1), which becomes about (0, 0.447, -0.894). Callers can therefore
// multiply it directly by a distance.
Vector3 BackwardUp(float elevationDegrees) {
    return Vector3(0, std::sin(elevationDegrees * Mathf::Deg2Rad), -1).normalized();
}

}  // namespace

// Looks the camera up on first use and keeps it; callers still check for null.
Camera* CameraMove::Cam() {
    if (!thisCamera) thisCamera = GetComponent<Camera>();
    return thisCamera.get();
}

void CameraMove::Awake() {
    if (auto* cam = Cam()) cam->nearClipPlane = kNearClip;
    backwardUp = BackwardUp(AngleDefault);
    elevation_ = AngleDefault;
}

void CameraMove::OnEnable() {
    // The cut: a black flash whenever the camera is switched on.
    auto* ui = UiManager::instance.get();
    Image* black = ui ? ui->BlackScreen.get() : nullptr;
    if (!black) return;
    // The callbacks run after this method has returned, so they hold a Ref and check it again
    // before touching the image.
    Ref<Image> screen = black;
    black->gameObject()->SetActive(true);
    // Ends a flash still in progress; otherwise its tweens would compete with the new ones when
    // the camera is switched on twice in quick succession.
    KillTweensOf(black);
    DOFade(black, 0.98f, 0.5f).OnComplete([screen] {
        if (auto* img = screen.get())
            DOFade(img, 0, 0.7f).OnComplete([screen] {
                if (auto* done = screen.get()) done->gameObject()->SetActive(false);
            });
    });
}

void CameraMove::Start() {
    // A target set beforehand stays when there is no active player car. rotateView and backwardUp
    // must be set before InitFollow, which reads both through FollowDirection.
    if (auto* car = ActivePlayerCar()) target = car->transform();
    rotateView = kStartView;
    backwardUp = BackwardUp(AngleDefault);
    if (auto* car = target.get()) InitFollow(car);
}

// Takes the car's values without damping, so the first frames do not sweep in from heading 0 and
// height 0. The heading comes first because FollowDirection uses it.
void CameraMove::InitFollow(Transform* car) {
    currentRotationAngle = car->eulerAngles().y;
    targetPosition = car->position() + Vector3(0, UpDefault, 0);
    normalCam = targetPosition + FollowDirection() * DistanceDefault;
    currentHeight = normalCam.y;
    initialised_ = true;
}

// Turns backwardUp by the eased heading plus the input rotation. With rotateView at zero the
// result points behind and above the car.
Vector3 CameraMove::FollowDirection() const {
    const Quaternion follow =
        Quaternion::Euler(rotateView.x, currentRotationAngle + rotateView.y, rotateView.z);
    return follow * backwardUp;
}

void CameraMove::FixedUpdate() {
    Transform* car = target.get();
    if (!car) return;
    if (!initialised_) InitFollow(car);
    // Uses the look-at point left by the last Update or InitFollow, and the heading before this
    // step eases it.
    normalCam = targetPosition + FollowDirection() * DistanceDefault;
    const float heading = car->eulerAngles().y;
    if (DynamicCam) {
        // LerpAngle takes the short way round, so 350 to 10 degrees passes through 0. At a damping
        // of 0.13 a gap of 10 degrees closes by 1.3 in one step.
        currentRotationAngle =
            Mathf::LerpAngle(currentRotationAngle, heading, Mathf::Clamp01(rotationDamping));
        currentHeight = Mathf::Lerp(currentHeight, normalCam.y, Mathf::Clamp01(heightDamping));
    } else {
        currentRotationAngle = heading;
        currentHeight = normalCam.y;
    }
}

void CameraMove::Update() {
    Transform* car = target.get();
    if (!car) return;
    if (!initialised_) InitFollow(car);
    const float followDistance = DistanceDefault;
    // Starts from AngleDefault every frame, so switching isFollowPitch off drops the pitch-based
    // elevation at once.
    elevation_ = AngleDefault;
    backwardUp = BackwardUp(AngleDefault);
    targetPosition = car->position() + Vector3(0, UpDefault, 0);

    if (isDecroching) {
        distDecroching += Time::fixedDeltaTime;
        // Once distDecroching reaches 25 the position holds, but the camera stays on this shot
        // until StopDecroche. The length of decrocheDir scales the speed.
        if (distDecroching < kDecrocheLength) decrochePos += decrocheDir * (Time::fixedDeltaTime * 0.5f);
        transform()->SetPosition(decrochePos);
        transform()->LookAt(decrocheView);
    } else if (ModeAngle == 0) {
        FollowPlacement(car, followDistance);
    }

    if (timeFade > 0) timeFade = Mathf::Max(0.0f, timeFade - kFadeRate * Time::fixedDeltaTime);
}

void CameraMove::FollowPlacement(Transform* car, float followDistance) {
    // Spring the input rotation back to the rear view.
    if (isRetourAngleNormal && isRotation) {
        // All three axes must be close before the snap, and clearing velocity lets the next spring
        // start from rest. The start yaw of -110 needs at least about 1.4 s to get here at the cap
        // of 80 degrees per second.
        if (std::fabs(rotateView.x) < kSettled && std::fabs(rotateView.y) < kSettled &&
            std::fabs(rotateView.z) < kSettled) {
            rotateView = Vector3::zero();
            velocity = Vector3::zero();
            if (defaultrotation) {
                Tweens::To([this] { return rotateView.x; }, [this](float v) { rotateView.x = v; },
                           TargetRotation, 0.01f)
                    .SetTarget(this);
            }
            // Stops the spring, which would otherwise pull the TargetRotation tilt back to zero.
            // setRotate turns it on again.
            isRotation = false;
        } else {
            rotateView = Vector3::SmoothDamp(rotateView, Vector3::zero(), velocity, kSpringTime,
                                             kSpringMaxSpeed, Time::deltaTime);
        }
    }

    if (isFollowPitch) {
        // Euler x reads 0..360; a nose-up car is near 360 and must count as negative.
        const float pitch = Utils::Angle180(car->eulerAngles().x);
        // With limits of -30 and 30 and AngleDefault at 19, a car pitched 10 degrees nose-up gives
        // 9, and one pitched 20 nose-down gives 39, cut to 30.
        elevation_ = Mathf::Clamp(pitch + AngleDefault, minPitchAngle, maxPitchAngle);
        backwardUp = BackwardUp(elevation_);
    }

    const Vector3 direction = FollowDirection();
    targetPosition = car->position() + Vector3(0, UpDefault, 0) + car->right() * RightDefault;
    Vector3 desired = targetPosition + direction * followDistance;
    // The height comes from the eased value, so the camera lags behind when the car climbs or
    // drops, and its distance from the look-at point can differ from followDistance.
    desired.y = currentHeight;

    Transform* self = transform();
    const Vector3 toDesired = desired - targetPosition;
    Vector3 lookAt = targetPosition;
    RaycastHit hit;
    // A zero-length offset has no direction to cast along, so it skips the cast.
    if (toDesired.sqrMagnitude() > 1e-8f &&
        Physics::SphereCast(targetPosition, radiusCam, toDesired, &hit, followDistance, layerMask)) {
        // Goes straight to the hit without blending, since easing could leave the camera inside
        // the wall for some frames. hit.distance is where the sphere's centre stops, which keeps
        // about radiusCam of clearance.
        self->SetPosition(targetPosition + toDesired.normalized() * hit.distance);
        // Pulled in close, the point above the car would leave the car below the
        // picture: look lower, down to the car itself when right at the wall.
        if (followDistance > 0)
            lookAt = Vector3::Lerp(car->position(), targetPosition, hit.distance / followDistance);
    } else {
        // At 100 frames per second or fewer the factor is 1 and the camera lands on the spot; at
        // 200 it covers half the gap each frame.
        self->SetPosition(Vector3::Lerp(self->position(), desired, Mathf::Min(1.0f, 100 * Time::deltaTime)));
    }
    self->LookAt(lookAt);
}

void CameraMove::OnGUI() {
    if (timeFade <= 0) return;
    const Color saved = GUI::color;
    // timeFade starts near pi/2, where the sine is 1 and the overlay opaque, and falls to 0, where
    // it is clear.
    GUI::color = Color(1, 1, 1, std::sin(timeFade));
    GUI::DrawTexture(Rect(0, 0, static_cast<float>(Screen::width), static_cast<float>(Screen::height)),
                     fadeTexture ? fadeTexture->name : std::string());
    // GUI::color is shared, so later drawing would inherit the fade's alpha if it were not
    // restored.
    GUI::color = saved;
}

void CameraMove::setRotate(Vector3 rotate) {
    rotateView += rotate;
    // Only the lower pitch is limited, and only in follow mode: -15 plus an input of -10 gives
    // -25, raised to -22 by default.
    if (ModeAngle == 0 && rotateView.x < minAngle) rotateView.x = minAngle;
    isRotation = true;
}

void CameraMove::setResetView(bool b) { isRetourAngleNormal = b; }

void CameraMove::SetAngle(float angleY) {
    AngleDefault = angleY;
    // Refreshed here as well, so a physics step before the next Update already uses the new angle.
    backwardUp = BackwardUp(AngleDefault);
}

void CameraMove::ChangeAngleCam(int mode) {
    ModeAngle = mode;
    // ModeAngle keeps even an unlisted value, which stops the follow placement, but the lens and
    // flare settings stay untouched.
    if (mode < 0 || mode > 2) return;
    if (mode == 2) {
        transform()->SetPosition(FreePosition());
        if (target) transform()->LookAt(targetPosition);
    }
    if (auto* cam = Cam()) {
        cam->nearClipPlane = mode == 1 ? kNearClipClose : kNearClip;
        cam->fieldOfView = kFieldOfView;
    }
    if (auto* flare = flayerLayer.get()) flare->enabled = mode != 1;
}

void CameraMove::careerModeCameraSetting() {
    UpDefault = 0.34f;
    DistanceDefault = 7.77f;
    AngleDefault = 17.67f;
    isFollowPitch = true;
}

void CameraMove::PullEffect(bool pull) {
    Camera* cam = Cam();
    if (!cam) return;
    // A pull and its release drive the same field of view, so the running tween must end before
    // the other starts.
    pullTween_.Kill();
    pullTween_ = pull ? DOFieldOfView(cam, kPullFieldOfView, 0.7f) : DOFieldOfView(cam, kFieldOfView, 0.4f);
}

void CameraMove::SetFade() { timeFade = kFadeFull; }

void CameraMove::DecrocheAndGo(Vector3 pos, Vector3 view, Vector3 dir) {
    isDecroching = true;
    decrochePos = pos;
    decrocheView = view;
    decrocheDir = dir;
    distDecroching = 0;
    SetFade();
}

void CameraMove::StopDecroche(bool fade) {
    isDecroching = false;
    if (fade) SetFade();
}

void CameraMove::OnCarBlast() {
    TVX_CarController* car = ActivePlayerCar();
    if (car)
        if (auto* health = car->CarDamageControllerSC.get()) health->cameraIsFar = true;
    // With the target gone, Update and FixedUpdate return early and no longer overwrite the camera
    // position that the rig move and the shake now control.
    target.reset();
    isFollowPitch = false;
    if (auto* rig = CameraParent.get()) {
        Transform* pivot = rig->transform();
        // Detached with its world pose kept, the rig no longer moves with its former parent; the
        // camera then joins it without a jump.
        pivot->SetParent(nullptr, true);
        transform()->SetParent(pivot, true);
        DOLocalMove(pivot, pivot->localPosition() + kBlastMove, kBlastMoveTime);
    }
    // Enabling the component is what starts the shake.
    if (auto* shaker = GetComponent<CameraShaker>()) shaker->enabled = true;
    StartCoroutine(DisableCarController(car));
}

Vector3 CameraMove::FreePosition() {
    Transform* car = target.get();
    // Without a target, switching to mode 2 leaves the camera where it is.
    if (!car) return transform()->position();
    const int s1 = Utils::nbRandomSens();
    const int s2 = Utils::nbRandomSens();
    const int a = Utils::nbRandom(5);
    const int b = Utils::nbRandom(10);
    const int c = Utils::nbRandom(10);
    return car->position() + Vector3::up() * static_cast<float>(5 + a) +
           car->forward() * static_cast<float>((5 + b) * s1) +
           car->right() * static_cast<float>((5 + c) * s2);
}

Routine CameraMove::DisableCarController(Ref<TVX_CarController> car) {
    co_await wait_seconds(kBlastControllerDelay);
    // Read again after the wait, because the car may be gone by then; an empty Ref from the start
    // also ends here.
    if (auto* c = car.get()) {
        if (auto* vc = c->controller.get()) vc->enabled = false;
        c->enabled = false;
    }
}
