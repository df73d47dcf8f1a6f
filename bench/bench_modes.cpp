// Headless game seconds per wall second in each mode, with the autodriver
// playing: a career course, a demolition course and the open world.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "app/Session.h"
#include "bench/AdFreeDataDir.h"
#include "core/PrefsManager.h"
#include "platform/Log.h"
#include "platform/Time.h"

namespace {
void HeadlessMode(benchmark::State& state, const std::string& mode, int level) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("dentworks-bench-" + mode);
    constexpr float kSeconds = 30;
    double game = 0, wall = 0;
    for (auto _ : state) {
        fs::remove_all(dir);
        WriteAdFreeSettings(dir);
        Options o;
        o.headless = true;
        o.dataDir = dir.string();
        o.mode = mode;
        o.level = level;
        o.car = 0;
        o.autodrive = true;
        o.seconds = kSeconds;
        LogCapture quiet;  // keeps the not-built warnings off the console
        Session session(o);
        const auto start = std::chrono::steady_clock::now();
        session.Run();
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        game += Time::timeAsDouble;
    }
    fs::remove_all(dir);
    state.counters["game_s_per_wall_s"] = wall > 0 ? game / wall : 0;
}

void BM_HeadlessMode_career(benchmark::State& s) { HeadlessMode(s, PrefsManager::CareerMode, 0); }
void BM_HeadlessMode_demolition(benchmark::State& s) { HeadlessMode(s, PrefsManager::DemolitionMode, 0); }
void BM_HeadlessMode_openworld(benchmark::State& s) { HeadlessMode(s, PrefsManager::OpenWorld, 0); }
}  // namespace

BENCHMARK(BM_HeadlessMode_career)->Name("BM_HeadlessMode/career")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HeadlessMode_demolition)->Name("BM_HeadlessMode/demolition")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HeadlessMode_openworld)->Name("BM_HeadlessMode/openworld")->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
