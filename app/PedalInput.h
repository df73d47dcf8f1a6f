#pragma once
// Driving inputs reach the car by pressing its on-screen pedals, so scripts
// and the gamepad go through the driving controls' own path.
#include <array>
#include <string_view>

class PedalButton;
class SteeringWheel;

enum class Pedal { Gas, Brake, Left, Right, Handbrake, Nos };
constexpr int kPedalCount = 6;

// The pedal objects' names in the scenes ("Gas", "Brake", ..., "Nos").
const char* PedalName(Pedal p);

// Gas, brake, handbrake and boost 0..1, steer -1 (left) .. 1 (right), as the
// pedals take them: steer becomes the Left or Right pedal.
struct DriveInput {
    float gas = 0, brake = 0, steer = 0, handbrake = 0, boost = 0;
    std::array<float, kPedalCount> PedalValues() const;
};

// The first active pedal of that name in scene order, as clicks find buttons.
PedalButton* FindPedal(std::string_view name);
// A pedal of that name is in the scenes, shown or hidden.
bool PedalBuilt(std::string_view name);
// The first active on-screen steering wheel, if the player drives with one.
SteeringWheel* FindSteeringWheel();

// Holds the pedal at `value` (0 or less releases it); false when there is no
// active pedal of that name.
bool PressPedal(Pedal p, float value);
