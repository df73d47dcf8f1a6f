// A flat test track for the cars: open ground, a ramp, a wall, a pond of
// water, a few loose crates, the first car with on-screen pedals and its
// chase camera. Start it with `dentworks --headless --scene ProvingGround`.
#include <memory>

#include "content/cars/CarBuilder.h"
#include "content/cars/CarMeshes.h"
#include "content/cars/SpecialCars.h"
#include "content/scenes/Common.h"
#include "core/LayerTable.h"
#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/Light.h"
#include "platform/MeshRenderer.h"
#include "platform/Resources.h"
#include "platform/UI.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/PedalButton.h"
#include "platform/vehicle/VehicleButtonsInput.h"
#include "platform/vehicle/VehicleCamera.h"
#include "platform/vehicle/VehicleController.h"

namespace content {
namespace {
// A box with a collider and a renderer; `pos` is its centre.
GameObject* MakeBlock(const std::string& name, Vector3 pos, Vector3 size, Color color, int layer,
                      Quaternion rot = Quaternion::identity()) {
    auto* go = GameObject::Create(name);
    go->layer = layer;
    go->transform()->SetPositionAndRotation(pos, rot);
    go->AddComponent<BoxCollider>()->size = size;
    go->AddComponent<MeshFilter>()->mesh = MakeBoxMesh(size);
    go->AddComponent<MeshRenderer>()->materials = {std::make_shared<Material>(name, color)};
    return go;
}

PedalButton* MakePedal(const std::string& name, Transform* canvas, Rect rect, KeyCode key, KeyCode alt) {
    Button* b = MakeButton(name, canvas, rect, name);
    auto* pedal = b->gameObject()->AddComponent<PedalButton>();
    pedal->key = key;
    pedal->altKey = alt;
    return pedal;
}
}  // namespace

void BuildProvingGround() {
    BuildScope scope;
    // Ground, its top face at y = 0: 500 m square in 100 m tiles, because rays
    // (the wheels' suspension) against one huge box come back centimetres off.
    auto* ground = GameObject::Create("Ground");
    ground->layer = Layers::Ground;
    for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 5; ++j) {
            Vector3 at(-200.0f + 100.0f * static_cast<float>(i), -0.5f,
                       -200.0f + 100.0f * static_cast<float>(j));
            Color shade = (i + j) % 2 ? Color(0.32f, 0.36f, 0.3f) : Color(0.29f, 0.33f, 0.27f);
            MakeBlock("GroundTile", at, Vector3(100, 1, 100), shade, Layers::Ground)
                ->transform()
                ->SetParent(ground->transform());
        }
    // A ramp 60 m ahead rising to about 2 m, and a wall off to the left.
    MakeBlock("Ramp", Vector3(0, 0.7f, 60), Vector3(8, 0.6f, 12), Color(0.55f, 0.5f, 0.42f), Layers::Ground,
              Quaternion::Euler(-10, 0, 0));
    MakeBlock("Wall", Vector3(-40, 1.5f, 30), Vector3(1, 3, 40), Color(0.6f, 0.3f, 0.25f), Layers::Default);

    auto* water = GameObject::Create("Water");
    water->tag = "Water";
    water->layer = 4;
    water->transform()->SetPosition(Vector3(40, 0.5f, 40));
    auto* pond = water->AddComponent<BoxCollider>();
    pond->size = Vector3(20, 1, 20);
    pond->isTrigger = true;
    water->AddComponent<MeshFilter>()->mesh = MakeBoxMesh(Vector3(20, 0.05f, 20));
    water->AddComponent<MeshRenderer>()->materials = {
        std::make_shared<Material>("Water", Color(0.2f, 0.4f, 0.7f, 0.6f))};

    for (int i = 0; i < 6; ++i) {
        auto* crate = MakeBlock("Crate", Vector3(-6.0f + 2.5f * static_cast<float>(i), 0.5f, 25),
                                Vector3(1, 1, 1), Color(0.7f, 0.55f, 0.3f), Layers::LooseProps);
        crate->AddComponent<Rigidbody>()->mass = 40;
    }

    // The bare catalogue car: this track tries the vehicle, not the game's damage and health.
    GameObject* car = GameCars().empty() ? nullptr : BuildCar(GameCars().front());
    auto* controller = car ? car->GetComponent<VehicleController>() : nullptr;

    auto* canvas = MakeCanvas("DrivingControls");
    Transform* c = canvas->transform();
    auto* input = canvas->AddComponent<VehicleButtonsInput>();
    input->left = MakePedal("Left", c, {60, 820, 200, 200}, KeyCode::A, KeyCode::LeftArrow);
    input->right = MakePedal("Right", c, {300, 820, 200, 200}, KeyCode::D, KeyCode::RightArrow);
    input->brake = MakePedal("Brake", c, {1420, 820, 200, 200}, KeyCode::S, KeyCode::DownArrow);
    input->gas = MakePedal("Gas", c, {1660, 760, 200, 260}, KeyCode::W, KeyCode::UpArrow);
    input->handbrake = MakePedal("Handbrake", c, {1180, 860, 200, 160}, KeyCode::Space, KeyCode::None);
    input->boost = MakePedal("Nos", c, {1660, 560, 200, 160}, KeyCode::LeftShift, KeyCode::RightShift);
    input->target = controller;

    auto* sun = GameObject::Create("Sun");
    sun->transform()->SetEulerAngles(Vector3(50, -30, 0));
    sun->AddComponent<Light>()->type = LightType::Directional;

    auto* cam = GameObject::Create("Main Camera");
    cam->tag = Tags::MainCamera;
    cam->transform()->SetPosition(Vector3(0, 3, -7));
    cam->AddComponent<Camera>()->fieldOfView = 60;
    auto* follow = cam->AddComponent<VehicleCamera>();
    if (car) follow->SetTarget(car);
}
}  // namespace content
