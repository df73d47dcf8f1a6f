#pragma once
// Parks a traffic car at a given spot and hands it back to the traffic system.
#include <vector>

#include "platform/Component.h"
#include "platform/tween/Tween.h"

class TrafficWheel;
class Transform;

class TrafficCarComponents : public Behaviour {
public:
    std::vector<Ref<TrafficWheel>> simpleCarWheels;

    // Parks the car at carPos after 1.833 s and then 1.5 s of real time. The
    // wait belongs to the car: it runs on while the car is switched off or the
    // game is paused, and comes to nothing once the car or carPos is gone (a
    // scene change takes both). A second call starts the wait again.
    void CarSetParent(Transform* carPos);
    // Hands the car back (and drops a park still waiting).
    void CarSetBack();
    // A park is waiting out its time.
    bool parking() const { return wait_.IsActive(); }

    void OnDestroy() override;

private:
    void Park(Transform* carPos);
    void SetWheels(bool on);
    Tween wait_;
};
