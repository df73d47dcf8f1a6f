#pragma once
// What the car selection screen shows and charges for one display car.
#include <string>
#include <vector>

#include "platform/Component.h"

class CarInfo : public Behaviour {
public:
    std::string name;
    int price = 0;
    // One value per stat bar, 0..100.
    std::vector<int> specs;
    // How the car is unlocked; gold wins over gems, gems over video.
    bool gold = false;
    bool gems = false;
    bool video = false;
};
