#pragma once
// Walks its object in a straight line towards a destination (or a target it
// follows) at a steady speed; stops within `stoppingDistance` of it.
#include "platform/Component.h"
#include "platform/EventList.h"
#include "platform/Math.h"

class Transform;

class NavMover : public Behaviour {
public:
    Ref<Transform> target;  // when set, the destination follows it
    Vector3 destination;
    float speed = 3.5f;  // metres per second of game time
    float stoppingDistance = 0.1f;
    bool startOnEnable = false;
    bool lookAtPath = true;  // turns to face where it walks (about y only)
    EventList<> onArrived;

    void SetDestination(Vector3 d) { destination = d; }
    void StartMove() { moving_ = true; }
    void Stop() { moving_ = false; }
    bool isMoving() const { return moving_; }
    float remainingDistance() const;

    void OnEnable() override;
    void Update() override;

private:
    Vector3 Goal() const;
    bool moving_ = false;
};
