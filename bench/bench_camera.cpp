// Cost of the gameplay camera's frame: the follow placement with its one
// obstruction sphere cast, in a town of static blocks, with and without a
// block standing between the camera and the car.
#include <benchmark/benchmark.h>

#include <cmath>

#include "camera/CameraMove.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/physics/Collider.h"

namespace {
void BM_FollowCameraFrame(benchmark::State& state) {
    Engine::Reset();
    const int blocks = static_cast<int>(state.range(0));
    const bool blocked = state.range(1) != 0;
    for (int i = 0; i < blocks; ++i) {
        auto* block = GameObject::Create("Block");
        const float a = static_cast<float>(i) * 0.37f;
        block->transform()->SetPosition(Vector3(std::cos(a) * (40.0f + static_cast<float>(i % 50)), 5,
                                                std::sin(a) * (40.0f + static_cast<float>(i % 50))));
        block->AddComponent<BoxCollider>()->size = Vector3(6, 10, 6);
    }
    auto* car = GameObject::Create("Car");
    if (blocked) {
        // A wall 5 m behind the car, always in the camera's way.
        auto* wall = GameObject::Create("Wall", car->transform());
        wall->transform()->SetLocalPosition(Vector3(0, 3, -5));
        wall->AddComponent<BoxCollider>()->size = Vector3(20, 12, 0.5f);
    }
    auto* camGo = GameObject::Create("Main Camera");
    camGo->AddComponent<Camera>();
    auto* cam = camGo->AddComponent<CameraMove>();
    cam->layerMask = 1;
    cam->target = car->transform();
    Engine& e = Engine::Get();
    e.RunFrame(1.0f / 60.0f);
    float t = 0;
    for (auto _ : state) {
        t += 1.0f / 60.0f;
        car->transform()->SetPositionAndRotation(Vector3(std::cos(t) * 20, 0, std::sin(t) * 20),
                                                 Quaternion::Euler(0, -t * Mathf::Rad2Deg, 0));
        e.RunFrame(1.0f / 60.0f);
    }
    state.counters["blocks"] = blocks;
    Engine::Reset();
}
BENCHMARK(BM_FollowCameraFrame)->Args({0, 0})->Args({500, 0})->Args({500, 1})->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();
