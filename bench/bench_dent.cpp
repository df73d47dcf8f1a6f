// Cost of denting a car body: one contact (the mesh pass, index upkeep
// included) and one eased deformation frame, for the indexed passes and the
// full scan, on bodies of about 5,000, 20,000 and 50,000 vertices.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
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

    Scene(int vertices, bool fullScan, bool normals) {
        Engine::Reset();
        car = GameObject::Create("Car");
        car->transform()->SetPositionAndRotation(Vector3(2, 0, 5), Quaternion::Euler(0, 30, 0));
        auto* body = GameObject::Create("Body", car->transform());
        body->transform()->SetLocalPosition(Vector3(0, 0.3f, 0));
        auto* filter = body->AddComponent<MeshFilter>();
        filter->mesh = MakeCarBodyMesh(kBodySize, CellFor(vertices));
        damage = car->AddComponent<TVX_Damage>();
        damage->meshFilters = {filter};
        damage->fullScan = fullScan;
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
        const bool normals = damage->recalculateNormals;
        damage->deformationMode = DeformationMode::Fast;
        damage->recalculateNormals = false;
        damage->deformingNow = false;
        damage->repairNow = true;
        damage->repaired = false;
        damage->Repair();
        damage->deformationMode = mode;
        damage->recalculateNormals = normals;
        if (normals) damage->meshFilters[0].get()->mesh->RecalculateNormals();
    }
    // Target vertices the last contact moved.
    int Moved(const std::vector<Vector3>& before) const {
        int n = 0;
        const auto& now = damage->damagedMeshData[0].meshVerts;
        for (size_t i = 0; i < now.size(); ++i) n += !(now[i] == before[i]);
        return n;
    }
};

// Runs of 16 contacts on a body restored (untimed) between runs.
void DentContact(benchmark::State& state, bool fullScan) {
    Scene s(static_cast<int>(state.range(0)), fullScan, false);
    const auto fresh = s.damage->damagedMeshData[0].meshVerts;
    s.Hit();
    state.counters["moved"] = s.Moved(fresh);  // target vertices one contact moves
    s.Restore();
    int run = 0;
    for (auto _ : state) {
        if (++run == 16) {
            state.PauseTiming();
            s.Restore();
            run = 0;
            state.ResumeTiming();
        }
        s.Hit();
    }
    state.counters["vertices"] = s.vertexCount();
}

// Each iteration: a fresh dent (not timed), then every eased frame it takes.
void DentEase(benchmark::State& state, bool fullScan) {
    Scene s(static_cast<int>(state.range(0)), fullScan, state.range(1) != 0);
    Time::deltaTime = 1.0f / 60.0f;
    double frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        s.Restore();
        s.Hit();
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
}

void BM_DentContact_full_scan(benchmark::State& s) { DentContact(s, true); }
void BM_DentContact_indexed(benchmark::State& s) { DentContact(s, false); }
void BM_DentEase_full_scan(benchmark::State& s) { DentEase(s, true); }
void BM_DentEase_indexed(benchmark::State& s) { DentEase(s, false); }

BENCHMARK(BM_DentContact_full_scan)
    ->Name("BM_DentContact/full_scan")
    ->Arg(5000)
    ->Arg(20000)
    ->Arg(50000)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DentContact_indexed)
    ->Name("BM_DentContact/indexed")
    ->Arg(5000)
    ->Arg(20000)
    ->Arg(50000)
    ->Unit(benchmark::kMicrosecond);
// Second argument: normals recomputed (1) or not (0).
BENCHMARK(BM_DentEase_full_scan)
    ->Name("BM_DentEase/full_scan")
    ->ArgsProduct({{5000, 20000, 50000}, {0, 1}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DentEase_indexed)
    ->Name("BM_DentEase/indexed")
    ->ArgsProduct({{5000, 20000, 50000}, {0, 1}})
    ->Unit(benchmark::kMillisecond);
}  // namespace

BENCHMARK_MAIN();
