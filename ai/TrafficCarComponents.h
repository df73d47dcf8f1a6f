#pragma once
// Parks a traffic car at a given spot and hands it back to the traffic system.
#include <vector>

#include "platform/Component.h"

class TrafficWheel;
class Transform;

class TrafficCarComponents : public Behaviour {
public:
    std::vector<Ref<TrafficWheel>> simpleCarWheels;

    // Parks the car at carPos after 3.3 s of real time.
    void CarSetParent(Transform* carPos);
    void CarSetBack();
    Routine CarSetParentRoutine(Ref<Transform> carPos);
};
