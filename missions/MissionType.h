#pragma once
// The open-world mission kinds; stored and compared as 32-bit integers.
#include <cstdint>

enum class MissionType : int32_t {
    Collectable = 0,
    Demolish = 1,
    Challenege = 2,
    Parking = 3,
    CheckPoint = 4,
    City = 5,
    Arena = 6,
    Hunting = 7,
    Non = 8,
    Container = 9,
};
