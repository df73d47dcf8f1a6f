/*
 * Keeps one shared state that every draw advances, so a result depends on the seed and on how many
 * draws came before it.
 */
#include "platform/Random.h"

namespace {
// xoshiro256** seeded through splitmix64: small, fast and the same everywhere.
uint64_t g_state[4];

uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}
uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

// Seeds the state during static initialisation, since an all-zero state would yield zeros forever.
struct Init {
    Init() { Random::InitState(0); }
} g_init;
}  // namespace

void Random::InitState(uint64_t seed) {
    uint64_t x = seed;
    // SplitMix advances x through its reference, so each word gets a different value.
    for (auto& s : g_state) s = SplitMix(x);
}

uint64_t Random::NextU64() {
    uint64_t result = Rotl(g_state[1] * 5, 7) * 9;
    uint64_t t = g_state[1] << 17;
    g_state[2] ^= g_state[0];
    g_state[3] ^= g_state[1];
    g_state[1] ^= g_state[2];
    g_state[0] ^= g_state[3];
    g_state[2] ^= t;
    g_state[3] = Rotl(g_state[3], 45);
    return result;
}

int Random::Range(int min, int max) {
    if (max <= min) return min;
    // Widened to 64 bits because the difference can overflow an int: -2000000000 to 2000000000
    // spans 4000000000.
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
    return static_cast<int>(min + static_cast<int64_t>(NextU64() % span));
}

float Random::value() {
    // 24 random bits over 2^24 - 1 steps, so both 0 and 1 can come out.
    return static_cast<float>(NextU64() >> 40) / 16777215.0f;
}

float Random::Range(float min, float max) { return min + (max - min) * value(); }
