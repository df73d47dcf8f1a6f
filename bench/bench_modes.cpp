// Headless game seconds per wall second in each mode, with the autodriver
// playing: a career course, a demolition course, the open world and the arena.
// The open world and the arena also run without their other road users and
// movers ("player only"), to show what the opponents, traffic, pedestrians and
// movers cost. The device memory is pinned so the traffic budget is the same
// on every machine.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/Session.h"
#include "core/PrefsManager.h"
#include "platform/Log.h"
#include "platform/Time.h"

namespace {
void HeadlessMode(benchmark::State& state, const std::string& mode, int level, bool populated = true) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("dentworks-bench-" + mode);
    constexpr float kSeconds = 30;
    double game = 0, wall = 0;
    for (auto _ : state) {
        fs::remove_all(dir);
        fs::create_directories(dir);
        std::ofstream(dir / "settings.json")
            << R"({"ads": {"max": {"simulation": {"fillRate": 0}}, "admob": {"simulation": {"fillRate": 0}}}, "device": {"memoryMB": 8192}, "world": {"populated": )"
            << (populated ? "true" : "false") << "}}";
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
void BM_HeadlessMode_openworld_player_only(benchmark::State& s) {
    HeadlessMode(s, PrefsManager::OpenWorld, 0, false);
}
void BM_HeadlessMode_arena(benchmark::State& s) { HeadlessMode(s, PrefsManager::ArenaMode, 0); }
void BM_HeadlessMode_arena_player_only(benchmark::State& s) {
    HeadlessMode(s, PrefsManager::ArenaMode, 0, false);
}
}  // namespace

BENCHMARK(BM_HeadlessMode_career)->Name("BM_HeadlessMode/career")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HeadlessMode_demolition)->Name("BM_HeadlessMode/demolition")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HeadlessMode_openworld)->Name("BM_HeadlessMode/openworld")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HeadlessMode_openworld_player_only)
    ->Name("BM_HeadlessMode/openworld_player_only")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HeadlessMode_arena)->Name("BM_HeadlessMode/arena")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HeadlessMode_arena_player_only)
    ->Name("BM_HeadlessMode/arena_player_only")
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
