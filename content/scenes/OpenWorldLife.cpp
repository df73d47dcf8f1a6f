// The open world's other road users and moving scenery: two-way traffic on
// every road, pedestrians walking beside them (switched on only near the
// player), a roadside bay a traffic car pulls into, grazing animals, a
// helicopter trailing a blimp round the town, a guide line and a parked car
// with its lights on. The mission points are placed with the missions; all of
// this keeps clear of them.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "ai/AnimalMovement.h"
#include "ai/AnimatedCarScript.h"
#include "ai/BezierCurveCar.h"
#include "ai/HelicopterAI.h"
#include "ai/MovementAnim.h"
#include "ai/PathMove.h"
#include "ai/PedestrianSpawner2.h"
#include "ai/PlayerLocator.h"
#include "ai/TrafficBay.h"
#include "content/cars/CarMeshes.h"
#include "content/cars/TrafficCars.h"
#include "content/scenes/PlayScene.h"
#include "content/scenes/World.h"
#include "content/scenes/WorldLife.h"
#include "core/LayerTable.h"
#include "level/LevelManager.h"
#include "level/TriggerDetection.h"
#include "platform/GameObject.h"
#include "platform/Light.h"
#include "platform/LineRenderer.h"
#include "platform/Material.h"
#include "platform/MeshRenderer.h"
#include "platform/physics/Collider.h"
#include "platform/traffic/TrafficSpawner.h"

namespace content {
namespace {
// Lanes keep right, 3 m either side of a road's centre line.
constexpr float kLane = 3;
// The cross roads run to the edge of the world; their lanes turn round there.
constexpr float kCrossEnd = 297;
constexpr float kRing = 150;
constexpr float kCorner = 8;  // the ring lanes cut their corners this much

// Up one side of a straight road and back down the other, as one loop.
TrafficLane CrossLoop(bool northSouth) {
    auto p = [&](float along, float side) {
        return northSouth ? Vector3(side, 0, along) : Vector3(along, 0, -side);
    };
    return {{p(-kCrossEnd, kLane), p(kCrossEnd, kLane), p(kCrossEnd, -kLane), p(-kCrossEnd, -kLane)}, true};
}

// Round the ring at `r` from the middle: anticlockwise on the outer lane, clockwise on the inner.
TrafficLane RingLoop(float r) {
    const float c = r - kCorner;
    std::vector<Vector3> corners{{r, 0, -c}, {r, 0, c},   {c, 0, r},   {-c, 0, r},
                                 {-r, 0, c}, {-r, 0, -c}, {-c, 0, -r}, {c, 0, -r}};
    if (r < kRing) std::reverse(corners.begin(), corners.end());
    return {corners, true};
}

std::vector<TrafficLane> Lanes() {
    return {CrossLoop(true), CrossLoop(false), RingLoop(kRing + kLane), RingLoop(kRing - kLane)};
}

// A walking figure: legs, a shirt and a head, drawn only.
GameObject* MakeFigure(const std::string& name, Transform* parent, Color shirt) {
    auto* figure = GameObject::Create(name, parent);
    Transform* f = figure->transform();
    MakeDecor("Legs", f, Vector3(0, 0.45f, 0), Vector3(0.38f, 0.9f, 0.25f), Color(0.2f, 0.22f, 0.3f));
    MakeDecor("Shirt", f, Vector3(0, 1.2f, 0), Vector3(0.5f, 0.6f, 0.3f), shirt);
    MakeDecor("Head", f, Vector3(0, 1.68f, 0), Vector3(0.3f, 0.32f, 0.3f), Color(0.85f, 0.68f, 0.5f));
    return figure;
}

struct GroupSpot {
    Vector3 centre;
    float yaw;  // 0: the loop runs along z, beside a north-south road
};
// Beside the roads, 8 to 14 m off their centre lines, clear of the car park,
// the start points, the crates and the mission points.
constexpr GroupSpot kGroups[] = {{{11, 0, -80}, 0},   {{-11, 0, 78}, 0},   {{68, 0, 11}, 90},
                                 {{-68, 0, -11}, 90}, {{-22, 0, 139}, 90}, {{48, 0, -161}, 90},
                                 {{161, 0, -92}, 0},  {{-139, 0, 28}, 0}};
constexpr int kFiguresPerGroup = 3;
constexpr int kLoopPoints = 12;
constexpr float kWalkSpeed = 1.4f;  // m/s

// A group of figures walking a rounded loop 16 m long and 5 m across.
GameObject* MakePedestrianGroup(int index, Transform* parent, const GroupSpot& spot) {
    auto* group = GameObject::Create("Pedestrians" + std::to_string(index), parent);
    group->transform()->SetPositionAndRotation(spot.centre, Quaternion::Euler(0, spot.yaw, 0));
    Transform* g = group->transform();
    auto* path = GameObject::Create("Path", g);
    std::vector<Transform*> points;
    float length = 0;
    for (int i = 0; i < kLoopPoints; ++i) {
        const float a = 2 * Mathf::PI * static_cast<float>(i) / kLoopPoints;
        Vector3 local(2.5f * std::sin(a), 0, 8 * std::cos(a));
        points.push_back(MakePoint("Point" + std::to_string(i), path->transform(), g->TransformPoint(local)));
        if (i > 0) length += Vector3::Distance(points[i - 1]->position(), points[i]->position());
    }
    length += Vector3::Distance(points.back()->position(), points.front()->position());
    const Color shirts[] = {{0.8f, 0.25f, 0.2f}, {0.2f, 0.5f, 0.8f}, {0.3f, 0.7f, 0.35f}, {0.9f, 0.7f, 0.2f}};
    for (int k = 0; k < kFiguresPerGroup; ++k) {
        auto* figure = MakeFigure("Walker" + std::to_string(k), g, shirts[(index + k) % 4]);
        const int first = k * kLoopPoints / kFiguresPerGroup;
        figure->transform()->SetPosition(points[static_cast<size_t>(first)]->position());
        auto* walk = figure->AddComponent<PathMove>();
        for (int i = 0; i < kLoopPoints; ++i) walk->waypoints.push_back(points[(first + i) % kLoopPoints]);
        walk->moveDuration = length / kWalkSpeed;
        walk->faceAlongPath = true;
        // Round and round.
        Ref<PathMove> again = walk;
        walk->onPathEnd.AddListener([again] {
            if (auto* w = again.get()) w->StartPath();
        });
    }
    return group;
}

// A bay beside the north-south road, and the walker's start zone that calls a
// traffic car into it (it goes back on its own after a while).
void MakeTrafficBay(Transform* world, TrafficSpawner* traffic) {
    auto* bayGo = GameObject::Create("TrafficBay", world);
    MakeBlock("LayBy", bayGo->transform(), Vector3(8, -0.47f, -129), Vector3(4, 1, 12),
              Color(0.27f, 0.27f, 0.29f), Layers::Road);
    auto* bay = bayGo->AddComponent<TrafficBay>();
    bay->trafficSpawner = traffic;
    bay->bay = MakePoint("BayPoint", bayGo->transform(), Vector3(8, 0.02f, -129), 0);
    auto* zone = GameObject::Create("BayCallZone", bayGo->transform());
    zone->transform()->SetPosition(Vector3(4, 2, -100));
    auto* box = zone->AddComponent<BoxCollider>();
    box->isTrigger = true;
    box->size = Vector3(24, 4, 24);
    auto* call = zone->AddComponent<TriggerDetection>();
    call->Tag = Tags::Player;
    Ref<TrafficBay> b = bay;
    call->TriggerEnterEvent.AddListener([b] {
        if (auto* t = b.get()) t->ParkNearest();
    });
}

// A cow: a body, a head and four legs, drawn only.
GameObject* MakeAnimal(int index, Transform* parent, Vector3 at) {
    auto* animal = GameObject::Create("Animal" + std::to_string(index), parent);
    // Facing the diagonal it grazes along.
    animal->transform()->SetPositionAndRotation(at, Quaternion::Euler(0, 45, 0));
    Transform* a = animal->transform();
    const Color hide = index % 2 ? Color(0.45f, 0.3f, 0.2f) : Color(0.92f, 0.9f, 0.86f);
    MakeDecor("Body", a, Vector3(0, 1.1f, 0), Vector3(0.9f, 0.8f, 1.9f), hide);
    MakeDecor("Head", a, Vector3(0, 1.35f, 1.15f), Vector3(0.5f, 0.5f, 0.6f), hide);
    for (float x : {-0.3f, 0.3f})
        for (float z : {-0.7f, 0.7f})
            MakeDecor("Leg", a, Vector3(x, 0.35f, z), Vector3(0.18f, 0.7f, 0.18f), Color(0.3f, 0.25f, 0.2f));
    animal->AddComponent<AnimalMovement>();
    return animal;
}

// The blimp flies a loop round the town; the helicopter trails it.
void MakeSky(Transform* world) {
    auto* sky = GameObject::Create("Sky", world);
    auto* route = GameObject::Create("BlimpRoute", sky->transform());
    std::vector<Ref<Transform>> points;
    constexpr int kPoints = 8;
    // Low over the town: the loop passes between the blocks of buildings.
    constexpr float kRadius = 110, kHeight = 16;
    // Anticlockwise from the south-east, so that it flies ahead of a car on the
    // north ring road half a minute in.
    constexpr float kFirst = 143 * Mathf::Deg2Rad;
    for (int i = 0; i < kPoints; ++i) {
        const float a = kFirst - 2 * Mathf::PI * static_cast<float>(i) / kPoints;
        points.push_back(
            MakePoint("Point" + std::to_string(i), route->transform(),
                      Vector3(kRadius * std::sin(a), kHeight + 2 * std::sin(3 * a), kRadius * std::cos(a))));
    }
    auto* blimp = GameObject::Create("Blimp", sky->transform());
    blimp->transform()->SetPosition(points[0].get()->position());
    Transform* b = blimp->transform();
    MakeDecor("Envelope", b, Vector3(0, 0, 0), Vector3(3.6f, 3.6f, 12), Color(0.95f, 0.55f, 0.15f));
    MakeDecor("Nose", b, Vector3(0, 0, 6.4f), Vector3(2.4f, 2.4f, 0.8f), Color(0.95f, 0.55f, 0.15f));
    MakeDecor("Gondola", b, Vector3(0, -2.2f, 0.5f), Vector3(1, 0.8f, 2.5f), Color(0.25f, 0.25f, 0.3f));
    MakeDecor("FinV", b, Vector3(0, 2.1f, -5.2f), Vector3(0.2f, 1.8f, 1.8f), Color(0.2f, 0.2f, 0.25f));
    MakeDecor("FinH", b, Vector3(0, 0, -5.2f), Vector3(5.5f, 0.2f, 1.8f), Color(0.2f, 0.2f, 0.25f));
    auto* fly = blimp->AddComponent<PathMove>();
    fly->waypoints = points;
    fly->moveDuration = 2 * Mathf::PI * kRadius / 8;  // about 8 m/s
    fly->faceAlongPath = true;
    Ref<PathMove> again = fly;
    fly->onPathEnd.AddListener([again] {
        if (auto* f = again.get()) f->StartPath();
    });

    auto* heli = GameObject::Create("Helicopter", sky->transform());
    heli->transform()->SetPosition(b->position() + Vector3(0, 5, -10));
    Transform* h = heli->transform();
    const Color paint(0.15f, 0.35f, 0.45f);
    MakeDecor("Cabin", h, Vector3(0, 0, 0), Vector3(1.8f, 1.8f, 3.6f), paint);
    MakeDecor("Window", h, Vector3(0, 0.25f, 1.6f), Vector3(1.6f, 0.9f, 0.6f), Color(0.6f, 0.8f, 0.9f));
    MakeDecor("Boom", h, Vector3(0, 0.3f, -3.6f), Vector3(0.45f, 0.45f, 4), paint);
    MakeDecor("TailFin", h, Vector3(0, 0.9f, -5.4f), Vector3(0.15f, 1.2f, 0.8f), paint);
    for (float x : {-0.8f, 0.8f})
        MakeDecor("Skid", h, Vector3(x, -1.15f, 0), Vector3(0.12f, 0.12f, 3.4f), Color(0.2f, 0.2f, 0.2f));
    auto* rotor = GameObject::Create("MainRotor", h);
    rotor->transform()->SetLocalPosition(Vector3(0, 1.15f, 0));
    MakeDecor("Hub", rotor->transform(), Vector3(0, 0, 0), Vector3(0.4f, 0.3f, 0.4f),
              Color(0.2f, 0.2f, 0.2f));
    MakeDecor("Blades", rotor->transform(), Vector3(0, 0.1f, 0), Vector3(0.35f, 0.05f, 9),
              Color(0.15f, 0.15f, 0.15f));
    MakeDecor("Blades", rotor->transform(), Vector3(0, 0.1f, 0), Vector3(9, 0.05f, 0.35f),
              Color(0.15f, 0.15f, 0.15f));
    rotor->AddComponent<MovementAnim>()->rotationSpeed = Vector3(0, 24, 0);
    auto* tail = GameObject::Create("TailRotor", h);
    tail->transform()->SetLocalPosition(Vector3(0.3f, 0.6f, -5.5f));
    MakeDecor("Blades", tail->transform(), Vector3(0, 0, 0), Vector3(0.05f, 1.4f, 0.18f),
              Color(0.15f, 0.15f, 0.15f));
    tail->AddComponent<MovementAnim>()->rotationSpeed = Vector3(30, 0, 0);
    heli->AddComponent<HelicopterAI>()->target = b;
}

// A painted guide on the ground from the first start point towards the car park.
void MakeGuideLine(Transform* world) {
    auto* guide = GameObject::Create("GuideLine", world);
    auto* line = guide->AddComponent<LineRenderer>();
    line->startWidth = 0.7f;
    line->endWidth = 0.35f;
    line->startColor = Color(0.2f, 0.9f, 1.0f, 0.9f);
    line->endColor = Color(0.2f, 0.9f, 1.0f, 0.5f);
    line->materials = {std::make_shared<Material>("GuideLine", Color(0.2f, 0.9f, 1.0f))};
    auto* curve = guide->AddComponent<BezierCurveCar>();
    curve->_Position1 = MakePoint("From", guide->transform(), Vector3(9, 0.06f, -96));
    // Bent well clear of the mission point beside the road at (16, -30).
    curve->_Position2 = MakePoint("Bend", guide->transform(), Vector3(40, 0.06f, -30));
    curve->_Position3 = MakePoint("To", guide->transform(), Vector3(12, 0.06f, 30));
    curve->positioncounts = 32;
    curve->lineRenderer = line;
}

// A car parked by a building with its lights on.
void MakeParkedCar(Transform* world) {
    auto* car = GameObject::Create("ParkedCar", world);
    car->transform()->SetPositionAndRotation(Vector3(28, 0, 62), Quaternion::Euler(0, 90, 0));
    Transform* c = car->transform();
    const Vector3 size(1.8f, 1.4f, 4.3f);
    auto* box = car->AddComponent<BoxCollider>();
    box->center = Vector3(0, 0.2f + size.y * 0.5f, 0);
    box->size = size;
    auto* body = GameObject::Create("Body", c);
    body->transform()->SetLocalPosition(Vector3(0, 0.2f, 0));
    body->AddComponent<MeshFilter>()->mesh = MakeCarBodyMesh(size, 0.25f);
    body->AddComponent<MeshRenderer>()->materials = {
        std::make_shared<Material>("ParkedPaint", Color(0.5f, 0.1f, 0.45f))};
    auto wheel = MakeWheelMesh(0.33f, 0.22f);
    for (float x : {-0.88f, 0.88f})
        for (float z : {-1.4f, 1.4f}) {
            auto* w = GameObject::Create("Wheel", c);
            w->transform()->SetLocalPosition(Vector3(x, 0.33f, z));
            w->AddComponent<MeshFilter>()->mesh = wheel;
            w->AddComponent<MeshRenderer>()->materials = {
                std::make_shared<Material>("Tyre", Color(0.08f, 0.08f, 0.08f))};
        }
    auto* flare = GameObject::Create("Flare", c);
    for (float x : {-0.6f, 0.6f})
        MakeDecor("Headlight", flare->transform(), Vector3(x, 0.75f, 2.17f), Vector3(0.35f, 0.18f, 0.06f),
                  Color(1, 0.95f, 0.6f));
    for (float x : {-0.65f, 0.65f})
        MakeDecor("TailLight", flare->transform(), Vector3(x, 0.8f, -2.17f), Vector3(0.3f, 0.15f, 0.06f),
                  Color(0.95f, 0.1f, 0.1f));
    auto* glow = flare->AddComponent<Light>();
    glow->type = LightType::Spot;
    glow->color = Color(1, 0.95f, 0.7f);
    glow->range = 18;
    glow->intensity = 1.5f;
    flare->transform()->SetLocalRotation(Quaternion::identity());
    flare->SetActive(false);
    car->AddComponent<AnimatedCarScript>()->flare = flare;
}
}  // namespace

void BuildOpenWorldLife(PlayScene& s, Transform* world) {
    if (!WorldPopulated()) return;
    LevelManager* lm = s.levelManager;
    auto* life = GameObject::Create("WorldLife", world);
    Transform* l = life->transform();

    TrafficSpawner* traffic = lm->TrafficSpawner.get();
    if (traffic) {
        traffic->lanes = Lanes();
        traffic->carTemplates = TrafficCarPaths();
        // On foot from the start: the traffic comes round the walker until a car is taken.
        if (auto* walker = lm->HumanCharacter.get()) traffic->target = walker->transform();
    }

    auto* locator = GameObject::Create("PlayerLocator", l);
    locator->AddComponent<PlayerLocator>();
    auto* crowd = GameObject::Create("Pedestrians", l);
    auto* spawner = life->AddComponent<PedestrianSpawner2>();
    spawner->trafficSpawner = traffic;
    spawner->player = locator;
    int index = 0;
    for (const GroupSpot& spot : kGroups)
        spawner->pedestrains.push_back(MakePedestrianGroup(index++, crowd->transform(), spot));

    if (traffic) MakeTrafficBay(l, traffic);
    auto* pasture = GameObject::Create("Pasture", l);
    const Vector3 herd[] = {{225, 0, -230}, {238, 0, -245}, {250, 0, -226}, {232, 0, -215}, {246, 0, -255}};
    index = 0;
    for (const Vector3& at : herd) MakeAnimal(index++, pasture->transform(), at);
    MakeSky(l);
    MakeGuideLine(l);
    MakeParkedCar(l);
}
}  // namespace content
