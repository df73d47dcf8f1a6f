#pragma once
// The built-in driver for demos, soak runs and benchmarks. It plays as a
// player would: it holds the on-screen pedals and steering buttons (and, on
// foot, walks to the parked car and presses its enter-car button), following
// a route of checkpoints with a speed to hold at each.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"

class Button;
class GameObject;
class PedalButton;
class Transform;

class AutoDriver : public Behaviour {
public:
    // Checkpoints (x, y, z) in order and the speed in km/h to hold on reaching each.
    std::vector<Vector3> checkpoints;
    std::vector<float> speeds;
    // A loop starts again at the first checkpoint after the last.
    bool loop = false;
    // A checkpoint counts as passed within this distance or once the car is past it.
    float passRadius = 7;
    // The speed held where no speed is given, and the braking it plans with (m/s²).
    float cruiseSpeed = 70;
    float plannedDeceleration = 5;

    // Progress: the checkpoint driven to, how many were passed, and the laps done.
    int nextCheckpoint = 0;
    int passed = 0;
    int laps = 0;
    // The last checkpoint of a course was passed; the driver then brakes.
    bool finished = false;

    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

    // The pedal or button of that name the player could press now: the first
    // active one in scene order, as a finger or a script finds it.
    static PedalButton* FindPedal(const std::string& name);

private:
    static constexpr int kPedalCount = 6;
    void Drive(Transform* car, float speedKmh);
    // The pedal of that name for what is driven now, found once per car (or
    // walk) and again only when something was switched on or off, rather than
    // by a scene search on every press.
    PedalButton* Pedal(int index);
    void Walk(Transform* walker, Transform* target);
    void Press(const char* name, float value);
    void ReleaseAll();
    Vector3 LookAhead(Vector3 from, float distance) const;
    float TargetSpeed(Vector3 from, float speedKmh) const;
    bool PassedCheckpoint(Vector3 at) const;
    // Seconds on the gas without moving, and left of backing out.
    float stuckFor_ = 0;
    float backingOut_ = 0;

    Ref<GameObject> pedalsFor_;
    bool pedalsOnFoot_ = false;
    Ref<PedalButton> pedals_[kPedalCount];
    // The engine's count of switch-ons and -offs when each pedal was looked for.
    uint64_t pedalsFoundAt_[kPedalCount] = {~uint64_t{0}, ~uint64_t{0}, ~uint64_t{0},
                                            ~uint64_t{0}, ~uint64_t{0}, ~uint64_t{0}};
};
