/*
 * Builds drivable cars from catalogue models and registers a builder for each. RegisterCars finds
 * and loads the catalogue, RegisterCarTemplates stores the builders under the models' ids, and
 * each builder calls BuildCar. BuildCar assembles the body, colliders, wheels, controller and game
 * hooks, taking its heights from LayoutOf so that the parts fit together.
 */
#include "content/cars/CarBuilder.h"

#include <memory>

#include "camera/RotationController.h"
#include "content/cars/CarMeshes.h"
#include "content/scenes/World.h"
#include "core/LayerTable.h"
#include "driving/TVX_CarController.h"
#include "missions/CircularStuntClimbing.h"
#include "platform/Assets.h"
#include "platform/Audio.h"
#include "platform/GameObject.h"
#include "platform/Layers.h"
#include "platform/Log.h"
#include "platform/MeshRenderer.h"
#include "platform/Resources.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleUtils.h"

CarLayout LayoutOf(const CarModel& model) {
    CarLayout l;
    l.suspensionDistance = 0.2f;
    // The wheel rests halfway along its travel: its centre one radius up.
    l.mountHeight = model.wheelRadius + l.suspensionDistance * 0.5f;
    l.groundClearance = std::max(0.12f, model.wheelRadius * 0.5f);
    return l;
}

namespace {
std::shared_ptr<Material> Paint(const std::string& name, Color c) {
    // Each call makes a new material, so cars do not share their paint.
    return std::make_shared<Material>(name, c);
}

// The wheel object holds the collider at the mount point, and a child named "Model" holds what is
// drawn. BuildCar looks that child up by its name.
GameObject* MakeWheel(GameObject* car, const char* name, Vector3 mount, const CarModel& model,
                      const CarLayout& l, const std::shared_ptr<Mesh>& mesh,
                      const std::shared_ptr<Material>& rubber) {
    auto* go = GameObject::Create(name, car->transform());
    go->transform()->SetLocalPosition(mount);
    auto* wc = go->AddComponent<WheelCollider>();
    wc->radius = model.wheelRadius;
    wc->suspensionDistance = l.suspensionDistance;
    wc->mass = 20;
    wc->suspensionSpring.spring = 35000;
    wc->suspensionSpring.damper = 4500;
    // Half the travel, in step with the 0.5 in LayoutOf and in the model's offset below; change
    // the three together.
    wc->suspensionSpring.targetPosition = 0.5f;

    auto* visual = GameObject::Create("Model", go->transform());
    visual->AddComponent<MeshFilter>()->mesh = mesh;
    visual->AddComponent<MeshRenderer>()->materials = {rubber};
    // With a radius of 0.35 the mount is at 0.45 and the model's centre at 0.35, so the tyre just
    // reaches the ground.
    visual->transform()->SetLocalPosition(Vector3(0, -l.suspensionDistance * 0.5f, 0));
    return go;
}
}  // namespace

GameObject* BuildCar(const CarModel& model) {
    BuildScope scope;
    const CarLayout l = LayoutOf(model);
    const Vector3 size = model.bodySize;

    auto* car = GameObject::Create(model.id);
    auto* rb = car->AddComponent<Rigidbody>();
    rb->mass = model.mass;
    rb->drag = 0.05f;
    rb->angularDrag = 0.1f;
    // Low and a touch forward of the middle, as with an engine in the nose: stable in turns.
    rb->automaticCenterOfMass = false;
    // For a body 4.5 long this lies 0.18 ahead of the middle.
    rb->centerOfMass = Vector3(0, l.groundClearance + 0.2f, size.z * 0.04f);
    // Sweeps the body between physics steps, so a fast car does not pass through thin obstacles.
    rb->collisionDetectionMode = CollisionDetectionMode::ContinuousDynamic;

    // Body: a mesh dense enough to dent, and two boxes for its shape.
    auto* body = GameObject::Create("Body", car->transform());
    // The mesh is raised by moving its object. The two boxes sit on objects at the car's origin,
    // so they add the same clearance to their centres instead.
    body->transform()->SetLocalPosition(Vector3(0, l.groundClearance, 0));
    body->AddComponent<MeshFilter>()->mesh = MakeCarBodyMesh(size);
    body->AddComponent<MeshRenderer>()->materials = {Paint("CarPaint", model.color)};
    // The hull takes 55% of the height and the cabin the rest. With a height of 1.2 and a
    // clearance of 0.175, the hull is 0.66 high and centred at 0.505, the cabin 0.54 high and
    // centred at 1.105, and they meet at 0.835.
    const float lower = size.y * 0.55f;
    auto* hull = car->AddComponent<BoxCollider>();
    hull->center = Vector3(0, l.groundClearance + lower * 0.5f, 0);
    hull->size = Vector3(size.x, lower, size.z);
    // A child without its own Rigidbody: its box counts as part of the car's body.
    auto* cabinGo = GameObject::Create("Cabin", car->transform());
    auto* cabin = cabinGo->AddComponent<BoxCollider>();
    cabin->center = Vector3(0, l.groundClearance + lower + (size.y - lower) * 0.5f, -size.z * 0.06f);
    cabin->size = Vector3(size.x * 0.8f, size.y - lower, size.z * 0.42f);

    // Wheels: front pair steers, the rear pair takes the handbrake.
    auto wheelMesh = MakeWheelMesh(model.wheelRadius, model.wheelWidth);
    auto rubber = Paint("Tyre", Color(0.08f, 0.08f, 0.08f));
    auto* vc = car->AddComponent<VehicleController>();
    // Half values, since the wheels sit on both sides of the origin: a track of 1.6 puts them at x
    // -0.8 and 0.8.
    const float x = model.track * 0.5f, z = model.wheelbase * 0.5f;
    struct Corner {
        const char* name;
        float x, z;
        bool front;
    };
    const Corner corners[4] = {{"WheelFL", -x, z, true},
                               {"WheelFR", x, z, true},
                               {"WheelRL", -x, -z, false},
                               {"WheelRR", x, -z, false}};
    for (const Corner& c : corners) {
        auto* w = MakeWheel(car, c.name, Vector3(c.x, l.mountHeight, c.z), model, l, wheelMesh, rubber);
        VehicleWheel vw;
        vw.wheelTransform = w->transform();
        vw.wheelCollider = w->GetComponent<WheelCollider>();
        // The result of Find is used unchecked, so the name must match the one given in MakeWheel.
        vw.wheelModel = w->transform()->Find("Model")->gameObject();
        vw.isFront = c.front;
        vw.isSteering = c.front;
        // With Front the comparison is true for the front wheels only. A value other than All or
        // Front makes the left side false, which matches the rear wheels.
        vw.isPowered =
            model.drive == CarModel::Drive::All || (model.drive == CarModel::Drive::Front) == c.front;
        vw.isBraking = true;
        vw.isHandbrake = !c.front;
        vc->wheels.push_back(vw);
    }

    vc->rigid = rb;
    vc->engineTorque = model.engineTorque;
    vc->maxEngineRPM = model.maxRPM;
    vc->minEngineRPM = model.minRPM;
    // The engine starts out at its minimum speed rather than at zero.
    vc->engineRPM = model.minRPM;
    vc->gearRatios = model.gears;
    vc->reverseGearRatio = model.reverseGear;
    vc->differentialRatio = model.differential;
    vc->maxspeed = model.maxSpeed;
    vc->brakeTorque = model.brakeTorque;
    vc->handbrakeTorque = model.brakeTorque * 2;
    vc->engineOffSound = NewAudioSource(car, "EngineOffSound", 2, 60, 0.6f,
                                        AudioClip::Named("EngineOff", 1.2f), false, false, false);
    // The game's side of the controller. A car stays parked until it is taken
    // for driving (SetCarForDrive), so the package alone drives it until then.
    auto* hooks = car->AddComponent<TVX_CarController>();
    hooks->controller = vc;
    hooks->ThisRotationController = car->AddComponent<RotationController>();
    hooks->enabled = false;
    // Pulled onto the open world's climbing wall, and onto no other wall.
    car->AddComponent<CircularStuntClimbing>()->stuntLayer = LayerMask::Bit(Layers::StuntWall);
    // Has to follow the creation of the body, cabin and wheels, so that they get the layer too.
    // Triggers such as SecondCamCheck and camReset compare the layer of the object that enters.
    content::SetLayerRecursively(car, Layers::PlayerCar);
    return car;
}

void RegisterCarTemplates(const std::vector<CarModel>& cars) {
    // The lambda keeps its own copy of the model, because the list passed in by RegisterCars is
    // gone once that function returns.
    for (const CarModel& model : cars)
        Resources::Register("PlayerCars/" + model.id, [model] { return BuildCar(model); });
}

void RegisterCars() {
    std::string path = FindCarCatalogue();
    if (path.empty()) {
        Debug::LogError("no car catalogue (cars.json) in the content folder or beside the game; no cars");
        return;
    }
    std::vector<CarModel> cars;
    std::string error;
    // A failed load registers no car at all, even if some models had already been read into the
    // list.
    if (!LoadCarCatalogue(path, cars, error)) {
        Debug::LogError(error + "; no cars");
        return;
    }
    RegisterCarTemplates(cars);
}
