/*
 * Hangs the breakable parts on a car that already has its rigid body, and prepares what its damage
 * controller switches on and off. AddCarPanels sizes the panels from the car's body and layout,
 * and MakePanel gives each one its own mesh, collider, rigid body and joint to the car.
 * AddCarHealthParts builds the wreck and the particle effects, leaves them inactive and stores
 * them in the controller's fields. It looks up the intact body and wheels by name, so those must
 * exist before it runs.
 */
#include "content/cars/CarPanels.h"

#include <memory>
#include <string>

#include "content/cars/CarBuilder.h"
#include "content/cars/CarMeshes.h"
#include "damage/CarDamageController.h"
#include "damage/TVX_DetachablePart.h"
#include "platform/GameObject.h"
#include "platform/Material.h"
#include "platform/MeshRenderer.h"
#include "platform/Particles.h"
#include "platform/Resources.h"
#include "platform/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Joints.h"
#include "platform/physics/Rigidbody.h"

namespace {
using Motion = ConfigurableJointMotion;

// One row of the panel table in AddCarPanels. The rows are filled by position, so a change in the
// field order here must be made in that table as well.
struct PanelShape {
    const char* name;
    DetachablePartType type;
    Vector3 size;      // of the panel's box
    Vector3 position;  // of its centre, in the car's space
    Vector3 anchor;    // hinge, in the panel's space
    float mass;
    // The rotation it may swing through once loose (degrees; 0 keeps that motion locked).
    float swingX, swingY;
};

// Mesh and material are shared pointers, so objects dressed with the same paint change colour
// together.
void Dress(GameObject* go, const std::shared_ptr<Mesh>& mesh, const std::shared_ptr<Material>& paint) {
    go->AddComponent<MeshFilter>()->mesh = mesh;
    go->AddComponent<MeshRenderer>()->materials = {paint};
}

// Builds one panel as a child of the car. The panel is given no rotation of its own, so its axes
// match the car's, which the anchor sum below depends on.
TVX_DetachablePart* MakePanel(GameObject* car, Rigidbody* carBody, const PanelShape& s,
                              const std::shared_ptr<Material>& paint) {
    auto* go = GameObject::Create(s.name, car->transform());
    go->layer = car->layer;
    go->transform()->SetLocalPosition(s.position);
    Dress(go, MakeBoxMesh(s.size), paint);
    auto* box = go->AddComponent<BoxCollider>();
    // Same size as the mesh, and the box mesh is centred on its origin, so collider and visible
    // panel coincide.
    box->size = s.size;
    auto* rb = go->AddComponent<Rigidbody>();
    rb->mass = s.mass;
    rb->angularDrag = 0.5f;
    // The joint first: the part takes it when it wakes.
    auto* j = go->AddComponent<ConfigurableJoint>();
    j->connectedBody = carBody;
    j->anchor = s.anchor;
    // Fixed in the car's frame: the joint holds the panel in place however the
    // car is posed when the joint is first made.
    j->autoConfigureConnectedAnchor = false;
    // The hinge point seen from the car. For a 4.3 m long body the hood is 1.29 m long with its
    // centre at z 1.455 and its anchor at -0.645, so the hinge lies at z 0.81.
    j->connectedAnchor = s.position + s.anchor;
    // With all three linear motions locked the hinge point cannot slide; only the swings opened
    // below are left.
    j->xMotion = j->yMotion = j->zMotion = Motion::Locked;
    // A swing of 0 locks the axis. The limits are symmetric, so the hood's 50 gives -50 to 50
    // degrees.
    j->angularXMotion = s.swingX > 0 ? Motion::Limited : Motion::Locked;
    j->lowAngularXLimit.limit = -s.swingX;
    j->highAngularXLimit.limit = s.swingX;
    j->angularYMotion = s.swingY > 0 ? Motion::Limited : Motion::Locked;
    j->angularYLimit.limit = s.swingY;
    j->angularZMotion = Motion::Locked;
    auto* part = go->AddComponent<TVX_DetachablePart>();
    part->partType = s.type;
    part->joint = j;
    part->rigid = rb;
    part->partCollider = box;
    return part;
}

// Creates an effect object that starts inactive and returns its particle system, so the caller can
// set rate, speed and size before anything is shown.
ParticleSystem* Effect(const char* name, Transform* parent, Vector3 at, Vector3 euler, Color c) {
    auto* go = GameObject::Create(name, parent);
    go->transform()->SetLocalPosition(at);
    go->transform()->SetLocalEulerAngles(euler);
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->startColor = MinMaxGradient::Single(c);
    go->SetActive(false);
    return ps;
}
}  // namespace

// Needs the car's Rigidbody to join the panels to; without one it adds nothing and returns an
// empty list.
std::vector<TVX_DetachablePart*> AddCarPanels(GameObject* car, const CarModel& model) {
    BuildScope scope;
    std::vector<TVX_DetachablePart*> parts;
    auto* carBody = car->GetComponent<Rigidbody>();
    if (!carBody) return parts;
    const CarLayout l = LayoutOf(model);
    const Vector3 b = model.bodySize;
    // The 0.55 must match the lower body height in MakeCarBodyMesh, or the hood and trunk would
    // float above the body or sink into it. A 1.35 m high body gives 0.7425 m.
    const float lower = b.y * 0.55f;  // top of the lower body, as the builder shapes it
    const float top = l.groundClearance + lower;
    const float t = 0.04f;    // sheet thickness
    const float gap = 0.02f;  // clear of the body, so nothing touches before the joints hold
    const float hoodLen = b.z * 0.3f, trunkLen = b.z * 0.2f, doorLen = b.z * 0.26f;
    // Doors are centred at 0.55 of the lower body's height, so with 0.8 of it they cover from 0.15
    // to 0.95.
    const float doorH = lower * 0.8f;
    const float bumperH = lower * 0.35f;
    // The last three numbers of a row are mass, swingX and swingY. Positions are measured from the
    // car's origin on the ground, which is why the heights include the ground clearance.
    const PanelShape shapes[] = {
        // Hinged at the windscreen end; it flips up and back.
        {"Hood", DetachablePartType::Hood, Vector3(b.x * 0.86f, t, hoodLen),
         Vector3(0, top + gap + t * 0.5f, b.z * 0.5f - hoodLen * 0.5f - 0.05f),
         Vector3(0, 0, -hoodLen * 0.5f), 12, 50, 0},
        {"Trunk", DetachablePartType::Trunk, Vector3(b.x * 0.86f, t, trunkLen),
         Vector3(0, top + gap + t * 0.5f, -b.z * 0.5f + trunkLen * 0.5f + 0.05f),
         Vector3(0, 0, trunkLen * 0.5f), 10, 40, 0},
        // Hinged at the front edge, like a real door.
        {"DoorL", DetachablePartType::Door, Vector3(t, doorH, doorLen),
         Vector3(-b.x * 0.5f - gap - t * 0.5f, l.groundClearance + lower * 0.55f, b.z * 0.06f),
         Vector3(0, 0, doorLen * 0.5f), 14, 0, 70},
        {"DoorR", DetachablePartType::Door, Vector3(t, doorH, doorLen),
         Vector3(b.x * 0.5f + gap + t * 0.5f, l.groundClearance + lower * 0.55f, b.z * 0.06f),
         Vector3(0, 0, doorLen * 0.5f), 14, 0, 70},
        // Held at one end: a loose bumper hangs and drags.
        {"BumperF", DetachablePartType::Bumper_F, Vector3(b.x, bumperH, 0.1f),
         Vector3(0, l.groundClearance + bumperH * 0.5f, b.z * 0.5f + gap + 0.05f), Vector3(-b.x * 0.5f, 0, 0),
         8, 0, 25},
        {"BumperR", DetachablePartType::Bumper_R, Vector3(b.x, bumperH, 0.1f),
         Vector3(0, l.groundClearance + bumperH * 0.5f, -b.z * 0.5f - gap - 0.05f), Vector3(b.x * 0.5f, 0, 0),
         8, 0, 25},
    };
    // A shade darker than the body, so the seams show.
    auto paint = std::make_shared<Material>("PanelPaint", Color(model.color.r * 0.85f, model.color.g * 0.85f,
                                                                model.color.b * 0.85f, model.color.a));
    // The returned list keeps the order of the table, which puts the hood first as the header
    // promises.
    for (const PanelShape& s : shapes) parts.push_back(MakePanel(car, carBody, s, paint));
    return parts;
}

// Call it once the body and wheels are on the car. A piece that is not found by name is skipped,
// and would then stay visible beside the wreck.
void AddCarHealthParts(GameObject* car, CarDamageController& health, const CarModel& model) {
    BuildScope scope;
    const CarLayout l = LayoutOf(model);
    const Vector3 b = model.bodySize;
    Transform* fx = health.transform();

    // The wreck: a charred shell with its own collider, hidden until the blast.
    auto* wreck = GameObject::Create("DestroyedCar", car->transform());
    wreck->layer = car->layer;
    wreck->transform()->SetLocalPosition(Vector3(0, l.groundClearance, 0));
    // Slightly smaller than the real body and with a grid twice as coarse as the default 0.1.
    Dress(wreck, MakeCarBodyMesh(b * 0.97f, 0.2f),
          std::make_shared<Material>("Burnt", Color(0.12f, 0.1f, 0.09f)));
    auto* shell = wreck->AddComponent<BoxCollider>();
    // The box stands on the wreck's floor: for a 1.35 m body the centre is at 0.54 and the height
    // is 1.08, so it spans 0 to 1.08 and leaves the top of the cabin uncovered.
    shell->center = Vector3(0, b.y * 0.4f, 0);
    shell->size = Vector3(b.x, b.y * 0.8f, b.z);
    auto rim = MakeWheelMesh(model.wheelRadius * 0.9f, model.wheelWidth);
    auto soot = std::make_shared<Material>("BurntTyre", Color(0.05f, 0.05f, 0.05f));
    const float x = model.track * 0.5f, z = model.wheelbase * 0.5f;
    const Vector3 hubs[4] = {{-x, 0, z}, {x, 0, z}, {-x, 0, -z}, {x, 0, -z}};
    for (const Vector3& hub : hubs) {
        auto* w = GameObject::Create("BurntWheel", wreck->transform());
        // The wreck is already raised by the ground clearance, so that is taken off again. The
        // burnt wheels have 0.9 of the normal radius and their centres at that same height, so
        // they touch the ground in the car's frame.
        w->transform()->SetLocalPosition(hub + Vector3(0, model.wheelRadius * 0.9f - l.groundClearance, 0));
        Dress(w, rim, soot);
    }
    wreck->SetActive(false);
    health.DestroyedCar = wreck;
    // What the wreck replaces: the painted body and the wheels.
    for (const char* name : {"Body", "Cabin", "WheelFL", "WheelFR", "WheelRL", "WheelRR"})
        if (Transform* piece = car->transform()->Find(name))
            health.ActiveCarparts.push_back(piece->gameObject());

    // Top of the lower body, the same height AddCarPanels works from for the hood.
    const float hoodY = l.groundClearance + b.y * 0.55f;
    // Effects sit under the controller; the particles leave along each object's forward axis.
    auto* smoke = Effect("Smoke", fx, Vector3(0, hoodY, b.z * 0.35f), Vector3(-90, 0, 0),
                         Color(0.6f, 0.6f, 0.6f, 0.5f));
    smoke->emissionRate = 12;
    smoke->startSpeed = 1.5f;
    smoke->startLifetime = 2.5f;
    smoke->startSize = 0.6f;
    // In world space the puffs stay where they were emitted while the car drives on.
    smoke->simulationSpace = ParticleSystemSimulationSpace::World;
    health.smokeFx = smoke->gameObject();

    auto* heavy = Effect("HeavySmoke", fx, Vector3(0, hoodY, b.z * 0.35f), Vector3(-90, 0, 0),
                         Color(0.15f, 0.15f, 0.15f, 0.8f));
    heavy->emissionRate = 35;
    heavy->startSpeed = 2.5f;
    heavy->startLifetime = 3;
    heavy->startSize = 1.1f;
    heavy->simulationSpace = ParticleSystemSimulationSpace::World;
    health.smoke2Fx = heavy->gameObject();

    // The two explosion effects differ only in name and particle size. Each plays once: 400 a
    // second for 0.4 seconds is about 160 particles.
    auto blastLike = [&](const char* name, float size) {
        auto* ps = Effect(name, fx, Vector3(0, hoodY, 0), Vector3(-90, 0, 0), Color(1, 0.55f, 0.1f, 1));
        ps->loop = false;
        ps->duration = 0.4f;
        ps->emissionRate = 400;
        ps->startSpeed = 9;
        ps->startLifetime = 1.2f;
        ps->startSize = size;
        ps->coneAngle = 80;
        ps->gravityModifier = 0.3f;
        ps->simulationSpace = ParticleSystemSimulationSpace::World;
        return ps->gameObject();
    };
    health.explodeFx = blastLike("Explosion", 1.2f);
    health.blast = blastLike("Blast", 1.8f);

    // Twin exhaust flames, pointing backwards.
    auto* nos = GameObject::Create("NosFlame", fx);
    for (float side : {-0.35f, 0.35f}) {
        auto* flame =
            Effect("Flame", nos->transform(), Vector3(side, l.groundClearance + 0.25f, -b.z * 0.5f - 0.1f),
                   Vector3(0, 180, 0), Color(0.3f, 0.6f, 1, 0.9f));
        flame->emissionRate = 60;
        flame->startSpeed = 4;
        flame->startLifetime = 0.25f;
        flame->startSize = 0.25f;
        flame->coneAngle = 8;
        // Effect leaves its object inactive, so each flame is switched on here and the parent
        // alone hides it. The controller can then light both flames by activating the single
        // NosFlame object.
        flame->gameObject()->SetActive(true);
    }
    nos->SetActive(false);
    health.nosFx = nos;

    // Streaks rushing past the windscreen.
    auto* wind =
        Effect("Wind", fx, Vector3(0, b.y, b.z * 0.5f + 3), Vector3(0, 180, 0), Color(1, 1, 1, 0.35f));
    wind->emissionRate = 20;
    // At speed 20 for 0.4 seconds a streak covers 8 m. On a 4.3 m car it starts at z 5.15 and ends
    // at -2.85, just behind the tail.
    wind->startSpeed = 20;
    wind->startLifetime = 0.4f;
    wind->startSize = 0.05f;
    wind->coneAngle = 30;
    health.Wind = wind->gameObject();
}
