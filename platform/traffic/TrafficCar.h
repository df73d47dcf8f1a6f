#pragma once
// A traffic car: drives along its lane by moving its transform (no physics
// forces) at up to `speed`. It slows for what is ahead of it on its lane (any
// collider on `obstacleMask` within `lookAhead` metres of its front) and stops
// `stopGap` short of it, going on once the way is clear. `aiEnabled` is its
// driving switch; `wheelsEnabled` lets its wheels spin. A car with its driving
// switched off belongs to whoever switched it off: the spawner leaves it alone
// until it is back on.
#include <memory>

#include "platform/Component.h"
#include "platform/traffic/TrafficLane.h"

class TrafficCar : public Behaviour {
public:
    float speed = 10;  // cruising, metres per second of game time
    bool aiEnabled = true;
    bool wheelsEnabled = true;
    // What it looks out for: layers (0: nothing), how far ahead, from how far
    // in front of its origin, at what height and how wide (a swept sphere).
    int obstacleMask = -1;
    float lookAhead = 16;
    float frontOffset = 2.3f;
    float senseHeight = 0.8f;
    float senseRadius = 0.8f;
    // The gap it leaves, and how quickly it speeds up and slows down (m/s²).
    float stopGap = 3;
    float acceleration = 3;
    float braking = 9;

    // Puts the car on `lane`, `along` metres into segment `segment`, facing
    // down the lane, at its cruising speed.
    void SetLane(std::shared_ptr<const TrafficLane> lane, int segment, float along);
    const TrafficLane* lane() const { return lane_.get(); }
    // Stops driving and the wheels.
    void Disable();
    // At the end of an open lane: parked there until moved.
    bool reachedEnd() const { return reachedEnd_; }
    // Metres driven so far; the wheels turn by it.
    float odometer() const { return odometer_; }
    // Metres per second now.
    float currentSpeed() const { return current_; }
    // Free road ahead as last seen (lookAhead when nothing is in the way).
    float clearAhead() const { return clear_; }

    void Update() override;

private:
    void Place();
    float SenseAhead() const;

    std::shared_ptr<const TrafficLane> lane_;
    int segment_ = 0;
    float along_ = 0;
    float odometer_ = 0;
    float current_ = 0;
    float clear_ = 0;
    bool reachedEnd_ = false;
};
