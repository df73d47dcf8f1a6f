#pragma once
// Benchmarks not about adverts play with the simulated networks filling nothing.
#include <filesystem>
#include <fstream>

inline void WriteAdFreeSettings(const std::filesystem::path& dataDir) {
    std::filesystem::create_directories(dataDir);
    std::ofstream(dataDir / "settings.json")
        << R"({"ads": {"max": {"simulation": {"fillRate": 0}}, "admob": {"simulation": {"fillRate": 0}}}})"
        << "\n";
}
