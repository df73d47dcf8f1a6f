// Frame cost (game and physics, one headless frame of 1/60 s) while things break.
//
// BM_WidestWall: demolition level 5 played by the autodriver up to the moment
// its 22 m brick wall bursts; then the 600 frames (10 s) until its bricks hide
// (each brick is handed to the wall's DeactivewallPart as it flies).
//
// BM_WholeYard: a demolition yard of set pieces on flat ground (six 22 m brick
// walls, twelve fracturing blocks, eight panes, four debris yards, forty bins)
// broken all at once: every wall burst from in front, every block hit, every
// pane shattered, every charge set off, every bin knocked loose; then 600 frames.
//
// Each benchmark is run with the live-piece cap at 0 (none) and at the caps
// given; the counters are the worst and the median frame of the 600 in
// milliseconds (worst_after_ms: leaving out the two frames that set them
// loose), and the most pieces live at once. Run with repetitions and
// read the median rows:
//   bench_destruction --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/Options.h"
#include "app/Session.h"
#include "content/Content.h"
#include "content/levels/SetPieces.h"
#include "content/scenes/World.h"
#include "core/LayerTable.h"
#include "core/PrefsManager.h"
#include "damage/AddRigidbody.h"
#include "damage/BreakGlass.h"
#include "damage/DestroyableWall.h"
#include "damage/DestructionCount.h"
#include "damage/DynamicFracture.h"
#include "damage/PieceBudget.h"
#include "damage/impact.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

namespace {
constexpr float kFrame = 1.0f / 60.0f;
constexpr int kFrames = 600;

int CapFor(int arg) { return arg > 0 ? arg : INT_MAX; }

struct FrameTimes {
    std::vector<double> ms;
    int mostLive = 0;
    void Run(int frames) {
        ms.clear();
        for (int i = 0; i < frames; ++i) {
            const auto start = std::chrono::steady_clock::now();
            Engine::Get().RunFrame(kFrame);
            ms.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
            mostLive = std::max(mostLive, PieceBudget::Live());
        }
    }
    void Report(benchmark::State& state) const {
        std::vector<double> sorted = ms;
        std::sort(sorted.begin(), sorted.end());
        state.counters["worst_ms"] = sorted.back();
        state.counters["median_ms"] = sorted[sorted.size() / 2];
        // After the frame things broke in: what the pieces in play cost.
        state.counters["worst_after_ms"] = *std::max_element(ms.begin() + 2, ms.end());
        state.counters["most_live"] = mostLive;
        state.counters["cap"] = PieceBudget::cap == INT_MAX ? 0 : PieceBudget::cap;
    }
};

// ---------------------------------------------------------------- the widest wall

void BM_WidestWall(benchmark::State& state) {
    LogCapture quiet;
    for (auto _ : state) {
        state.PauseTiming();
        const auto dir = std::filesystem::temp_directory_path() / "dentworks-bench-destruction";
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        // No advert fills, and a fixed device memory, so the run does not depend on the machine.
        std::ofstream(dir / "settings.json")
            << R"({"ads": {"max": {"simulation": {"fillRate": 0}}, "admob": {"simulation": {"fillRate": 0}}}, )"
            << R"("device": {"memoryMB": 8192}})";
        Options o;
        o.headless = true;
        o.dataDir = dir.string();
        o.mode = PrefsManager::DemolitionMode;
        o.level = 4;
        o.car = 0;
        o.autodrive = true;
        o.seconds = 1;
        auto session = std::make_unique<Session>(o);
        session->Run();
        PieceBudget::cap = CapFor(static_cast<int>(state.range(0)));
        DestroyableWall* wall = FindObjectOfType<DestroyableWall>();
        for (int i = 0; i < 60 * 60 && DestructionCount::walls == 0; ++i) Engine::Get().RunFrame(kFrame);
        if (!wall || DestructionCount::walls == 0) {
            state.SkipWithError("the autodriver never burst the wall");
            break;
        }
        // Each brick that flies hides 10 s later.
        for (auto* brick : wall->transform()->children())
            if (brick->gameObject()->layer == Layers::WallBricksBroken)
                wall->StartCoroutine(wall->DeactivewallPart(brick->gameObject()));
        state.ResumeTiming();
        FrameTimes times;
        times.Run(kFrames);
        state.PauseTiming();
        times.Report(state);
        session.reset();
        Engine::Reset();
        std::filesystem::remove_all(dir);
        state.ResumeTiming();
    }
}

// ---------------------------------------------------------------- the whole yard

std::vector<content::SetPiece> Yard() {
    using K = content::SetPiece::Kind;
    std::vector<content::SetPiece> out;
    auto add = [&](K kind, float x, float z) {
        content::SetPiece p;
        p.kind = kind;
        p.at = Vector2(x, z);
        return &out.emplace_back(p);
    };
    for (int i = 0; i < 6; ++i) {
        auto* w = add(K::BrickWall, 0, -120.0f + 40.0f * static_cast<float>(i));
        w->width = 22;
        w->height = 3;
    }
    for (int i = 0; i < 12; ++i) {
        auto* f = add(K::Fracture, i % 2 ? 30.0f : -30.0f, -110.0f + 20.0f * static_cast<float>(i));
        f->width = f->height = 2.4f;
    }
    for (int i = 0; i < 8; ++i) {
        auto* p = add(K::Pane, 60, -100.0f + 25.0f * static_cast<float>(i));
        p->width = 12;
        p->height = 3;
        p->crates = true;
    }
    for (int i = 0; i < 4; ++i) {
        auto* d = add(K::Debris, -60, -90.0f + 50.0f * static_cast<float>(i));
        d->count = 16;
        d->width = 12;
    }
    for (int i = 0; i < 4; ++i) {
        auto* b = add(K::LooseProps, -90, -90.0f + 50.0f * static_cast<float>(i));
        b->count = 10;
        b->length = 3;
    }
    return out;
}

void BM_WholeYard(benchmark::State& state) {
    LogCapture quiet;
    for (auto _ : state) {
        state.PauseTiming();
        Engine::Reset();
        ApplyLayerTable();
        PrefsManager::SetGameMode(PrefsManager::DemolitionMode);
        {
            BuildScope scope;
            content::MakeGround("Ground", nullptr, Vector3(0, 0, 0), 3, 3, Layers::Ground);
            content::BuildSetPieces(Yard(), nullptr);
        }
        Engine::Get().RunFrame(kFrame);
        PieceBudget::cap = CapFor(static_cast<int>(state.range(0)));
        // A car-sized body on the player's layer, to set things off where it stands.
        auto* car = GameObject::Create("Car");
        car->layer = Layers::PlayerCar;
        auto* box = car->AddComponent<BoxCollider>();
        box->size = Vector3(1.8f, 1.4f, 4.3f);
        auto* body = car->AddComponent<Rigidbody>();
        body->mass = 1200;
        body->isKinematic = true;
        Engine::Get().RunFrame(kFrame);
        // A wall bursts within 10 m of the car: three spots along each covers all 22 m.
        for (auto* w : FindObjectsOfType<DestroyableWall>())
            for (float x : {-8.0f, 0.0f, 8.0f}) {
                body->SetPosition(w->transform()->TransformPoint(Vector3(x, 0.7f, 0)));
                w->StartCoroutine(w->ExploadWall(car->transform()));
            }
        for (auto* f : FindObjectsOfType<DynamicFracture>())
            f->ApplyImpactForce(f->transform()->position() + Vector3(0, 0.6f, -1.2f), 20);
        for (auto* g : FindObjectsOfType<BreakGlass>()) g->BreakIt();
        for (auto* b : FindObjectsOfType<impact>()) b->knock();
        for (auto* bin : FindObjectsOfType<AddRigidbody>()) bin->OnTriggerEnter(*box);
        Time::timeScale = 1;
        Object::Destroy(car);
        state.ResumeTiming();
        FrameTimes times;
        times.Run(kFrames);
        state.PauseTiming();
        times.Report(state);
        Engine::Reset();
        state.ResumeTiming();
    }
}
}  // namespace

BENCHMARK(BM_WidestWall)->Arg(0)->Arg(160)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WholeYard)
    ->Arg(0)
    ->Arg(80)
    ->Arg(120)
    ->Arg(160)
    ->Arg(240)
    ->Arg(320)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
