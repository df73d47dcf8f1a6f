/*
 * Drives one shadow plane that belongs to the level and is lent to whichever car is being driven.
 * startShadow borrows the plane, Update places it on the ground below the car each frame, and
 * DisableShadow gives it up. In career and demolition mode Start borrows it at once; in the open
 * world that waits until the car is taken for driving. There Update also switches the minimap
 * marker of a car that is not being driven.
 */
#include "driving/CarShadow.h"

#include "core/GameManager.h"
#include "core/PrefsManager.h"
#include "core/Utils.h"
#include "driving/TVX_CarController.h"
#include "level/GamePlayManager.h"
#include "level/LevelManager.h"
#include "platform/GameObject.h"
#include "platform/Rendering.h"
#include "platform/Time.h"
#include "platform/minimap/MinimapMarker.h"

namespace {
constexpr float kRayLift = 1;
constexpr float kRayLength = 20;
// Ground distance assumed when the ray finds nothing.
constexpr float kNoGround = 100;
// The plane floats this far above the ground so it never sinks into it.
constexpr float kAboveGround = 0.06f;
constexpr float kTiltInverseSpeed = 6;
}  // namespace

void CarShadow::Start() {
    if (!thisTransform) thisTransform = transform();
    if (auto* gm = GameManager::instance.get()) LowMemoryDevice = gm->LowMemoryDevice;
    if (!LevelManager::instance) return;
    const std::string mode = PrefsManager::GetGameMode();
    if (mode == PrefsManager::OpenWorld) {
        isOpenWorld = true;
        // The true argument includes inactive children, so a marker that is switched off is found
        // too.
        minimapMarker = gameObject()->GetComponentInChildren<MinimapMarker>(true);
        gamePlayManager = GamePlayManager::Instance;
    } else if (mode == PrefsManager::CareerMode || mode == PrefsManager::DemolitionMode) {
        startShadow();
    }
}

void CarShadow::startShadow() {
    newPosition = Vector3::zero();
    auto* lm = LevelManager::instance.get();
    GameObject* plane = lm ? lm->FakeShadow.get() : nullptr;
    if (!plane) return;
    ombrePlane = plane->transform();
    if (plane->transform()->childCount() > 0)
        if (auto* r = plane->transform()->GetChild(0)->gameObject()->GetComponent<Renderer>())
            if (r->material()) {
                material = r->materials.front();
                newColor = material->color();
            }
    plane->SetActive(true);
    if (auto* lights = Lights.get()) lights->SetActive(true);
}

// Only the reference is dropped: the plane stays active where it is, and the next car's
// startShadow picks it up.
void CarShadow::DisableShadow() {
    ombrePlane.reset();
    if (auto* lights = Lights.get()) lights->SetActive(false);
}

void CarShadow::Update() {
    if (!LevelManager::instance || LowMemoryDevice) return;
    Transform* car = thisTransform.get();
    if (!car) return;

    time += Time::deltaTime;
    // The distance check runs once per CheckDistanceTime, not each frame. It comes before the
    // plane test below because a parked car has no plane and would return there.
    if (time >= CheckDistanceTime) {
        time = 0;
        // A parked car shows on the minimap only near the driven one.
        auto* gm = isOpenWorld ? gamePlayManager.get() : nullptr;
        auto* driven = gm ? gm->activePlayerVehicle.get() : nullptr;
        if (driven && driven->transform() != car) {
            distanceToPlayer = Vector3::Distance(car->position(), driven->transform()->position());
            if (auto* marker = minimapMarker.get()) marker->enabled = distanceToPlayer < ItemEnableDis;
        }
    }

    Transform* plane = ombrePlane.get();
    if (!plane) return;
    const Vector3 lifted = car->position() + Vector3(0, kRayLift, 0);
    RaycastHit ground;
    if (Physics::Raycast(lifted, Vector3::down(), &ground, kRayLength, _layerMask)) {
        hit = ground;
        distance = ground.distance;
    } else {
        // A miss leaves hit untouched, so the tilt below keeps following the last surface found
        // while the plane drops far below the car.
        distance = kNoGround;
    }
    // The distance counts from the lifted point. With the car at height 5 and ground at 4.9, the
    // ray starts at 6 and measures 1.1, so the plane lands at 6 - 1.04 = 4.96, just above the
    // ground.
    newPosition = lifted - Vector3(0, distance - kAboveGround, 0);
    plane->SetPosition(newPosition + OffSet);
    const Vector3 up = Utils::SmoothVector(plane->up(), hit.normal, kTiltInverseSpeed);
    // Setting the tilt from scratch discards last frame's heading, so the turn below does not add
    // up. That turn is about the plane's own up axis and leaves the smoothed tilt unchanged.
    plane->SetRotation(Quaternion::FromToRotation(Vector3::up(), up));
    plane->Rotate(Vector3::up(), car->localEulerAngles().y, Space::Self);
}
