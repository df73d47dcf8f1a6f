// The gameplay scene (career, demolition and the open world): the shared play
// scene and the open world, which stays hidden unless the mode asks for it.
#include <memory>
#include <string>

#include "content/Content.h"
#include "content/cars/CarMeshes.h"
#include "content/cars/SpecialCars.h"
#include "content/levels/SetPieces.h"
#include "content/scenes/Challenges.h"
#include "content/scenes/MissionPoints.h"
#include "content/scenes/PlayScene.h"
#include "content/scenes/World.h"
#include "content/scenes/WorldLife.h"
#include "core/LayerTable.h"
#include "driving/CarShadow.h"
#include "level/GamePlayManager.h"
#include "level/HumanCharacter.h"
#include "level/LevelManager.h"
#include "level/LevelProperties.h"
#include "level/OW_LevelData.h"
#include "level/UiManager.h"
#include "missions/DoorTrigger.h"
#include "platform/GameObject.h"
#include "platform/Material.h"
#include "platform/MeshRenderer.h"
#include "platform/Resources.h"
#include "platform/minimap/MinimapCamera.h"
#include "platform/minimap/MinimapMarker.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/traffic/TrafficSpawner.h"
#include "platform/vehicle/PedalButton.h"

namespace content {
namespace {
struct StartPoint {
    Vector3 car;
    float yaw;
};
// On the roads, the character 4 m to the car's right, facing it.
constexpr StartPoint kStarts[] = {{{0, 0, -100}, 0}, {{150, 0, 0}, 270}, {{-150, 0, 100}, 90}};
// The car park: every car stands here, 8 m apart, noses to the north.
static_assert(std::size(kStarts) == kOpenWorldStartPoints);
constexpr float kParkZ = 40;
constexpr float kParkFirstX = -80;
constexpr float kParkSpacing = 8;
// A parked car shows on the minimap only within this distance of the driven car.
constexpr float kParkedMarkerDistance = 120;
constexpr float kPropSwitchDistance = 50;

GameObject* MakeLookAlike(const CarModel& model, int index, Transform* parent, Vector3 at) {
    auto* go = GameObject::Create("DummyCar" + std::to_string(index + 1), parent);
    go->layer = Layers::PlayerDummy;
    go->transform()->SetPosition(at);
    auto* rb = go->AddComponent<Rigidbody>();
    rb->mass = model.mass;
    rb->isKinematic = true;
    const float clearance = std::max(0.12f, model.wheelRadius * 0.5f);
    auto* box = go->AddComponent<BoxCollider>();
    box->center = Vector3(0, clearance + model.bodySize.y * 0.5f, 0);
    box->size = model.bodySize;
    // Its number, as the real car's shadow carries it. It draws no shadow here;
    // it only keeps the look-alike's map icon to the player's neighbourhood.
    auto* marker = go->AddComponent<MinimapMarker>();
    marker->size = Vector3(20, 0, 20);
    marker->order = 3;
    marker->color = model.color;
    auto* shadow = go->AddComponent<CarShadow>();
    shadow->carindex = index + 1;
    shadow->ItemEnableDis = kParkedMarkerDistance;
    auto* body = GameObject::Create("Body", go->transform());
    body->layer = Layers::PlayerDummy;
    body->transform()->SetLocalPosition(Vector3(0, clearance, 0));
    body->AddComponent<MeshFilter>()->mesh = MakeCarBodyMesh(model.bodySize, 0.25f);
    body->AddComponent<MeshRenderer>()->materials = {std::make_shared<Material>("CarPaint", model.color)};
    return go;
}

DoorTrigger* MakeDoor(GameObject* dummy, const CarModel& model, int index, Transform* parent) {
    auto* zone = GameObject::Create("DoorTrigger" + std::to_string(index + 1), parent);
    zone->transform()->SetPosition(dummy->transform()->position() + Vector3(0, 1, 0));
    auto* box = zone->AddComponent<BoxCollider>();
    box->isTrigger = true;
    box->size = Vector3(model.bodySize.x + 3, 3, model.bodySize.z + 3);
    auto* door = zone->AddComponent<DoorTrigger>();
    door->DummyCar = dummy;
    door->ThiscarIndex = index;
    door->ThisCarShadow = dummy->GetComponent<CarShadow>();
    return door;
}

void BuildOpenWorld(PlayScene& s) {
    LevelManager* lm = s.levelManager;
    auto* env = GameObject::Create("OpenWorldEnv");
    auto* props = env->AddComponent<LevelProperties>();
    props->EnableShadows = true;
    lm->OpenWorldEnv = env;
    Transform* e = env->transform();

    MakeGround("Ground", e, Vector3(0, 0, 0), 6, 6, Layers::Ground);
    // Past the ground's edge the car would fall for ever.
    MakePlayArea(e, Vector3(0, 45, 0), Vector3(600, 100, 600));
    // Roads: a cross and a ring, their tops 2 cm above the ground.
    auto* roads = GameObject::Create("Roads", e);
    const Color asphalt(0.2f, 0.2f, 0.22f);
    for (int i = 0; i < 6; ++i) {
        const float along = -250.0f + 100.0f * static_cast<float>(i);
        MakeBlock("RoadNS", roads->transform(), Vector3(0, -0.48f, along), Vector3(12, 1, 100), asphalt,
                  Layers::Road);
        MakeBlock("RoadEW", roads->transform(), Vector3(along, -0.47f, 0), Vector3(100, 1, 12), asphalt,
                  Layers::Road);
    }
    for (int i = 0; i < 4; ++i) {
        const float along = -150.0f + 100.0f * static_cast<float>(i);
        MakeBlock("RingN", roads->transform(), Vector3(along, -0.48f, 150), Vector3(100, 1, 12), asphalt,
                  Layers::Road);
        MakeBlock("RingS", roads->transform(), Vector3(along, -0.48f, -150), Vector3(100, 1, 12), asphalt,
                  Layers::Road);
        MakeBlock("RingE", roads->transform(), Vector3(150, -0.48f, along), Vector3(12, 1, 100), asphalt,
                  Layers::Road);
        MakeBlock("RingW", roads->transform(), Vector3(-150, -0.48f, along), Vector3(12, 1, 100), asphalt,
                  Layers::Road);
    }
    // Blocks of buildings between the roads.
    auto* town = GameObject::Create("Buildings", e);
    for (int qx = -1; qx <= 1; qx += 2)
        for (int qz = -1; qz <= 1; qz += 2)
            for (int k = 0; k < 3; ++k) {
                const float x = static_cast<float>(qx) * (40.0f + 30.0f * static_cast<float>(k));
                const float z = static_cast<float>(qz) * (90.0f + 12.0f * static_cast<float>(k));
                const float h = 10.0f + 6.0f * static_cast<float>((k + qx + 3) % 3);
                MakeBlock("Building", town->transform(), Vector3(x, h * 0.5f, z), Vector3(18, h, 18),
                          Color(0.55f + 0.1f * static_cast<float>(k), 0.5f, 0.45f), Layers::Default);
            }

    // Start points.
    auto* starts = GameObject::Create("StartPoints", e);
    for (size_t i = 0; i < std::size(kStarts); ++i) {
        auto* point = GameObject::Create("StartPoint" + std::to_string(i), starts->transform());
        auto* data = point->AddComponent<OW_LevelData>();
        const StartPoint& sp = kStarts[i];
        data->CarPos = MakePoint("CarPos", point->transform(), sp.car, sp.yaw);
        const Quaternion facing = Quaternion::Euler(0, sp.yaw, 0);
        data->ChrPos =
            MakePoint("ChrPos", point->transform(), sp.car + facing * Vector3(4, 0, 0), sp.yaw + 270);
        lm->OpenWorldLevelsData.push_back(data);
    }

    // Every car parked as a look-alike with its door zone, and its funnel beside it.
    auto* parked = GameObject::Create("ParkedCars", e);
    auto* doors = GameObject::Create("Doors", e);
    lm->AllCars = parked;
    const auto& cars = GameCars();
    for (size_t i = 0; i < cars.size(); ++i) {
        const int index = static_cast<int>(i);
        const Vector3 at(kParkFirstX + kParkSpacing * static_cast<float>(i), 0, kParkZ);
        GameObject* dummy = MakeLookAlike(cars[i], index, parked->transform(), at);
        lm->OpenWorldCarModels.push_back(MakeDoor(dummy, cars[i], index, doors->transform()));
        if (auto* funnel = lm->Funnels.size() > i ? lm->Funnels[i].get() : nullptr)
            funnel->transform()->SetPosition(at + Vector3(0, 0, 6));
    }
    // Crate stacks by the roadside (loose from the start outside the arena).
    auto* roadside = GameObject::Create("RoadsideProps", e);
    for (const Vector3& at :
         {Vector3(10, 0, -60), Vector3(-10, 0, -200), Vector3(160, 0, -60), Vector3(-160, 0, 60)})
        MakeSwitchingProp("CrateStack", roadside->transform(), at, 0, kPropSwitchDistance);
    lm->AllMissionTriggers = GameObject::Create("MissionTriggers", e);
    BuildMissionPoints(lm, e);

    // Traffic follows the player; its lanes and cars come with the world's life below.
    auto* trafficGo = GameObject::Create("TrafficSpawner", e);
    auto* traffic = trafficGo->AddComponent<TrafficSpawner>();
    traffic->trafficParent = GameObject::Create("TrafficCars", e);
    lm->TrafficSpawner = traffic;

    // The player on foot.
    auto* human = GameObject::Create("HumanCharacter", e);
    human->tag = Tags::Player;
    human->layer = Layers::PlayerCharacter;
    human->AddComponent<Rigidbody>()->isKinematic = true;
    auto* capsule = human->AddComponent<CapsuleCollider>();
    capsule->radius = 0.35f;
    capsule->height = 1.8f;
    capsule->center = Vector3(0, 0.9f, 0);
    auto* walker = human->AddComponent<HumanCharacter>();
    auto* figure = MakeBlock("Figure", human->transform(), Vector3(0, 0.9f, 0), Vector3(0.6f, 1.8f, 0.4f),
                             Color(0.9f, 0.75f, 0.2f), Layers::PlayerCharacter);
    // The figure is drawn only; the capsule is the walker's collider.
    Object::DestroyImmediate(figure->GetComponent<BoxCollider>());
    walker->body = figure;
    // On the maps the player on foot is a yellow arrow, gone with the figure while driving.
    auto* onMap = figure->AddComponent<MinimapMarker>();
    onMap->size = Vector3(20, 0, 20);
    onMap->order = 4;
    onMap->color = Color(0.95f, 0.8f, 0.2f);
    Transform* foot = s.footControls->transform();
    for (auto* child : foot->children()) {
        auto* pedal = child->gameObject()->GetComponent<PedalButton>();
        const std::string& n = child->gameObject()->name;
        if (n == "Gas") walker->forwardButton = pedal;
        if (n == "Brake") walker->backButton = pedal;
        if (n == "Left") walker->leftButton = pedal;
        if (n == "Right") walker->rightButton = pedal;
    }
    lm->HumanCharacter = human;
    s.gamePlay->HumanChracter = human;
    // The map follows the player on foot.
    if (auto* mapCam = s.ui->CharacterCamera.get()) mapCam->target = human->transform();
    BuildOpenWorldLife(s, e);
    BuildRoadside(s, e);
    // Shop windows, roadside bins, the statue, a wall to break, bumpers and the dummies.
    BuildSetPieceFile("openworld", e);
    // The hunt, the container levels and the stunts, away from the roads and the mission points.
    BuildChallenges(s, e);
    env->SetActive(false);
}
}  // namespace

void BuildGameplayScene() {
    BuildScope scope;
    PlayScene s = BuildPlayScene();
    BuildOpenWorld(s);
}
}  // namespace content
