#pragma once
// The report's "state_hash": one figure for where the run ended up, so two
// runs (a recording and its replay, two replays) can be told apart or matched
// at a glance. It covers every car's pose and body vertices, the balances and
// the level's outcome; timings and counters are left out.
#include <cstdint>
#include <string>

// 64-bit FNV-1a over the state's bits, as 16 hex digits.
std::string StateHash(const std::string& outcome);
