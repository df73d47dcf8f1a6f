#pragma once
// The game's one seeded random generator: same seed, same run.
#include <cstdint>

struct Random {
    static void InitState(uint64_t seed);
    // Integers: [min, max) (max excluded; min when the range is empty).
    static int Range(int min, int max);
    // Floats: [min, max], both included.
    static float Range(float min, float max);
    // [0, 1], both included.
    static float value();
    static uint64_t NextU64();
};
