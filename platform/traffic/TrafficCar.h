#pragma once
// A traffic car: drives along its lane by moving its transform (kinematic, no
// physics) at `speed`. `aiEnabled` is its driving switch; `wheelsEnabled`
// lets its wheels spin. A car with its driving switched off belongs to
// whoever switched it off: the spawner leaves it alone until it is back on.
#include <memory>

#include "platform/Component.h"
#include "platform/traffic/TrafficLane.h"

class TrafficCar : public Behaviour {
public:
    float speed = 10;  // metres per second of game time
    bool aiEnabled = true;
    bool wheelsEnabled = true;

    // Puts the car on `lane`, `along` metres into segment `segment`, facing down the lane.
    void SetLane(std::shared_ptr<const TrafficLane> lane, int segment, float along);
    const TrafficLane* lane() const { return lane_.get(); }
    // Stops driving and the wheels.
    void Disable();
    // At the end of an open lane: parked there until moved.
    bool reachedEnd() const { return reachedEnd_; }
    // Metres driven so far; the wheels turn by it.
    float odometer() const { return odometer_; }

    void Update() override;

private:
    void Place();

    std::shared_ptr<const TrafficLane> lane_;
    int segment_ = 0;
    float along_ = 0;
    float odometer_ = 0;
    bool reachedEnd_ = false;
};
