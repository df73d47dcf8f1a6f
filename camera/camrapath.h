#pragma once
// Flies its object along control points as a Catmull-Rom path.
#include <deque>
#include <vector>

#include "platform/Component.h"
#include "platform/EventList.h"
#include "platform/Math.h"

class Transform;

class camrapath : public Behaviour {
public:
    std::vector<Ref<Transform>> controlPoints;
    float moveDuration = 5;
    Vector3 rotationOffset;
    EventList<> onPathComplete;
    // Positions still ahead on the flight.
    std::deque<Vector3> pathQueue;

    void Start() override;

    // Each step of the flight: drop reached points, turn to the next.
    void OnPathStep();
};
