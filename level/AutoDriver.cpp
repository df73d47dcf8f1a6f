#include "level/AutoDriver.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string_view>

#include "core/PrefsManager.h"
#include "driving/TVX_CarController.h"
#include "level/ActiveCar.h"
#include "level/LevelManager.h"
#include "missions/DoorTrigger.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "platform/UI.h"
#include "platform/vehicle/PedalButton.h"
#include "platform/vehicle/VehicleController.h"

namespace {
const char* const kPedals[] = {"Gas", "Brake", "Left", "Right", "Handbrake", "Nos"};

static_assert(std::size(kPedals) == 6, "one cached pedal per name");

int PedalIndex(const char* name) {
    for (int i = 0; i < static_cast<int>(std::size(kPedals)); ++i)
        if (std::string_view(kPedals[i]) == name) return i;
    return -1;
}
// Steering buttons fully held turn the wheels about this far at low speed.
constexpr float kFullLockDegrees = 28;
// Held on the gas this long below this speed (km/h): stuck. Backing out takes this long.
constexpr float kStuckSpeed = 5;
constexpr float kStuckSeconds = 1.5f;
constexpr float kBackOutSeconds = 1.5f;

float Flat(Vector3 a, Vector3 b) { return Vector2(a.x - b.x, a.z - b.z).magnitude(); }
Vector3 Ground(Vector3 v) { return Vector3(v.x, 0, v.z); }
}  // namespace

PedalButton* AutoDriver::FindPedal(const std::string& name) {
    Engine& e = Engine::Get();
    for (Scene* s : {e.activeScene(), e.persistentScene()}) {
        if (!s) continue;
        for (GameObject* root : s->GetRootGameObjects()) {
            PedalButton* found = nullptr;
            root->VisitDepthFirst(false, [&](const GameObject& g) {
                if (g.name == name && !g.destroyPending())
                    if (auto* p = g.GetComponent<PedalButton>(); p && p->isActiveAndEnabled()) found = p;
                return found == nullptr;
            });
            if (found) return found;
        }
    }
    return nullptr;
}

void AutoDriver::OnEnable() {
    stuckFor_ = backingOut_ = 0;
    nextCheckpoint = 0;
    passed = 0;
    laps = 0;
    finished = false;
}

void AutoDriver::OnDisable() { ReleaseAll(); }

PedalButton* AutoDriver::Pedal(int index) {
    // What the pedals move now: the driven car, or the walker on foot.
    TVX_CarController* car = ActivePlayerCar();
    LevelManager* lm = LevelManager::instance.get();
    const bool onFoot = lm && !lm->PlayerIsInCar && lm->HumanCharacter.get();
    GameObject* driven = car ? car->gameObject() : nullptr;
    const uint64_t changes = Engine::Get().activationChanges();
    if (driven != pedalsFor_.get() || onFoot != pedalsOnFoot_) {
        pedalsFor_ = driven;
        pedalsOnFoot_ = onFoot;
        for (auto& at : pedalsFoundAt_) at = changes - 1;
    }
    // The first active pedal of that name stays the same until something is
    // switched on or off, so the scene is searched again only then.
    if (pedalsFoundAt_[index] != changes) {
        pedals_[index] = FindPedal(kPedals[index]);
        pedalsFoundAt_[index] = changes;
    }
    return pedals_[index].get();
}

void AutoDriver::Press(const char* name, float value) {
    const int index = PedalIndex(name);
    if (index < 0) return;
    if (PedalButton* p = Pedal(index)) p->Hold(value);
}

void AutoDriver::ReleaseAll() {
    for (int i = 0; i < kPedalCount; ++i)
        if (PedalButton* p = Pedal(i); p && p->pressing) p->Release();
}

void AutoDriver::Update() {
    if (checkpoints.empty()) return;
    TVX_CarController* car = ActivePlayerCar();
    LevelManager* lm = LevelManager::instance.get();
    GameObject* walker = lm ? lm->HumanCharacter.get() : nullptr;
    if (walker && walker->activeInHierarchy() && walker->CompareTag("Player") && !lm->PlayerIsInCar) {
        // On foot in the open world: walk to the chosen car's door and get in.
        const int index = PrefsManager::SelectedPlayer();
        DoorTrigger* door = index >= 0 && index < static_cast<int>(lm->OpenWorldCarModels.size())
                                ? lm->OpenWorldCarModels[static_cast<size_t>(index)].get()
                                : nullptr;
        if (door) Walk(walker->transform(), door->transform());
        return;
    }
    if (!car) return;
    auto* vc = car->controller.get();
    Drive(car->transform(), vc ? vc->speed : 0.0f);
}

void AutoDriver::Walk(Transform* walker, Transform* target) {
    if (Button* enter = FindButton("DriveCar"); enter && enter->interactable) {
        for (const char* name : kPedals) Press(name, 0);
        enter->Press();
        // The car is taken on the next frames; drive from the nearest checkpoint.
        float best = Mathf::Infinity;
        for (size_t i = 0; i < checkpoints.size(); ++i)
            if (float d = Flat(checkpoints[i], target->position()); d < best) {
                best = d;
                nextCheckpoint = static_cast<int>(i);
            }
        return;
    }
    const Vector3 local = walker->InverseTransformPoint(target->position());
    const float angle = Mathf::Atan2(local.x, local.z) * Mathf::Rad2Deg;
    Press("Right", angle > 5 ? 1.0f : 0.0f);
    Press("Left", angle < -5 ? 1.0f : 0.0f);
    Press("Gas", std::fabs(angle) < 60 ? 1.0f : 0.0f);
}

bool AutoDriver::PassedCheckpoint(Vector3 at) const {
    const Vector3 cp = checkpoints[static_cast<size_t>(nextCheckpoint)];
    if (Flat(at, cp) < passRadius) return true;
    // Past it along the way in, close enough to the side to count.
    const int prev = nextCheckpoint - 1;
    if (prev < 0 && !loop) return false;
    const Vector3 from =
        checkpoints[static_cast<size_t>(prev < 0 ? static_cast<int>(checkpoints.size()) - 1 : prev)];
    const Vector3 dir = Ground(cp - from).normalized();
    const Vector3 off = Ground(at - cp);
    const float along = Vector3::Dot(off, dir);
    const float side = (off - dir * along).magnitude();
    return along > 0 && side < passRadius * 1.5f;
}

Vector3 AutoDriver::LookAhead(Vector3 from, float distance) const {
    const int n = static_cast<int>(checkpoints.size());
    auto point = [&](int i) {
        return Ground(checkpoints[static_cast<size_t>(loop ? (i % n + n) % n : std::min(i, n - 1))]);
    };
    // Start from the car's projection on the segment it drives along.
    Vector3 a = nextCheckpoint > 0 || loop ? point(nextCheckpoint - 1) : Ground(from);
    Vector3 b = point(nextCheckpoint);
    Vector3 seg = b - a;
    float t = seg.sqrMagnitude() > 1e-4f
                  ? Mathf::Clamp01(Vector3::Dot(Ground(from) - a, seg) / seg.sqrMagnitude())
                  : 1;
    Vector3 here = a + seg * t;
    int i = nextCheckpoint;
    for (int guard = 0; guard < 2 * n + 2; ++guard) {
        const float left = Vector3::Distance(here, b);
        if (left >= distance) return here + (b - here).normalized() * distance;
        distance -= left;
        here = b;
        if (!loop && i >= n - 1) {
            // Past the last checkpoint: straight on along the last leg.
            Vector3 dir = n >= 2 ? (point(n - 1) - point(n - 2)).normalized() : Vector3::forward();
            return here + dir * distance;
        }
        ++i;
        b = point(i);
    }
    return b;
}

float AutoDriver::TargetSpeed(Vector3 from, float speedKmh) const {
    (void)speedKmh;
    const int n = static_cast<int>(checkpoints.size());
    float target = 250;
    float along = 0;
    Vector3 here = Ground(from);
    // The slowest of the coming checkpoints, given the braking room to each.
    for (int k = 0; k < n && along < 250; ++k) {
        int i = nextCheckpoint + k;
        if (i >= n) {
            if (!loop) break;
            i %= n;
        }
        const Vector3 cp = Ground(checkpoints[static_cast<size_t>(i)]);
        along += Vector3::Distance(here, cp);
        here = cp;
        const float v =
            (static_cast<size_t>(i) < speeds.size() ? speeds[static_cast<size_t>(i)] : cruiseSpeed) / 3.6f;
        const float reachable =
            std::sqrt(v * v + 2 * plannedDeceleration * std::max(0.0f, along - passRadius));
        target = std::min(target, reachable * 3.6f);
    }
    return target;
}

void AutoDriver::Drive(Transform* car, float speedKmh) {
    const int n = static_cast<int>(checkpoints.size());
    const Vector3 pos = car->position();
    while (!finished && PassedCheckpoint(pos)) {
        ++passed;
        ++nextCheckpoint;
        if (nextCheckpoint >= n) {
            if (loop) {
                nextCheckpoint = 0;
                ++laps;
            } else {
                nextCheckpoint = n - 1;
                finished = true;
            }
        }
    }
    if (finished) {
        // Over the line: straight on, braking, as a player rolling to a stop.
        Press("Gas", 0);
        Press("Left", 0);
        Press("Right", 0);
        Press("Brake", speedKmh > 3 ? 1.0f : 0.0f);
        return;
    }
    const float v = speedKmh / 3.6f;
    const Vector3 aim = LookAhead(pos, Mathf::Clamp(4 + v * 0.55f, 6.0f, 24.0f));
    const Vector3 local = car->InverseTransformPoint(Vector3(aim.x, pos.y, aim.z));
    const float angle = Mathf::Atan2(local.x, local.z) * Mathf::Rad2Deg;
    // The package narrows the lock as speed grows; ask for more at speed.
    const float lock = kFullLockDegrees * Mathf::Clamp(1 - speedKmh / 260, 0.35f, 1.0f);
    const float steer = Mathf::Clamp(angle / lock, -1.0f, 1.0f);
    Press("Right", steer > 0.02f ? steer : 0.0f);
    Press("Left", steer < -0.02f ? -steer : 0.0f);

    float target = TargetSpeed(pos, speedKmh);
    if (std::fabs(angle) > 35) target = std::min(target, 25.0f);
    const float gas = speedKmh < target - 3 ? 1.0f : speedKmh < target ? 0.35f : 0.0f;
    const float brake =
        speedKmh > target + 5 && speedKmh > 8 ? Mathf::Clamp((speedKmh - target) / 20, 0.3f, 1.0f) : 0.0f;

    // Shoved against a wall or pinned by another car: back out as a player
    // would (the brake pedal reverses at a standstill), wheels turned the other
    // way, then drive on.
    const float dt = Time::deltaTime;
    if (backingOut_ > 0) {
        backingOut_ -= dt;
        Press("Gas", 0);
        Press("Brake", 1);
        Press("Right", steer < 0 ? 1.0f : 0.0f);
        Press("Left", steer > 0 ? 1.0f : 0.0f);
        return;
    }
    stuckFor_ = gas > 0.5f && std::fabs(speedKmh) < kStuckSpeed ? stuckFor_ + dt : 0.0f;
    if (stuckFor_ > kStuckSeconds) {
        stuckFor_ = 0;
        backingOut_ = kBackOutSeconds;
    }
    Press("Gas", gas);
    Press("Brake", brake);
}
