// Cost of denting a car body: one contact (the mesh pass, index upkeep
// included) and one eased deformation frame with and without normals, for the
// three passes (the literal arithmetic, the car-space scan and the indexed
// pass), on bodies of about 5,000, 20,000 and 50,000 vertices. Every row
// reports `moved` (target vertices one contact moves, on average) and
// `per_moved` (the time divided among them).
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "content/cars/CarMeshes.h"
#include "damage/TVX_Damage.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Mesh.h"
#include "platform/MeshRenderer.h"
#include "platform/Time.h"
#include "platform/physics/Physics.h"

namespace {
const Vector3 kBodySize(1.8f, 1.4f, 4.4f);

// The grid spacing that gives a body of about `vertices` vertices.
float CellFor(int vertices) {
    float lo = 0.005f, hi = 0.5f;
    for (int i = 0; i < 30; ++i) {
        const float mid = 0.5f * (lo + hi);
        if (MakeCarBodyMesh(kBodySize, mid)->vertexCount() > vertices)
            lo = mid;
        else
            hi = mid;
    }
    return hi;
}

struct Scene {
    GameObject* car = nullptr;
    GameObject* other = nullptr;
    TVX_Damage* damage = nullptr;
    std::vector<Vector3> contacts;  // on the body's surface, world space
    size_t next = 0;

    Scene(int vertices, DentPass pass, bool normals) {
        Engine::Reset();
        car = GameObject::Create("Car");
        car->transform()->SetPositionAndRotation(Vector3(2, 0, 5), Quaternion::Euler(0, 30, 0));
        auto* body = GameObject::Create("Body", car->transform());
        body->transform()->SetLocalPosition(Vector3(0, 0.3f, 0));
        auto* filter = body->AddComponent<MeshFilter>();
        filter->mesh = MakeCarBodyMesh(kBodySize, CellFor(vertices));
        damage = car->AddComponent<TVX_Damage>();
        damage->meshFilters = {filter};
        damage->dentPass = pass;
        damage->recalculateNormals = normals;
        damage->deformationMode = DeformationMode::Accurate;
        other = GameObject::Create("Wall");
        Engine::Get().RunFrame(1.0f / 60.0f);
        Engine::Get().RunFrame(1.0f / 60.0f);
        std::mt19937 rng(7);
        const auto& v = filter->mesh->vertices();
        std::uniform_int_distribution<size_t> pick(0, v.size() - 1);
        for (int i = 0; i < 512; ++i) contacts.push_back(body->transform()->TransformPoint(v[pick(rng)]));
    }
    ~Scene() { Engine::Reset(); }

    void Hit() {
        Collision c;
        c.gameObject = other;
        ContactPoint cp;
        cp.point = contacts[next++ % contacts.size()];
        cp.normal = Vector3(0, 0, -1);
        c.contacts = {cp};
        c.impulse = Vector3(0, 0, -3000);
        damage->OnCollisionEnter(c);
    }
    int vertexCount() const { return damage->meshFilters[0].get()->mesh->vertexCount(); }

    // Back to an undamaged body with a one-step repair, so every timed dent
    // lands on a fresh body as in play, not on one crushed by thousands of hits.
    void Restore() {
        const DeformationMode mode = damage->deformationMode;
        damage->deformationMode = DeformationMode::Fast;
        damage->deformingNow = false;
        damage->repairNow = true;
        damage->repaired = false;
        damage->Repair();
        damage->deformationMode = mode;
    }
    // Target vertices the last contact moved.
    int Moved(const std::vector<Vector3>& before) const {
        int n = 0;
        const auto& now = damage->damagedMeshData[0].meshVerts;
        for (size_t i = 0; i < now.size(); ++i) n += !(now[i] == before[i]);
        return n;
    }
};

// Contacts come in runs of 16 on a body restored (untimed) between runs.
constexpr int kRun = 16;

// Target vertices moved per contact over the scene's contacts, in the same runs.
double MovedPerContact(Scene& s) {
    long long moved = 0;
    const size_t n = s.contacts.size();
    for (size_t h = 0; h < n; ++h) {
        if (h % kRun == 0) s.Restore();
        const auto before = s.damage->damagedMeshData[0].meshVerts;
        s.Hit();
        moved += s.Moved(before);
    }
    s.Restore();
    s.next = 0;
    return static_cast<double>(moved) / static_cast<double>(n);
}

void SetMoved(benchmark::State& state, double moved, double timedUnits) {
    state.counters["moved"] = moved;
    // Time per moved vertex: the timed units (contacts or frames) times their moved vertices.
    state.counters["per_moved"] =
        benchmark::Counter(timedUnits * moved, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void DentContact(benchmark::State& state, DentPass pass) {
    Scene s(static_cast<int>(state.range(0)), pass, false);
    const double moved = MovedPerContact(s);
    long long hits = 0;
    for (auto _ : state) {
        if (hits % kRun == 0) {
            state.PauseTiming();
            s.Restore();
            state.ResumeTiming();
        }
        s.Hit();
        ++hits;
    }
    state.counters["vertices"] = s.vertexCount();
    SetMoved(state, moved, static_cast<double>(hits));
}

// Each iteration: a fresh dent (not timed), then every eased frame it takes.
void DentEase(benchmark::State& state, DentPass pass, bool normals) {
    Scene s(static_cast<int>(state.range(0)), pass, normals);
    Time::deltaTime = 1.0f / 60.0f;
    double frames = 0, moved = 0, dents = 0;
    for (auto _ : state) {
        state.PauseTiming();
        s.Restore();
        const auto before = s.damage->damagedMeshData[0].meshVerts;
        s.Hit();
        moved += s.Moved(before);
        ++dents;
        state.ResumeTiming();
        while (s.damage->deformingNow) {
            s.damage->Deform();
            s.damage->deformed = false;
            ++frames;
        }
    }
    state.counters["vertices"] = s.vertexCount();
    state.counters["frame"] =
        benchmark::Counter(frames, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    SetMoved(state, dents > 0 ? moved / dents : 0, frames);
}

void Contacts(benchmark::internal::Benchmark* b) {
    b->Arg(5000)->Arg(20000)->Arg(50000)->Unit(benchmark::kMicrosecond);
}
void Frames(benchmark::internal::Benchmark* b) {
    b->Arg(5000)->Arg(20000)->Arg(50000)->Unit(benchmark::kMillisecond);
}

struct Pass {
    const char* name;
    DentPass pass;
};
const Pass kPasses[] = {
    {"literal", DentPass::Literal},
    {"carspace_scan", DentPass::CarSpaceScan},
    {"indexed", DentPass::Indexed},
};

// Rows named BM_DentContact/<pass>/<vertices>, BM_DentEase/... (eased frames
// without normals) and BM_DentEaseNormals/... (with them).
const bool kRegistered = [] {
    for (const Pass& p : kPasses)
        benchmark::RegisterBenchmark((std::string("BM_DentContact/") + p.name).c_str(),
                                     [pass = p.pass](benchmark::State& s) { DentContact(s, pass); })
            ->Apply(Contacts);
    for (const Pass& p : kPasses)
        benchmark::RegisterBenchmark((std::string("BM_DentEase/") + p.name).c_str(),
                                     [pass = p.pass](benchmark::State& s) { DentEase(s, pass, false); })
            ->Apply(Frames);
    for (const Pass& p : kPasses)
        benchmark::RegisterBenchmark((std::string("BM_DentEaseNormals/") + p.name).c_str(),
                                     [pass = p.pass](benchmark::State& s) { DentEase(s, pass, true); })
            ->Apply(Frames);
    return true;
}();
}  // namespace

BENCHMARK_MAIN();
