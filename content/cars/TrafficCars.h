#pragma once
// The open world's traffic cars: simple bodies on spinning wheels, driven by
// the traffic system, their bodies frozen while it drives them.
#include <string>
#include <vector>

// Registers "TrafficCars/<name>" for each.
void RegisterTrafficCars();
// Their template paths.
std::vector<std::string> TrafficCarPaths();
