#pragma once
// The car catalogue (content/cars.json): names, prices and the figures a car
// template is built from. Bad files give a one-line reason, never a crash.
#include <string>
#include <vector>

#include "platform/Math.h"

struct CarModel {
    std::string id;    // template "PlayerCars/<id>"
    std::string name;  // shown to the player
    int price = 0;
    enum class Currency { Coins, Gems } currency = Currency::Coins;  // what the price is paid in
    float mass = 1200;                                               // kg
    float engineTorque = 300;                                        // N·m at the top of the torque curve
    float maxRPM = 7000;
    float minRPM = 900;
    std::vector<float> gears;  // forward ratios, first gear first
    float reverseGear = 3.1f;
    float differential = 3.7f;
    float maxSpeed = 190;       // km/h
    float brakeTorque = 2400;   // N·m per braking wheel
    float wheelbase = 2.6f;     // m, front axle to rear axle
    float track = 1.56f;        // m, left wheel centre to right wheel centre
    float wheelRadius = 0.34f;  // m
    float wheelWidth = 0.24f;   // m
    enum class Drive { Front, Rear, All } drive = Drive::Rear;
    Vector3 bodySize{1.8f, 1.35f, 4.3f};  // width, height, length (m)
    Color color = Color(0.78f, 0.12f, 0.1f);
};

// Parses catalogue text. On a bad file returns false with a reason naming the
// car and the field ("cars[0] (Car1): \"mass\" must be ...").
bool ParseCarCatalogue(const std::string& text, std::vector<CarModel>& cars, std::string& error);
bool LoadCarCatalogue(const std::string& path, std::vector<CarModel>& cars, std::string& error);

// Where the game's catalogue is: <content dir>/cars.json (see platform/Paths.h),
// else <executable dir>/../content/cars.json. Empty when neither exists.
std::string FindCarCatalogue();
