#pragma once
// Flies its object round a closed waypoint loop.
#include <vector>

#include "platform/Component.h"
#include "platform/EventList.h"
#include "platform/tween/Tween.h"

class Transform;

class PathMove : public Behaviour {
public:
    std::vector<Ref<Transform>> waypoints;
    float moveDuration = 5;
    EventList<> onPathStart;
    EventList<> onPathEnd;
    // Turns the object to face along the path as it goes (figures, the
    // helicopter's quarry); off, it keeps the way it faces.
    bool faceAlongPath = false;

    void Start() override;
    void OnDestroy() override;

    // From where the object is, through the waypoints and back, in moveDuration.
    void StartPath();
    // Stops where it is, without raising onPathEnd.
    void StopPath();
    bool moving() const { return path_.IsActive(); }

private:
    Tween path_;
};
