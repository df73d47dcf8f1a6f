// Cost of one headless frame with many live behaviours.
#include <benchmark/benchmark.h>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Time.h"

namespace {
class Busy : public Behaviour {
public:
    float acc = 0;
    int ticks = 0;
    void Start() override {
        StartCoroutine(Waiting());
        StartCoroutine(Ticking());
    }
    void FixedUpdate() override { acc += Time::deltaTime; }
    void Update() override { acc += Time::deltaTime * 0.5f; }
    void LateUpdate() override { acc -= Time::deltaTime * 0.25f; }
    // One routine that never wakes in the benchmark, one that wakes every frame.
    Routine Waiting() { co_await wait_seconds(1e6f); }
    Routine Ticking() {
        for (;;) {
            ++ticks;
            co_await next_frame();
        }
    }
};

void BM_HeadlessFrame(benchmark::State& state) {
    Engine::Reset();
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) {
        auto* go = GameObject::Create("busy");
        go->AddComponent<Busy>();
    }
    Engine& e = Engine::Get();
    e.RunFrame(1.0f / 60.0f);  // Start and the routines
    for (auto _ : state) e.RunFrame(1.0f / 60.0f);
    state.counters["components"] = n;
    state.counters["routines"] = static_cast<double>(e.routineCount());
    state.SetItemsProcessed(state.iterations() * n);
    Engine::Reset();
}
BENCHMARK(BM_HeadlessFrame)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();
