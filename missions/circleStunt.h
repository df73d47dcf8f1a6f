#pragma once
// A loop stunt: carries a fast car around a waypoint path.
#include "platform/Component.h"

class GameObject;
class WaypointMover;
class WaypointPath;

class circleStunt : public Behaviour {
public:
    Ref<WaypointPath> StuntPath;
    Ref<WaypointMover> SM;  // the mover attached to the car
    float speed = 0;
    Ref<GameObject> second;
    Ref<Collider> collider;  // the entry collider

    void OnTriggerEnter(Collider& other) override;

    // Called by the mover at the end of the path.
    void EndStunt(WaypointMover* mover);

private:
    Ref<GameObject> carried_;  // the car on the path

    Routine ResetRoutine();
};
