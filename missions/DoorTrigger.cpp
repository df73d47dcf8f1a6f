/*
 * Reports to LevelManager when a walker or another driven car enters or leaves a parked car's
 * zone, and shows or hides the dummy standing there. Awake records the dummy's pose, then Start
 * links the zone with its real car. checkdistance hides the dummy while the given car is near and
 * starts a once-a-second check that brings the dummy back when that car is far. FixedUpdate moves
 * the zone only with a visible dummy, so with the dummy hidden distances are still measured from
 * the parking spot.
 */
#include "missions/DoorTrigger.h"

#include "core/LayerTable.h"
#include "driving/CarShadow.h"
#include "driving/TVX_CarController.h"
#include "level/ActiveCar.h"
#include "level/LevelManager.h"
#include "platform/GameObject.h"
#include "platform/Layers.h"
#include "platform/Log.h"
#include "platform/SafeIndex.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace {
constexpr float kNearDistance = 10;
constexpr float kZoneHeight = 1;

int GroundMask() {
    int mask = LayerMask::GetMask({"Ground"});
    // A mask of 0 would let the rays hit nothing, so the layer table's bit takes over when the
    // name yields none.
    return mask ? mask : LayerMask::Bit(Layers::Ground);
}
}  // namespace

void DoorTrigger::Awake() { SetDefaultos(); }

void DoorTrigger::Start() {
    LM = LevelManager::instance;
    if (!Car.get())
        // A scene whose zones carry look-alikes may have no parked real cars at all.
        if (auto* lm = LM.get(); lm && !lm->OpenWorldCars.empty())
            Car = AtRef(lm->OpenWorldCars, ThiscarIndex, "LevelManager.OpenWorldCars");
    if (auto* car = Car.get()) {
        car->ThisDoortrigger = this;
        // A shadow already set on the zone wins; Offers later compares its carindex with that of
        // the driven car.
        if (!ThisCarShadow.get()) {
            ThisCarShadow = car->ThisCarShaddow;
            if (!ThisCarShadow.get()) ThisCarShadow = car->GetComponent<CarShadow>();
        }
    }
}

void DoorTrigger::FixedUpdate() {
    if (auto* d = DummyCar.get(); d && d->activeInHierarchy()) FollowDummy();
}

// Walkers are accepted by tag alone; a car must be the active one, differ from this zone's Car and
// carry another carindex. fromCar is written only when the answer is true.
bool DoorTrigger::Offers(GameObject& entrant, bool& fromCar) const {
    // A hidden dummy is a car that is not parked here (it is being driven).
    if (DummyCar.assigned() && !(DummyCar.get() && DummyCar.get()->activeInHierarchy())) return false;
    if (entrant.CompareTag(playerTag)) {
        fromCar = false;
        return true;
    }
    TVX_CarController* driven = ActivePlayerCar();
    if (entrant.layer != Layers::PlayerCar || !driven || driven == Car.get() || !LM.get()) return false;
    // The real car of this very zone coming back is no change of car either.
    auto* shadow =
        driven->ThisCarShaddow.get() ? driven->ThisCarShaddow.get() : driven->GetComponent<CarShadow>();
    auto* mine = ThisCarShadow.get();
    if (shadow && mine && shadow->carindex == mine->carindex) return false;
    fromCar = true;
    return true;
}

void DoorTrigger::OnTriggerEnter(Collider& other) {
    bool fromCar = false;
    if (!Offers(*other.gameObject(), fromCar)) return;
    auto* lm = LM.get() ? LM.get() : LevelManager::instance.get();
    if (!lm) return;
    FromCar = fromCar;
    // ActivePlayerCar is not null here: Offers sets fromCar only after finding a driven car.
    if (fromCar) Debug::Log(ActivePlayerCar()->gameObject()->name);
    lm->DetectingPlayer(this);
}

// Unlike entry, leaving does not look at the dummy, so a zone whose dummy was hidden in the
// meantime still withdraws its offer.
void DoorTrigger::OnTriggerExit(Collider& other) {
    GameObject& leaver = *other.gameObject();
    const bool walker = leaver.CompareTag(playerTag);
    TVX_CarController* driven = ActivePlayerCar();
    const bool car = leaver.layer == Layers::PlayerCar && driven && driven != Car.get();
    if (!walker && !car) return;
    if (auto* lm = LM.get() ? LM.get() : LevelManager::instance.get()) lm->DetectingPlayer(nullptr);
}

void DoorTrigger::SetDefaultos() {
    // Only the first pose found is kept. Without a dummy the flag stays false, so a later call can
    // still record one.
    if (PositionIsSet) return;
    auto* dummyCar = DummyCar.get();
    if (!dummyCar) return;
    PositionIsSet = true;
    DefaultPos = dummyCar->transform()->position();
    DefaultRot = dummyCar->transform()->rotation();
    rb = dummyCar->GetComponent<Rigidbody>();
}

void DoorTrigger::ResetDummyCarPos() {
    auto* dummyCar = DummyCar.get();
    if (!dummyCar) return;
    dummyCar->transform()->SetPositionAndRotation(DefaultPos, DefaultRot);
    // Moves the zone at once, even for a hidden dummy, which FixedUpdate would pass over.
    FollowDummy();
}

void DoorTrigger::FollowDummy() {
    // The zone stands where its dummy is parked, its middle a metre up.
    if (auto* dummyCar = DummyCar.get(); dummyCar && !transform()->IsChildOf(dummyCar->transform()))
        transform()->SetPosition(dummyCar->transform()->position() + Vector3(0, kZoneHeight, 0));
}

void DoorTrigger::checkdistance(Transform* Dummy, Transform* Actual) {
    dummy = Dummy;
    Actual_ = Actual;
    if (Actual && Vector3::Distance(Actual->position(), transform()->position()) < kNearDistance) {
        if (auto* d = DummyCar.get()) d->SetActive(false);
        // Drops an earlier repeat first, so that repeated calls do not stack several checks.
        CancelInvoke("StartCheckDistance");
        InvokeRepeating("StartCheckDistance", 1, 1);
    } else if (auto* d = DummyCar.get()) {
        d->SetActive(true);
    }
}

void DoorTrigger::StartCheckDistance() {
    if (!Actual_.get())
        if (auto* car = ActivePlayerCar()) Actual_ = car->transform();
    Transform* actual = Actual_.get();
    // A car 9 away starts the check and is looked at each second; at 11 the check ends and the
    // dummy returns. At exactly 10 a running check goes on, but a new one does not start.
    if (!actual || Vector3::Distance(actual->position(), transform()->position()) > kNearDistance)
        cancelcheking();
}

void DoorTrigger::cancelcheking() {
    CancelInvoke("StartCheckDistance");
    if (auto* d = DummyCar.get()) d->SetActive(true);
}

void DoorTrigger::EnableDummy() {
    FollowDummy();
    RaycastHit down;
    if (!Physics::Raycast(transform()->position(), Vector3::down(), &down, 10000, GroundMask())) return;
    Rigidbody* body = rb.get();
    if (!body)
        if (auto* d = DummyCar.get()) body = d->GetComponent<Rigidbody>();
    if (!body) return;
    // The ray starts at the zone, normally 1 above the dummy: a dummy 4 above ground measures 5
    // and is released to fall, one resting on it measures about 1 and is frozen. With no ground
    // below, the body is left as it was.
    if (down.distance > 3) {
        body->isKinematic = false;
        Invoke("CheckIfOnGround", 10);
    } else {
        body->isKinematic = true;
    }
}

// Runs ten seconds after a release and freezes the body again, unless the dummy was switched off
// by then.
void DoorTrigger::CheckIfOnGround() {
    auto* d = DummyCar.get();
    if (!d || !d->activeSelf()) return;
    if (auto* body = rb.get() ? rb.get() : d->GetComponent<Rigidbody>()) body->isKinematic = true;
}

bool DoorTrigger::IsCarOnGround() {
    for (const Vector3& dir : directions) {
        RaycastHit h;
        if (Physics::Raycast(transform()->position(), dir, &h, 1, GroundMask()) && h.distance < 1)
            return true;
    }
    return false;
}

bool DoorTrigger::OnMessage(std::string_view name) {
    // These names must match the strings given to Invoke and InvokeRepeating, or the timed calls
    // do nothing.
    if (name == "StartCheckDistance") {
        StartCheckDistance();
        return true;
    }
    if (name == "CheckIfOnGround") {
        CheckIfOnGround();
        return true;
    }
    return false;
}
