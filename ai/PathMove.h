#pragma once
// Flies its object round a closed waypoint loop.
#include <vector>

#include "platform/Component.h"
#include "platform/EventList.h"

class Transform;

class PathMove : public Behaviour {
public:
    std::vector<Ref<Transform>> waypoints;
    float moveDuration = 5;
    EventList<> onPathStart;
    EventList<> onPathEnd;

    void Start() override;

    void StartPath();
    // Stops where it is, without raising onPathEnd.
    void StopPath();
};
