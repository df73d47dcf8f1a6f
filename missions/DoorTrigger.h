#pragma once
// The door zone of a parked open-world car and keeper of its dummy's resting
// pose: offers the car to the player and settles or hides the dummy.
#include <string>
#include <string_view>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/physics/Physics.h"

class CarShadow;
class DummyCar;
class GameObject;
class LevelManager;
class Rigidbody;
class Transform;
class TVX_CarController;

class DoorTrigger : public Behaviour {
public:
    std::string playerTag = "Player";
    Ref<LevelManager> LM;
    Ref<TVX_CarController> Car;
    Ref<CarShadow> ThisCarShadow;
    bool FromCar = false;
    int ThiscarIndex = 0;
    Ref<GameObject> DummyCar;  // the parked copy
    Vector3 DefaultPos;
    Quaternion DefaultRot;
    Ref<::DummyCar> DummyCar_;
    RaycastHit hit;
    Vector3 raycastOrigin;
    std::vector<Vector3> directions{Vector3::down(), Vector3::forward(), Vector3::back(), Vector3::left(),
                                    Vector3::right()};

    // Records the resting pose.
    void Awake() override;
    void Start() override;
    // The zone keeps to its dummy wherever the dummy is parked.
    void FixedUpdate() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

    void SetDefaultos();
    void ResetDummyCarPos();
    void checkdistance(Transform* Dummy, Transform* Actual);
    void StartCheckDistance();
    void cancelcheking();
    void EnableDummy();
    void CheckIfOnGround();
    bool IsCarOnGround();

    // StartCheckDistance repeats by name; CheckIfOnGround is scheduled.
    bool OnMessage(std::string_view name) override;

private:
    // Whether this zone offers its car to that entrant, and how it came.
    bool Offers(GameObject& entrant, bool& fromCar) const;
    // Keeps the zone on its dummy when the dummy is parked somewhere new.
    void FollowDummy();
    bool PositionIsSet = false;
    Ref<Rigidbody> rb;
    Ref<Transform> dummy;
    Ref<Transform> Actual_;
};
