// Cost of one headless frame with many live behaviours, and of looking the
// play scene's UI over for what a press or a key reaches.
#include <benchmark/benchmark.h>

#include "content/Content.h"
#include "core/PrefsManager.h"
#include "level/UiManager.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "platform/UiNavigation.h"
#include "platform/services/Settings.h"
#include "platform/store/KeyValueStore.h"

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

// The career scene's UI with the pause panel up: the walk in drawing order and
// the focus, as the render snapshot takes them each frame, and the widget under
// a point, as the window asks on a press.
void BM_UiReach(benchmark::State& state) {
    Engine::Reset();
    Prefs::Install(std::make_unique<MemoryStore>());
    // No advert over the pause panel.
    Settings::SetProcessLayer(
        R"({"ads": {"max": {"simulation": {"fillRate": 0}}, "admob": {"simulation": {"fillRate": 0}}}})");
    RegisterContent();
    PrefsManager::SetGameMode(PrefsManager::CareerMode);
    PrefsManager::SetCurrentLevel(0);
    SceneManager::LoadSceneAsync("Gameplay");
    Engine& e = Engine::Get();
    for (int i = 0; i < 120; ++i) e.RunFrame(1.0f / 60.0f);
    if (auto* ui = UiManager::instance.get()) ui->PauseGame();
    e.RunFrame(1.0f / 60.0f);
    size_t widgets = 0;
    for (auto _ : state) {
        const std::vector<UiEntry> entries = Ui::Entries();
        benchmark::DoNotOptimize(Ui::PointerTarget(entries, {960, 540}));
        benchmark::DoNotOptimize(Ui::Focused());
        widgets = entries.size();
    }
    state.counters["widgets"] = static_cast<double>(widgets);
    Engine::Reset();
}
BENCHMARK(BM_UiReach)->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();
