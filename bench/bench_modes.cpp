// Headless game seconds per wall second in each mode, with the autodriver
// playing: a career course, a demolition course, the open world, the open
// world with a hunting challenge running round the car, and the arena.
// The open world and the arena also run without their other road users and
// movers ("player only"), to show what the opponents, traffic, pedestrians and
// movers cost. The device memory is pinned so the traffic budget is the same
// on every machine.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/FrontEnd.h"
#include "app/Session.h"
#include "core/PrefsManager.h"
#include "driving/TVX_CarController.h"
#include "level/GamePlayManager.h"
#include "level/LevelManager.h"
#include "level/UiManager.h"
#include "missions/HuntingChallengeManager.h"
#include "missions/HuntingPropsSpawner.h"
#include "platform/Log.h"
#include "platform/Time.h"

namespace {
// Headless frames, as the session runs them alone; once the autodriver is in
// its car, the hunt starts where it drives, as its offer's button starts it.
class HuntStarter : public FrontEnd {
public:
    bool BeginFrame() override {
        auto* gpm = GamePlayManager::Instance.get();
        auto* ui = UiManager::instance.get();
        if (!started_ && ui && gpm && gpm->activePlayerVehicle.get()) {
            ui->OnClickStartHuntingChallenge();
            started_ = true;
        }
        return true;
    }
    float FrameDelta() override { return Session::kFrame; }
    void EndFrame() override {}
    bool finished() const override { return false; }
    void AddToReport(nlohmann::json&) const override {}

private:
    bool started_ = false;
};

void HeadlessMode(benchmark::State& state, const std::string& mode, int level, bool populated = true,
                  bool hunting = false) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("dentworks-bench-" + mode);
    constexpr float kSeconds = 30;
    double game = 0, wall = 0;
    int targets = 0, hit = 0;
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
        HuntStarter hunt;
        const auto start = std::chrono::steady_clock::now();
        session.Run({}, hunting ? &hunt : nullptr);
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        game += Time::timeAsDouble;
        // What the hunt had going at the end: it ran, round the car.
        if (auto* lm = hunting ? LevelManager::instance.get() : nullptr)
            if (auto* h = lm->huntingChallengeManager.get())
                if (auto* spawner = h->PropSpawner.get()) {
                    targets = spawner->activeHuntingObjectsCount;
                    hit = h->CollectedObjects;
                }
    }
    fs::remove_all(dir);
    state.counters["game_s_per_wall_s"] = wall > 0 ? game / wall : 0;
    if (hunting) {
        state.counters["targets_on_ground"] = targets;
        state.counters["targets_hit"] = hit;
    }
}

void BM_HeadlessMode_career(benchmark::State& s) { HeadlessMode(s, PrefsManager::CareerMode, 0); }
void BM_HeadlessMode_demolition(benchmark::State& s) { HeadlessMode(s, PrefsManager::DemolitionMode, 0); }
void BM_HeadlessMode_openworld(benchmark::State& s) { HeadlessMode(s, PrefsManager::OpenWorld, 0); }
void BM_HeadlessMode_openworld_hunting(benchmark::State& s) {
    HeadlessMode(s, PrefsManager::OpenWorld, 0, true, true);
}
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
BENCHMARK(BM_HeadlessMode_openworld_hunting)
    ->Name("BM_HeadlessMode/openworld_hunting")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HeadlessMode_openworld_player_only)
    ->Name("BM_HeadlessMode/openworld_player_only")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HeadlessMode_arena)->Name("BM_HeadlessMode/arena")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HeadlessMode_arena_player_only)
    ->Name("BM_HeadlessMode/arena_player_only")
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
