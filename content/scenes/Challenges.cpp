/*
 * Builds the open world's challenges from a loaded layout: a target hunt, container decks with a
 * prize car at the end, and a group of stunts, plus the UI panels that go with them.
 * RegisterChallengeTemplates ties three resource paths to builder functions and has to run before
 * BuildChallenges, whose builders load templates by those paths. BuildChallenges reads the layout,
 * hands it to one builder per group, and the hunt and container builders leave their managers in
 * the LevelManager. Parts that belong to a running challenge are left inactive here.
 * BuildChallengeUi works apart from this, on the UiManager's panels.
 */
#include "content/scenes/Challenges.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "content/cars/CarMeshes.h"
#include "content/cars/SpecialCars.h"
#include "content/levels/Challenges.h"
#include "content/scenes/Common.h"
#include "content/scenes/PlayScene.h"
#include "content/scenes/World.h"
#include "core/LayerTable.h"
#include "level/BoundryTrigger.h"
#include "level/CarUnlockTrigger.h"
#include "level/LevelManager.h"
#include "level/UiManager.h"
#include "missions/BallCollision.h"
#include "missions/ContainerLevel.h"
#include "missions/ContainerLevelsManager.h"
#include "missions/DoorTrigger.h"
#include "missions/FlyTrigger.h"
#include "missions/HuntingChallengeManager.h"
#include "missions/HuntingHurdle.h"
#include "missions/HuntingProp.h"
#include "missions/HuntingPropsSpawner.h"
#include "missions/JumpCounter.h"
#include "missions/PinManager.h"
#include "missions/WarningSign.h"
#include "missions/circleStunt.h"
#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/Layers.h"
#include "platform/Log.h"
#include "platform/Material.h"
#include "platform/Mesh.h"
#include "platform/MeshRenderer.h"
#include "platform/Particles.h"
#include "platform/Resources.h"
#include "platform/UI.h"
#include "platform/minimap/MinimapMarker.h"
#include "platform/movers/WaypointMover.h"
#include "platform/movers/WaypointPath.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace content {
namespace {
constexpr const char* kTargetPath = "Hunting/HuntingTarget";
constexpr const char* kHurdlePath = "Hunting/HuntingHurdle";
constexpr const char* kPinPath = "Stunts/Pin";

// Two containers stacked: the height of the driving surface, shared by the decks, the bridges, the
// ramp and whatever stands on them.
constexpr float kDeckHeight = 2 * kContainerHeight;
constexpr float kRampRun = 24;
constexpr float kRampWidth = 8;
constexpr float kBridgeWidth = 5;
// Thickness of the ramps, bridge plates, loop slabs and wall pieces. Their builders move the box
// half of this away from the driven side, so the surface, not the box's middle, lies where the
// layout puts it.
constexpr float kSlab = 0.4f;

const Color kTargetRed(0.9f, 0.15f, 0.12f);
const Color kTargetWhite(0.95f, 0.95f, 0.92f);
const Color kHazard(0.95f, 0.75f, 0.1f);
const Color kDark(0.12f, 0.12f, 0.14f);
const Color kRamp(0.62f, 0.48f, 0.3f);
const Color kSteel(0.45f, 0.47f, 0.5f);
const Color kStraw(0.86f, 0.74f, 0.38f);
// Taken in turn by a running counter that wraps after six. Entry 3, the orange, also colours the
// container levels' map markers and caption stripes.
const Color kContainerColors[] = {{0.7f, 0.2f, 0.15f},  {0.18f, 0.35f, 0.62f}, {0.2f, 0.5f, 0.3f},
                                  {0.85f, 0.5f, 0.12f}, {0.5f, 0.52f, 0.55f},  {0.55f, 0.18f, 0.4f}};

// Layout points are flat: their y is the world's z, and the height comes in separately.
Vector3 At(Vector2 p, float y = 0) { return Vector3(p.x, y, p.y); }
Quaternion Yaw(float degrees) { return Quaternion::Euler(0, degrees, 0); }
// Degrees from +z towards +x, the same sense as Yaw, so Yaw(Heading(a, b)) turns forward from a to
// b. The arguments of Atan2 are x first for that reason: from (0, 0) to (10, 0) gives 90, not 0.
float Heading(Vector2 a, Vector2 b) { return Mathf::Atan2(b.x - a.x, b.y - a.y) * Mathf::Rad2Deg; }

// Drawn only: what the player sees of a shape whose collider is elsewhere (or none).
GameObject* Decor(const std::string& name, Transform* parent, Vector3 pos, Vector3 size, Color color,
                  Quaternion rot = Quaternion::identity()) {
    // MakeBlock gives each block a BoxCollider, which is taken off again here. The position is a
    // world one even under a nested parent, so callers pass full coordinates or convert them with
    // TransformPoint first.
    GameObject* go = MakeBlock(name, parent, pos, size, color, Layers::Default, rot);
    Object::DestroyImmediate(go->GetComponent<BoxCollider>());
    return go;
}

// Unlike Decor, this takes a position local to the parent and adds no collider. The material is
// made afresh for each call and carries the object's name.
GameObject* Shape(const std::string& name, Transform* parent, std::shared_ptr<Mesh> mesh, Color color,
                  Vector3 local = Vector3::zero()) {
    auto* go = GameObject::Create(name, parent);
    go->transform()->SetLocalPosition(local);
    go->AddComponent<MeshFilter>()->mesh = std::move(mesh);
    go->AddComponent<MeshRenderer>()->materials = {std::make_shared<Material>(name, color)};
    return go;
}

std::shared_ptr<Mesh> Finish(const char* name, std::vector<Vector3> v, std::vector<int> tri) {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = name;
    // The white colours are sized from v, so this has to come before v is moved into the mesh;
    // afterwards its size could no longer be relied on. Normals and bounds are worked out last,
    // from the finished vertices and triangles.
    mesh->SetColors(std::vector<Color>(v.size(), Color::white()));
    mesh->SetVertices(std::move(v));
    mesh->SetTriangles(std::move(tri));
    mesh->RecalculateNormals();
    mesh->RecalculateBounds();
    return mesh;
}

// Upright, its floor at y = 0; each face with its own vertices so it stays flat.
std::shared_ptr<Mesh> CylinderMesh(float radius, float height, int segments = 20) {
    std::vector<Vector3> v;
    std::vector<int> tri;
    // Appends one circle of vertices and returns the index of its first, so triangles can be
    // written as offsets from it. The last vertex is not a repeat of the first; the triangle loops
    // wrap round with the modulo instead.
    auto ring = [&](float r, float y) {
        const int base = static_cast<int>(v.size());
        for (int i = 0; i < segments; ++i) {
            const float a = 2 * Mathf::PI * static_cast<float>(i) / static_cast<float>(segments);
            v.emplace_back(std::cos(a) * r, y, std::sin(a) * r);
        }
        return base;
    };
    const int bottom = ring(radius, 0), top = ring(radius, height);
    // Two triangles per segment between the rings. With 20 segments bottom is 0 and top is 20; at
    // i = 19, n wraps to 0 and closes the side.
    for (int i = 0; i < segments; ++i) {
        const int n = (i + 1) % segments;
        tri.insert(tri.end(), {bottom + i, top + i, bottom + n, bottom + n, top + i, top + n});
    }
    // Each cap gets a centre and a rim of its own instead of reusing the side's rings, so the
    // cap's normals are not mixed with the side's. At 20 segments that makes 40 side vertices and
    // 42 cap vertices.
    for (float y : {0.0f, height}) {
        const int centre = static_cast<int>(v.size());
        v.emplace_back(0, y, 0);
        const int rim = ring(radius, y);
        for (int i = 0; i < segments; ++i) {
            const int n = (i + 1) % segments;
            // The two caps are wound opposite ways so that one faces up and the other down. The
            // test takes the cap at y = 0 for the bottom, so the height has to be above zero.
            if (y > 0)
                tri.insert(tri.end(), {centre, rim + n, rim + i});
            else
                tri.insert(tri.end(), {centre, rim + i, rim + n});
        }
    }
    return Finish("Cylinder", std::move(v), std::move(tri));
}

// Rows run from the top pole to the bottom one. Each row has segments + 1 vertices, the last on
// the same spot as the first, so no index has to wrap: 12 rings by 20 segments give 13 * 21 = 273
// vertices.
std::shared_ptr<Mesh> SphereMesh(float radius, int rings = 12, int segments = 20) {
    std::vector<Vector3> v;
    std::vector<int> tri;
    for (int r = 0; r <= rings; ++r) {
        const float polar = Mathf::PI * static_cast<float>(r) / static_cast<float>(rings);
        for (int s = 0; s <= segments; ++s) {
            const float a = 2 * Mathf::PI * static_cast<float>(s) / static_cast<float>(segments);
            v.emplace_back(std::sin(polar) * std::cos(a) * radius, std::cos(polar) * radius,
                           std::sin(polar) * std::sin(a) * radius);
        }
    }
    const int row = segments + 1;
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            // a is a vertex in this row and b the one right below it in the next. In the first and
            // last rows one side of the quad shrinks to the pole, so one of its two triangles has
            // no area there.
            const int a = r * row + s, b = a + row;
            tri.insert(tri.end(), {a, a + 1, b, a + 1, b + 1, b});
        }
    return Finish("Sphere", std::move(v), std::move(tri));
}

// A slab whose top rises from the ground at `foot` by `rise` over `run` along `yaw`.
GameObject* Slope(const char* name, Transform* parent, Vector3 foot, float yaw, float run, float rise,
                  float width, Color color) {
    // The slab is as long as the slope, not as its run: a run of 24 with a rise of 7 needs 25 m.
    // Its centre is the midpoint of foot and end, lowered by half the thickness along the slab's
    // own normal, so the top face passes through both points. Lowering it straight down would
    // leave the top off the line.
    const Vector3 dir = Yaw(yaw) * Vector3::forward();
    const Vector3 end = foot + dir * run + Vector3(0, rise, 0);
    const Quaternion slope = Quaternion::LookRotation(end - foot);
    const Vector3 centre = (foot + end) * 0.5f - (slope * Vector3::up()) * (kSlab * 0.5f);
    return MakeBlock(name, parent, centre, Vector3(width, kSlab, Vector3::Distance(foot, end)), color,
                     Layers::Road, slope);
}

// Puts a flat square marker on the minimap that does not turn with its object. The marker is
// returned for callers that want to adjust it further.
MinimapMarker* Marker(GameObject* go, Color color, float size, int order) {
    auto* marker = go->AddComponent<MinimapMarker>();
    marker->size = Vector3(size, 0, size);
    marker->order = order;
    marker->rotateWithObject = false;
    marker->color = color;
    return marker;
}

// ---------------------------------------------------------------- templates

// A pyramid of red and white blocks that bursts when a car drives into it.
GameObject* BuildTarget() {
    BuildScope scope;
    auto* root = GameObject::Create("HuntingTarget");
    root->layer = Layers::LooseProps;
    auto* zone = root->AddComponent<BoxCollider>();
    zone->isTrigger = true;
    // Wider than the blocks: the car is in the zone a few steps before it reaches them.
    zone->center = Vector3(0, 1.6f, 0);
    // The blocks reach 1.4 m to either side and 0.45 m to front and back, the zone 2.2 m each way,
    // so a car is noticed 0.8 m early from the side and 1.75 m early from the front.
    zone->size = Vector3(4.4f, 3.2f, 4.4f);
    auto* prop = root->AddComponent<HuntingProp>();
    constexpr float kBlock = 0.9f;
    const Vector3 blocks[] = {{-0.95f, 0.45f, 0}, {0, 0.45f, 0},     {0.95f, 0.45f, 0},
                              {-0.48f, 1.36f, 0}, {0.48f, 1.36f, 0}, {0, 2.27f, 0}};
    int i = 0;
    for (const Vector3& at : blocks) {
        // The blocks alternate by index: red, white, red along the bottom, white and red in the
        // middle, white on top.
        auto* part = MakeBlock("Part", root->transform(), at, Vector3(kBlock, kBlock, kBlock),
                               i % 2 ? kTargetWhite : kTargetRed, Layers::LooseProps);
        prop->PropParts.push_back(part);
        ++i;
    }
    // PropPartsdata keeps one entry for each of PropParts, at the same index. A part added later,
    // like the bull's eye, needs an entry of its own.
    prop->PropPartsdata.resize(prop->PropParts.size());
    // The bull's eye on top, seen from afar.
    auto* eye = MakeBlock("Bullseye", root->transform(), Vector3(0, 3.2f, 0), Vector3(1.1f, 1.1f, 0.16f),
                          kTargetRed, Layers::LooseProps);
    // The white centres are 0.04 thick and sit 0.09 from the middle of a board 0.16 thick, so each
    // stands 3 cm out of its face and shows from both sides.
    for (float side : {-1.0f, 1.0f})
        Decor("Centre", eye->transform(), Vector3(0, 3.2f, side * 0.09f), Vector3(0.45f, 0.45f, 0.04f),
              kTargetWhite);
    prop->PropParts.push_back(eye);
    // Keeps the two lists level after the bull's eye: seven parts, seven entries.
    prop->PropPartsdata.emplace_back();
    auto* burstGo = GameObject::Create("BlastPartical", root->transform());
    burstGo->transform()->SetLocalPosition(Vector3(0, 1.2f, 0));
    // Turns the emitter's forward axis to point up, so the cone throws the pieces into the air;
    // the second argument gives the rotation a usable up axis, since the usual one is now its
    // forward.
    burstGo->transform()->SetLocalRotation(Quaternion::LookRotation(Vector3::up(), Vector3::forward()));
    auto* burst = burstGo->AddComponent<ParticleSystem>();
    // A single burst, started by whoever holds BlastPartical: no start on waking and no repeat. At
    // 400 a second for 0.25 s it emits about 100 particles, which fits under the cap of 120.
    burst->playOnAwake = false;
    burst->loop = false;
    burst->duration = 0.25f;
    burst->emissionRate = 400;
    burst->maxParticles = 120;
    burst->coneAngle = 70;
    burst->startSpeed = 9;
    burst->startLifetime = 1.2f;
    burst->startSize = 0.35f;
    burst->gravityModifier = 0.8f;
    // In world space the flying pieces stay on their own course even if the target's object moves.
    burst->simulationSpace = ParticleSystemSimulationSpace::World;
    burst->startColor = MinMaxGradient::TwoColors(kTargetRed, kHazard);
    prop->BlastPartical = burst;
    Marker(root, kTargetRed, 14, 6);
    return root;
}

// A striped concrete barrier: it shoves the car away.
GameObject* BuildHurdle() {
    BuildScope scope;
    auto* root = GameObject::Create("HuntingHurdle");
    root->layer = Layers::Default;
    const Vector3 size(3.4f, 1.2f, 1.1f);
    // The root carries the one collider; the block and stripes are Decor and have none. The origin
    // is at the barrier's foot, so it can be placed straight on the ground.
    auto* box = root->AddComponent<BoxCollider>();
    box->center = Vector3(0, size.y * 0.5f, 0);
    box->size = size;
    Decor("Block", root->transform(), Vector3(0, size.y * 0.5f, 0), size, kDark);
    // Stripes at x = -1.2, -0.4, 0.4 and 1.2, leaning 30 degrees. They are 2 cm deeper than the
    // block, which puts them 1 cm out of its front and back, so the two surfaces do not fight for
    // the same depth.
    for (int s = 0; s < 4; ++s)
        Decor("Stripe", root->transform(), Vector3(-1.2f + 0.8f * static_cast<float>(s), 0.6f, 0),
              Vector3(0.36f, 1.22f, 1.12f), kHazard, Quaternion::Euler(0, 0, 30));
    root->AddComponent<HuntingHurdle>();
    Marker(root, Color(0.35f, 0.35f, 0.38f), 12, 5);
    return root;
}

// The pin with physics, as a template. BuildPins draws its standing pins with the same body and
// band sizes; change both together, or the two kinds of pin will no longer look alike. The origin
// is at the foot, and the box is as wide as the body: 2 * 0.23 = 0.46.
GameObject* BuildPin() {
    BuildScope scope;
    auto* root = GameObject::Create("Pin");
    root->layer = Layers::LooseProps;
    root->AddComponent<Rigidbody>()->mass = 1.5f;
    auto* box = root->AddComponent<BoxCollider>();
    box->center = Vector3(0, 0.65f, 0);
    box->size = Vector3(0.46f, 1.3f, 0.46f);
    Shape("PinBody", root->transform(), CylinderMesh(0.23f, 1.3f, 12), kTargetWhite);
    Shape("PinBand", root->transform(), CylinderMesh(0.24f, 0.12f, 12), kTargetRed, Vector3(0, 0.95f, 0));
    return root;
}

// ---------------------------------------------------------------- the hunt

void BuildHunt(const ChallengesLayout& layout, LevelManager* lm, Transform* parent) {
    auto* managerGo = GameObject::Create("HuntingChallengeManager", parent);
    auto* hunt = managerGo->AddComponent<HuntingChallengeManager>();
    auto* spawnerGo = GameObject::Create("HuntingPropsSpawner", parent);
    auto* spawner = spawnerGo->AddComponent<HuntingPropsSpawner>();
    // Both templates are looked up by the paths that RegisterChallengeTemplates registers, so
    // registration has to come first.
    spawner->huntingObjectTemplate = Resources::Load(kTargetPath);
    spawner->hurdleObjectTemplate = Resources::Load(kHurdlePath);
    // Buildings, props, roads, parked cars, walls and set pieces: a target stands clear of them all.
    spawner->obstacleLayer = LayerMask::Bit(Layers::Default) | LayerMask::Bit(Layers::LooseProps) |
                             LayerMask::Bit(Layers::Road) | LayerMask::Bit(Layers::PlayerDummy) |
                             LayerMask::Bit(Layers::WallBricks) | LayerMask::Bit(Layers::WallBricksBroken) |
                             LayerMask::Bit(Layers::KeptStraight) | LayerMask::Bit(Layers::Debris) |
                             LayerMask::Bit(Layers::StuntWall);
    // The ground has a mask of its own and is left out of the obstacles above; with it among them,
    // the ground under a target would count as something in its way.
    spawner->groundLayer = LayerMask::Bit(Layers::Ground);
    spawnerGo->SetActive(false);
    hunt->PropSpawner = spawner;
    lm->huntingChallengeManager = hunt;

    // The hunting ground by its mission point: square bales the targets keep clear of.
    auto* ground = GameObject::Create("HuntingGround", parent);
    for (const GroundSpot& b : layout.bales) {
        // 0.55 is half the bale's height, so it rests on the ground. The twine below repeats the
        // bale's world position and turn, 2 cm larger across, so it shows on the surface.
        auto* bale = MakeBlock("HayBale", ground->transform(), At(b.at, 0.55f), Vector3(2.2f, 1.1f, 1.1f),
                               kStraw, Layers::LooseProps, Yaw(b.yaw));
        Decor("Twine", bale->transform(), At(b.at, 0.55f), Vector3(2.22f, 0.08f, 1.12f),
              Color(0.6f, 0.5f, 0.3f), Yaw(b.yaw));
    }
}

// ---------------------------------------------------------------- container levels

// Containers laid across the line from `a` to `b`, two high, and one collider
// for the row: exactly the boxes drawn.
void ContainerRow(Transform* parent, Vector2 a, Vector2 b, float yaw, int& colour) {
    const float length = Vector2::Distance(a, b);
    // Whole containers only: a run of 3.4 widths gets three, one of 3.6 gets four, and even the
    // shortest gets one. The row is then centred on the middle of a and b, so the rounding is
    // shared between both ends, and the collider takes the rounded length.
    const int count = std::max(1, static_cast<int>(std::lround(length / kContainerWidth)));
    const float along = static_cast<float>(count) * kContainerWidth;
    const Vector2 mid = (a + b) * 0.5f;
    const Quaternion rot = Yaw(yaw);
    // The containers lie crosswise: their length runs along the row's x and they are set side by
    // side along its z, so the row's collider is one container length wide.
    auto* row = MakeBlock("ContainerRow", parent, At(mid, kDeckHeight * 0.5f),
                          Vector3(kContainerLength, kDeckHeight, along), kSteel, Layers::Road, rot);
    // The row's own box is drawn by its containers.
    Object::DestroyImmediate(row->GetComponent<MeshRenderer>());
    // From the middle of the row, three containers have their centres at -1, 0 and +1 widths.
    const Vector3 dir = rot * Vector3::forward();
    for (int i = 0; i < count; ++i) {
        const Vector3 centre =
            At(mid) + dir * ((static_cast<float>(i) + 0.5f) * kContainerWidth - along * 0.5f);
        for (int level = 0; level < 2; ++level) {
            // The counter is the caller's and goes on from row to row, so stacked and neighbouring
            // containers get different colours and the next row carries on where this one stopped.
            const Color c = kContainerColors[static_cast<size_t>(colour++) % std::size(kContainerColors)];
            const float y = kContainerHeight * (static_cast<float>(level) + 0.5f);
            // Drawn a little lower and narrower than its slot, so a thin gap shows between
            // containers. The row's collider has no such gaps, and wheels roll over one smooth
            // box.
            Decor("Container", row->transform(), centre + Vector3(0, y, 0),
                  Vector3(kContainerLength, kContainerHeight - 0.04f, kContainerWidth - 0.06f), c, rot);
            // Its doors' dark seam at either end.
            for (float side : {-1.0f, 1.0f})
                Decor("Doors", row->transform(),
                      centre + Vector3(0, y, 0) + rot * Vector3(side * (kContainerLength * 0.5f), 0, 0),
                      Vector3(0.05f, kContainerHeight - 0.3f, kContainerWidth - 0.3f),
                      Color(c.r * 0.55f, c.g * 0.55f, c.b * 0.55f), rot);
        }
    }
}

// Stands on its origin: the capsule is 1.1 m tall with its centre at 0.55, so it reaches from the
// foot to the drum's top. It is given no Rigidbody.
GameObject* Barrel(Transform* parent, Vector3 at) {
    auto* go = GameObject::Create("Barrel", parent);
    go->layer = Layers::Default;
    go->transform()->SetPosition(at);
    auto* capsule = go->AddComponent<CapsuleCollider>();
    capsule->radius = 0.45f;
    capsule->height = 1.1f;
    capsule->center = Vector3(0, 0.55f, 0);
    Shape("Drum", go->transform(), CylinderMesh(0.45f, 1.1f), kHazard);
    Shape("Hoop", go->transform(), CylinderMesh(0.46f, 0.12f), kDark, Vector3(0, 0.5f, 0));
    return go;
}

// What the cut-scene's camera runs along: level with the deck's side, high, looking at its middle.
void CutSceneCamera(ContainerLevel* level, const ContainerLevelLayout& l, Transform* parent, Vector2 lo,
                    Vector2 hi) {
    // The camera is placed in world coordinates after the deck's bounds are known, which is why
    // BuildContainerLevel calls this near its end.
    auto* go = GameObject::Create("CutSceneCamera", parent);
    auto* cam = go->AddComponent<Camera>();
    cam->fieldOfView = 55;
    cam->depth = 2;  // over the gameplay and chase cameras while it runs
    const Vector2 mid = (lo + hi) * 0.5f;
    const Vector2 start = l.deck.front(), end = l.deck.back();
    // Beside the line from the start to the prize, on the side away from the deck's corners,
    // 55 m out and 38 m up: the whole deck in view.
    const Vector2 line = (end - start).normalized();
    // One of the two directions square to the line. For a line along (0, 1) this is (1, 0).
    Vector2 out(line.y, -line.x);
    Vector2 corners;
    // Sums the inner deck points as seen from the middle between start and end; the sum leans to
    // the side where the deck bulges. If that is also the side of out, out is turned round: a
    // corner 20 m towards (1, 0) gives 20, and the camera goes to (-1, 0). A deck of two points
    // has no inner ones and keeps the first choice.
    for (size_t i = 1; i + 1 < l.deck.size(); ++i) corners = corners + (l.deck[i] - (start + end) * 0.5f);
    if (Vector2::Dot(corners, out) > 0) out = out * -1.0f;
    const Vector3 from = At(start + out * 55, kDeckHeight + 38);
    const Vector3 to = At(end + out * 55, kDeckHeight + 38);
    go->transform()->SetPosition(from);
    go->transform()->LookAt(At(mid, kDeckHeight));
    auto* mover = go->AddComponent<WaypointMover>();
    // The middle point is 4 m higher, which makes the pass a shallow arch. The speed comes from
    // the straight distance, so it lasts a touch over four seconds: for 80 m at 20 m/s the path is
    // about 80.4 m.
    mover->points = {from, (from + to) * 0.5f + Vector3(0, 4, 0), to};
    mover->moveToPath = false;
    mover->speed = Vector3::Distance(from, to) / 4.0f;  // a four-second pass
    // The listener keeps a Ref and asks it for the level when the path ends, instead of holding
    // the raw pointer from now.
    Ref<ContainerLevel> owner = level;
    mover->onPathEnd.AddListener([owner](WaypointMover*) {
        if (auto* c = owner.get()) c->DeactiveCutScene(0.5f);
    });
    // Left off until the level runs its cut-scene through this field; an active camera of this
    // depth would draw over the gameplay view.
    go->SetActive(false);
    level->CutSceneCamera = go;
}

// Needs at least two deck points, since the first and last legs give the ramp and the prize their
// directions. Objects below the root are placed in world coordinates, while the boxes' centres are
// local to their objects. An entry b in l.bridges names the gap from deck[b] to deck[b + 1], so
// the last deck point cannot be one.
ContainerLevel* BuildContainerLevel(const ContainerLevelLayout& l, int number, Transform* parent) {
    const std::vector<Vector2>& deck = l.deck;
    auto* root = GameObject::Create("ContainerLevel" + std::to_string(number + 1), parent);
    root->transform()->SetPosition(At(deck.front(), kDeckHeight));
    auto* level = root->AddComponent<ContainerLevel>();
    level->ChallengeTime = l.time;
    // The zone on the start pad: arriving there starts the level.
    auto* zone = root->AddComponent<BoxCollider>();
    zone->isTrigger = true;
    // The root stands on the start pad at deck height, so the zone reaches from the deck to 4 m
    // above it and a car passing on the ground below does not touch it.
    zone->center = Vector3(0, 2, 0);
    zone->size = Vector3(kContainerLength, 4, 6);
    Marker(root, kContainerColors[3], 22, 4);
    Transform* r = root->transform();

    auto* yard = GameObject::Create("Containers", r);
    // Starts two colours further on for each level, so they do not all begin alike.
    int colour = number * 2;
    auto isBridge = [&l](size_t seg) {
        for (int b : l.bridges)
            if (static_cast<size_t>(b) == seg) return true;
        return false;
    };
    Vector2 lo = deck.front(), hi = deck.front();
    for (size_t i = 0; i < deck.size(); ++i) {
        const Vector2 p = deck[i];
        lo = Vector2(std::min(lo.x, p.x), std::min(lo.y, p.y));
        hi = Vector2(std::max(hi.x, p.x), std::max(hi.y, p.y));
        // A pad faces the next point; the last has none and takes the direction of the leg that
        // leads to it.
        const float yaw = i + 1 < deck.size() ? Heading(p, deck[i + 1]) : Heading(deck[i - 1], p);
        const Vector2 dir(std::sin(yaw * Mathf::Deg2Rad), std::cos(yaw * Mathf::Deg2Rad));
        // A pad at each deck point: a row one container length long, centred on the point and
        // about as deep as it is wide.
        ContainerRow(yard->transform(), p - dir * (kContainerLength * 0.5f),
                     p + dir * (kContainerLength * 0.5f), yaw, colour);
        // A bridge leg gets its pads but no containers between them; the plate in LevelContent
        // closes that gap later.
        if (i + 1 == deck.size() || isBridge(i)) continue;
        const Vector2 q = deck[i + 1];
        const Vector2 d = (q - p).normalized();
        // Fills the leg between the edges of its two pads. Points a container length plus 10 m
        // apart get a 10 m row. Gaps of half a metre or less are left, because ContainerRow lays
        // at least one whole container and it would run into the pads.
        if (Vector2::Distance(p, q) > kContainerLength + 0.5f)
            ContainerRow(yard->transform(), p + d * (kContainerLength * 0.5f),
                         q - d * (kContainerLength * 0.5f), Heading(p, q), colour);
    }

    // Up from the ground behind the start pad.
    const Vector2 first = (deck[1] - deck[0]).normalized();
    // Set back by half a pad and the whole run, so the slope's upper end meets the start pad's
    // rear edge exactly at deck height.
    const Vector2 foot = deck[0] - first * (kContainerLength * 0.5f + kRampRun);
    Slope("Ramp", r, At(foot), Heading(deck[0], deck[1]), kRampRun, kDeckHeight, kRampWidth, kRamp);

    // Hidden until the car arrives: the plates over the gaps and the barrels.
    auto* content = GameObject::Create("LevelContent", r);
    for (int b : l.bridges) {
        const Vector2 p = deck[static_cast<size_t>(b)], q = deck[static_cast<size_t>(b) + 1];
        // The open distance between pad edges, not between points. The plate is a metre longer and
        // so rests half a metre on either pad, with its top level with the deck so that wheels
        // meet no step.
        const float gap = Vector2::Distance(p, q) - kContainerLength;
        MakeBlock("Bridge", content->transform(), At((p + q) * 0.5f, kDeckHeight - kSlab * 0.5f),
                  Vector3(kBridgeWidth, kSlab, gap + 1.0f), kSteel, Layers::Road, Yaw(Heading(p, q)));
        // The strips are 0.3 wide with their middles 2.35 m out, so their outer sides are flush
        // with the 5 m plate. At 3 cm up and 6 cm thick they lie right on it.
        for (float side : {-1.0f, 1.0f})
            Decor("Edge", content->transform(),
                  At((p + q) * 0.5f, kDeckHeight + 0.03f) +
                      Yaw(Heading(p, q)) * Vector3(side * (kBridgeWidth * 0.5f - 0.15f), 0, 0),
                  Vector3(0.3f, 0.06f, gap + 1.0f), kHazard, Yaw(Heading(p, q)));
    }
    for (const Vector2& o : l.obstacles) Barrel(content->transform(), At(o, kDeckHeight));
    content->SetActive(false);
    level->LevelContent = content;

    // Leaving the deck (down the ramp, or off an edge) leaves the level.
    auto* boundaryGo = GameObject::Create("Boundary", r);
    // Half a container length takes the box from the outermost deck points to the edges of their
    // pads, and the extra metre stops a car from leaving while it is still at the edge.
    const float margin = kContainerLength * 0.5f + 1.0f;
    const Vector2 centre = (lo + hi) * 0.5f;
    boundaryGo->transform()->SetPosition(At(centre, kDeckHeight + 4));
    auto* bounds = boundaryGo->AddComponent<BoxCollider>();
    bounds->isTrigger = true;
    // Middle and size come from the smallest upright rectangle round the deck points. In height
    // the middle is 4 + 1 = 5 m over the deck and half of 11 is 5.5, so the box runs from 0.5 m
    // under the deck's top to 10.5 m over it. The start zone lies inside this span.
    bounds->size = Vector3(hi.x - lo.x + 2 * margin, 11, hi.y - lo.y + 2 * margin);
    bounds->center = Vector3(0, 1.0f, 0);  // from 1.5 m under the deck's top to 10.5 m over it
    auto* boundary = boundaryGo->AddComponent<BoundryTrigger>();
    Ref<ContainerLevel> owner = level;
    boundary->OnBoundaryExit.AddListener([owner] {
        if (auto* c = owner.get()) c->OnBoundaryExit();
    });

    // The prize: parked on the last pad, facing the way the car comes.
    const Vector2 last = deck.back(), before = deck[deck.size() - 2];
    const Vector2 in = (last - before).normalized();
    auto* spot = GameObject::Create("RewardedCar", r);
    // Heading from the last point back to the one before, so the car looks at whoever drives up.
    spot->transform()->SetPositionAndRotation(At(last, kDeckHeight), Yaw(Heading(last, before)));
    level->RewardedCar = spot->transform();
    auto* unlockGo = GameObject::Create("CarUnlockTrigger", r);
    // Right in front of the prize: reaching it is driving up to the car.
    unlockGo->transform()->SetPositionAndRotation(At(last - in * 6.0f, kDeckHeight),
                                                  Yaw(Heading(before, last)));
    auto* unlockBox = unlockGo->AddComponent<BoxCollider>();
    unlockBox->isTrigger = true;
    unlockBox->center = Vector3(0, 1.5f, 0);
    // Six metres deep and centred 6 m before the prize, turned along the last leg: it covers the
    // stretch from 9 m to 3 m in front of the car's spot, across the pad's width.
    unlockBox->size = Vector3(kContainerLength, 3, 6);
    unlockGo->AddComponent<CarUnlockTrigger>()->Level = level;

    auto* points = GameObject::Create("ControlPoints", r);
    // One point per deck corner, in driving order, on the deck's surface.
    for (size_t i = 0; i < deck.size(); ++i)
        level->controlPoints.push_back(
            MakePoint("Point" + std::to_string(i), points->transform(), At(deck[i], kDeckHeight)));

    // Over the ramp's top, facing the car coming up.
    auto* captionAnchor = GameObject::Create("CaptionAnchor", r);
    captionAnchor->transform()->SetPositionAndRotation(
        At(deck[0] - first * (kContainerLength * 0.5f), kDeckHeight), Yaw(Heading(deck[0], deck[1])));
    RectTransform* caption = MakeWorldCanvas("Caption", captionAnchor->transform(), {640, 230}, 4.2f, 0.5f);
    MakeImage("CaptionBg", caption->transform(), {0, 0, 640, 230}, Color(0.05f, 0.06f, 0.08f, 0.85f));
    MakeImage("CaptionStripe", caption->transform(), {0, 0, 640, 14}, kContainerColors[3]);
    // The text is kept in the level so it can be changed later; each level starts out with the
    // same words here.
    level->LevelNumber = MakeText("LevelNumber", caption->transform(), {0, 20, 640, 120}, "LEVEL 1", 96);
    MakeText("Goal", caption->transform(), {0, 140, 640, 70}, "WIN THE CAR AT THE END", 38)->color =
        Color(1.0f, 0.8f, 0.3f);

    CutSceneCamera(level, l, r, lo, hi);
    // The whole level stays off. LevelContent and the camera were switched off on their own as
    // well, so turning the root on does not bring them with it.
    root->SetActive(false);
    return level;
}

// The player's cars as parked look-alikes, for the container prizes: the parked
// cars' own bodies, with a door zone each (which a prize on show switches off).
void BuildPlayerCarModels(LevelManager* lm, Transform* parent) {
    // Reads lm->OpenWorldCarModels, so the parked cars have to be in that list before this runs;
    // with an empty list no models are made.
    auto* models = GameObject::Create("PlayerCarModels", parent);
    for (size_t i = 0; i < lm->OpenWorldCarModels.size(); ++i) {
        DoorTrigger* door = lm->OpenWorldCarModels[i].get();
        GameObject* dummy = door ? door->DummyCar.get() : nullptr;
        auto* model = GameObject::Create("PlayerCarModel" + std::to_string(i + 1), models->transform());
        model->layer = Layers::PlayerDummy;
        // Added before the check for a missing dummy, so PlayerCarModels[i] stays the counterpart
        // of OpenWorldCarModels[i]. A car without a dummy leaves an empty model in its place
        // instead of moving the later ones down.
        lm->PlayerCarModels.push_back(model);
        if (!dummy) continue;
        // Kinematic, so physics neither drops nor pushes a car on show.
        model->AddComponent<Rigidbody>()->isKinematic = true;
        if (auto* box = dummy->GetComponent<BoxCollider>()) {
            auto* copy = model->AddComponent<BoxCollider>();
            copy->center = box->center;
            copy->size = box->size;
        }
        // The look comes from the child called "Body", which is expected to have both a MeshFilter
        // and a MeshRenderer. The mesh and materials are shared with the parked car, so a change
        // to one of those materials shows on both.
        if (Transform* body = dummy->transform()->Find("Body")) {
            auto* look = GameObject::Create("Body", model->transform());
            look->layer = Layers::PlayerDummy;
            look->transform()->SetLocalPosition(body->localPosition());
            look->AddComponent<MeshFilter>()->mesh = body->gameObject()->GetComponent<MeshFilter>()->mesh;
            look->AddComponent<MeshRenderer>()->materials =
                body->gameObject()->GetComponent<MeshRenderer>()->materials;
        }
        auto* zoneGo = GameObject::Create("DoorTrigger", model->transform());
        zoneGo->transform()->SetLocalPosition(Vector3(0, 1, 0));
        auto* zone = zoneGo->AddComponent<BoxCollider>();
        zone->isTrigger = true;
        zone->size = Vector3(5, 3, 7);
        auto* modelDoor = zoneGo->AddComponent<DoorTrigger>();
        // The door is tied to its model and carries the same index as the lists, which is how a
        // door tells which car it belongs to.
        modelDoor->DummyCar = model;
        modelDoor->ThiscarIndex = static_cast<int>(i);
    }
    // The group is switched off, not the models one by one, so a model stays hidden while it hangs
    // under this parent.
    models->SetActive(false);
}

void BuildContainers(const ChallengesLayout& layout, LevelManager* lm, Transform* parent) {
    BuildPlayerCarModels(lm, parent);
    auto* go = GameObject::Create("ContainerLevelsManager", parent);
    auto* manager = go->AddComponent<ContainerLevelsManager>();
    // Levels keep the layout's order; the index also gives each its name, counted from 1, and its
    // first colour.
    for (size_t i = 0; i < layout.containers.size(); ++i)
        manager->Levels.push_back(
            BuildContainerLevel(layout.containers[i], static_cast<int>(i), go->transform()));
    lm->ContainerLevelmanager = manager;
}

// ---------------------------------------------------------------- stunts

FlyTrigger* Zone(const char* name, Transform* parent, const GroundSpot& at, bool fly, Color color) {
    auto* go = GameObject::Create(name, parent);
    go->transform()->SetPositionAndRotation(At(at.at), Yaw(at.yaw));
    auto* box = go->AddComponent<BoxCollider>();
    box->isTrigger = true;
    box->center = Vector3(0, 1.5f, 0);
    // Twelve metres across the way and six along it; with the middle at half the height the zone
    // stands on the ground.
    box->size = Vector3(12, 3, 6);
    // Painted on the ground: chevrons that fly, stripes that stop.
    for (int k = 0; k < 3; ++k) {
        // Three marks at z = -2, 0 and 2, within the box's 6 m. Decor wants world positions and
        // turns, so each is worked out in the zone's space and converted, which is why the zone
        // has to be placed before this loop.
        const float z = -2 + 2 * static_cast<float>(k);
        if (fly) {
            // Two slabs side by side, turned 35 degrees opposite ways, make one V.
            for (float side : {-1.0f, 1.0f})
                Decor("Chevron", go->transform(),
                      go->transform()->TransformPoint(Vector3(side * 1.6f, 0.03f, z)),
                      Vector3(3.6f, 0.04f, 0.6f), color, go->transform()->rotation() * Yaw(side * -35));
        } else {
            Decor("Stripe", go->transform(), go->transform()->TransformPoint(Vector3(0, 0.03f, z)),
                  Vector3(11, 0.04f, 0.8f), k % 2 ? kTargetWhite : color, go->transform()->rotation());
        }
    }
    auto* zone = go->AddComponent<FlyTrigger>();
    // The same trigger serves both zones; this flag sets whether it launches cars or slows them.
    zone->SetFly(fly);
    return zone;
}

void BuildJump(const StuntRamp& j, Transform* parent) {
    auto* go = GameObject::Create("Jump", parent);
    const Quaternion yaw = Yaw(j.yaw);
    const Vector3 dir = yaw * Vector3::forward();
    Slope("Kicker", go->transform(), At(j.at), j.yaw, j.length, j.rise, j.width, kRamp);
    // The ground point below the lip, not the lip itself; whatever belongs at the top adds j.rise.
    const Vector3 lip = At(j.at) + dir * j.length;
    if (j.landing > 0) {
        // Over a gap, a landing ramp as high as the lip, on a wall of its own.
        const Vector3 top = lip + dir * j.gap;
        // Built from its far foot and turned by 180 degrees, so it climbs back towards the jump
        // and ends at top. With a length of 10, a gap of 8 and a landing of 12 the lip is at 10 m,
        // the landing's high edge at 18 and its foot at 30. It is 2 m wider than the kicker, to
        // forgive a crooked jump.
        Slope("Landing", go->transform(), top + dir * j.landing, j.yaw + 180, j.landing, j.rise, j.width + 2,
              kRamp);
        // One metre thick, with its face under the landing's high edge. It is a slab's thickness
        // lower than the lip, so it stays under the landing's surface: for a rise of 2 it is 1.6 m
        // high.
        MakeBlock("LandingWall", go->transform(), top + dir * 0.5f + Vector3(0, (j.rise - kSlab) * 0.5f, 0),
                  Vector3(j.width + 2, j.rise - kSlab, 1), Color(0.45f, 0.35f, 0.22f), Layers::Road, yaw);
    }
    // Hazard stripes across the lip.
    Decor("Lip", go->transform(), lip + Vector3(0, j.rise + 0.02f, 0) - dir * 0.4f,
          Vector3(j.width, 0.05f, 0.6f), kHazard, yaw);
}

// A loop with a sideways shift, so the way out runs beside the way in; its
// path leans the car round the middle.
void BuildLoop(const LoopLayout& l, Transform* parent) {
    auto* root = GameObject::Create("Loop", parent);
    const Quaternion yaw = Yaw(l.yaw);
    const Vector3 d = yaw * Vector3::forward(), right = yaw * Vector3::right(), up = Vector3::up();
    const Vector3 base = At(l.at);
    const float R = l.radius;
    // The path by angle: 0 is the bottom on the way in, pi the top at height 2R, 2 pi the bottom
    // again. The sideways shift grows evenly with the angle, so the end lies l.offset to the right
    // of the start.
    auto point = [&](float phi) {
        return base + right * (l.offset * phi / (2 * Mathf::PI)) + up * (R - R * std::cos(phi)) +
               d * (R * std::sin(phi));
    };
    // The derivative of point by phi, made unit length, with the sideways drift included; a change
    // to point needs the same change here. It keeps the slabs and waypoints aimed along the spiral
    // instead of round a flat circle.
    auto tangent = [&](float phi) {
        return (right * (l.offset / (2 * Mathf::PI)) + up * (R * std::sin(phi)) + d * (R * std::cos(phi)))
            .normalized();
    };
    // Towards the loop's middle: up at the bottom, back at a quarter turn, down at the top. It is
    // square to tangent at each angle, so the two make a clean LookRotation.
    auto inward = [&](float phi) { return up * std::cos(phi) - d * std::sin(phi); };

    // The track: slabs round the circle, their tops on the path; the lowest lie in the ground.
    auto* track = GameObject::Create("Track", root->transform());
    constexpr int kSlabs = 28;
    const float arc = 2 * Mathf::PI * R / kSlabs;
    for (int i = 0; i < kSlabs; ++i) {
        const float phi = 2 * Mathf::PI * (static_cast<float>(i) + 0.5f) / kSlabs;
        // Skips the slab at each end: the first centre is at 0.11 rad and the second at 0.34, so
        // 26 of the 28 are built. The ground itself carries the car there, and no slab edge stands
        // in its way.
        if (phi < 0.3f || phi > 2 * Mathf::PI - 0.3f) continue;
        const Vector3 n = inward(phi);
        // The box is moved outwards by half its thickness so the inner face lies on the path. The
        // extra 0.25 m of length makes neighbours overlap, since flat slabs set at an angle would
        // otherwise leave gaps on the outside.
        MakeBlock("LoopSlab", track->transform(), point(phi) - n * (kSlab * 0.5f),
                  Vector3(3.6f, kSlab, arc + 0.25f), i % 2 ? kTargetRed : kTargetWhite, Layers::Road,
                  Quaternion::LookRotation(tangent(phi), n));
    }
    // Its path, one waypoint every 10 degrees, leaning in, then straight on out. A
    // car is straight and the loop is not: carried a little off the track, its
    // ends clear the curve.
    auto* pathGo = GameObject::Create("StuntPath", root->transform());
    auto* path = pathGo->AddComponent<WaypointPath>();
    constexpr int kSteps = 36;
    constexpr float kClear = 0.45f;
    // The count runs to 36 inclusive, giving 37 waypoints. First and last have the same height and
    // lean but stand l.offset apart, so both are needed.
    for (int k = 0; k <= kSteps; ++k) {
        const float phi = 2 * Mathf::PI * static_cast<float>(k) / kSteps;
        auto* w = GameObject::Create("Waypoint" + std::to_string(k), pathGo->transform());
        w->transform()->SetPositionAndRotation(point(phi) + inward(phi) * kClear,
                                               Quaternion::LookRotation(tangent(phi), inward(phi)));
    }
    auto* out = GameObject::Create("WaypointOut", pathGo->transform());
    // Six metres past the end of the round, near the ground and level, so the path finishes
    // pointing straight ahead.
    out->transform()->SetPositionAndRotation(point(2 * Mathf::PI) + d * 6 + up * 0.1f, yaw);

    // The way in: fast cars are taken round.
    auto* entry = GameObject::Create("LoopEntry", root->transform());
    // Four metres before the loop's lowest point and 2 m deep: the zone covers the stretch from 5
    // m to 3 m ahead of it.
    entry->transform()->SetPositionAndRotation(base - d * 4, yaw);
    auto* box = entry->AddComponent<BoxCollider>();
    box->isTrigger = true;
    box->center = Vector3(0, 1.2f, 0);
    box->size = Vector3(3.5f, 2.4f, 2);
    auto* stunt = entry->AddComponent<circleStunt>();
    stunt->StuntPath = path;
    stunt->collider = box;
    // The way out is one way: a boom across it, lifted while a car comes round.
    const Vector3 exitLane = point(2 * Mathf::PI) + d * (R + 5);
    auto* boom = MakeBlock("ExitBoom", root->transform(), exitLane + up * 0.9f, Vector3(4.4f, 0.3f, 0.3f),
                           kTargetRed, Layers::Default, yaw);
    for (float side : {-1.0f, 1.0f})
        Decor("BoomStripe", boom->transform(), exitLane + up * 0.9f + right * (side * 1.1f),
              Vector3(0.6f, 0.31f, 0.31f), kTargetWhite, yaw);
    MakeBlock("BoomPost", root->transform(), exitLane + right * 2.5f + up * 0.6f, Vector3(0.3f, 1.2f, 0.3f),
              kDark, Layers::Default, yaw);
    // Hands the boom to the stunt at the entry, so the object that notices the car also controls
    // the way out.
    stunt->second = boom;
}

// A quarter pipe up into a wall: the steep part is the stunt surface, tagged
// "Wall" on a layer of its own, so climbing works here and on no other wall.
void BuildWall(const WallLayout& w, Transform* parent) {
    auto* root = GameObject::Create("ClimbingWall", parent);
    const Quaternion yaw = Yaw(w.yaw);
    const Vector3 f = yaw * Vector3::forward(), up = Vector3::up(), along = yaw * Vector3::right();
    constexpr float kRadius = 5;
    // The middle of the curve: 5 m in front of the wall and 5 m up. From it the pipe sweeps from
    // the ground 5 m before the wall to the wall's plane 5 m up.
    const Vector3 centre = At(w.at) + f * kRadius + up * kRadius;
    constexpr int kPieces = 6;
    const float arc = kRadius * Mathf::PI * 0.5f / kPieces;
    for (int i = 0; i < kPieces; ++i) {
        // Angles of the pieces' middles, from the floor up: 7.5, 22.5, 37.5, 52.5, 67.5 and 82.5
        // degrees. The surface faces up at 0 and straight out from the wall at 90.
        const float theta = Mathf::PI * 0.5f * (static_cast<float>(i) + 0.5f) / kPieces;
        const Vector3 normal = up * std::cos(theta) + f * std::sin(theta);
        const Vector3 surface = centre - normal * kRadius;
        // The lower two pieces count as road and the upper four as stunt wall. Colour, layer and
        // tag all follow this one test, so what looks climbable is what climbs.
        const bool steep = theta > 30 * Mathf::Deg2Rad;
        auto* piece =
            MakeBlock("Curve", root->transform(), surface - normal * (kSlab * 0.5f),
                      Vector3(w.length, kSlab, arc + 0.05f), steep ? Color(0.3f, 0.55f, 0.85f) : kRamp,
                      steep ? Layers::StuntWall : Layers::Road,
                      Quaternion::LookRotation(Vector3::Cross(along, normal), normal));
        if (steep) piece->tag = Tags::Wall;
    }
    // What is left above the curve, so w.height has to be more than the 5 m radius. For a height
    // of 12 the face is 7 m tall with its middle at 8.5 m.
    const float rest = w.height - kRadius;
    // Moved back by half its thickness so that the front lies in the plane where the curve ends.
    // Its rear is then 0.4 m back, exactly where the 2 m thick backing, centred 1.4 m back,
    // begins.
    auto* wall =
        MakeBlock("WallFace", root->transform(), At(w.at) + up * (kRadius + rest * 0.5f) - f * (kSlab * 0.5f),
                  Vector3(w.length, rest, kSlab), Color(0.3f, 0.55f, 0.85f), Layers::StuntWall, yaw);
    wall->tag = Tags::Wall;
    // The backing, so the wall is a wall from behind too.
    MakeBlock("Backing", root->transform(), At(w.at) + up * (w.height * 0.5f) - f * 1.4f,
              Vector3(w.length, w.height, 2), Color(0.5f, 0.5f, 0.48f), Layers::Default, yaw);
}

void BuildPins(const GroundSpot& rack, Transform* parent, const Template* pinTemplate) {
    auto* root = GameObject::Create("Pins", parent);
    root->transform()->SetPositionAndRotation(At(rack.at), Yaw(rack.yaw));
    // Rows of one, two and three, the head pin first.
    for (int row = 0; row < 3; ++row)
        for (int k = 0; k <= row; ++k) {
            // Rows are 1.2 m apart and pins 1.3 m, each row centred on the rack's line: the last
            // has x = -1.3, 0 and 1.3. The head pin is at the rack's own point and the others lie
            // behind it along its yaw.
            const Vector3 local((static_cast<float>(k) - row * 0.5f) * 1.3f, 0,
                                static_cast<float>(row) * 1.2f);
            auto* pinGo = GameObject::Create("PinManager", root->transform());
            pinGo->layer = Layers::LooseProps;
            pinGo->transform()->SetPositionAndRotation(root->transform()->TransformPoint(local),
                                                       Yaw(rack.yaw));
            auto* box = pinGo->AddComponent<BoxCollider>();
            box->isTrigger = true;
            box->center = Vector3(0, 0.7f, 0);
            // Wider than the 0.46 m pin by 12 cm on each side, so a car is in the trigger before
            // it reaches the drawn pin.
            box->size = Vector3(0.7f, 1.4f, 0.7f);
            auto* fake = GameObject::Create("FakePin", pinGo->transform());
            fake->transform()->SetLocalPosition(Vector3::zero());
            Shape("PinBody", fake->transform(), CylinderMesh(0.23f, 1.3f, 12), kTargetWhite);
            Shape("PinBand", fake->transform(), CylinderMesh(0.24f, 0.12f, 12), kTargetRed,
                  Vector3(0, 0.95f, 0));
            auto* pin = pinGo->AddComponent<PinManager>();
            // Each PinManager gets both the still pin drawn here and the template of the one with
            // physics. The still one has no body or collider of its own.
            pin->FakePin = fake;
            pin->RigidPinTemplate = pinTemplate;
        }
}

void BuildBall(const GroundSpot& at, Transform* parent, int k) {
    auto* go = GameObject::Create("Ball", parent);
    go->layer = Layers::LooseProps;
    // Raised by its radius, so it rests on the ground.
    go->transform()->SetPosition(At(at.at, 1.0f));
    auto* sphere = go->AddComponent<SphereCollider>();
    sphere->radius = 1.0f;
    auto* rb = go->AddComponent<Rigidbody>();
    rb->mass = 15;
    rb->drag = 4;  // still until a car sends it off
    rb->angularDrag = 2;
    const Color colors[] = {{0.2f, 0.6f, 0.95f}, {0.95f, 0.35f, 0.6f}, {0.3f, 0.85f, 0.4f}};
    // Colours repeat after three, so the fourth ball is blue again; k must not be negative.
    Shape("BallSkin", go->transform(), SphereMesh(1.0f), colors[k % 3]);
    go->AddComponent<BallCollision>();
}

void BuildSign(const SignLayout& s, Transform* parent) {
    auto* go = GameObject::Create("WarningSignPost", parent);
    go->transform()->SetPosition(At(s.at));
    // Three metres tall, with its middle at half of that.
    MakeBlock("Post", go->transform(), At(s.at, 1.5f), Vector3(0.2f, 3, 0.2f), kDark, Layers::Default);
    auto* board = GameObject::Create("WarningSign", go->transform());
    // The board hangs from a point 30 cm above the post: the window hides a banner whose top
    // a ray from the eye cannot reach, and the post's own top would hide it.
    board->transform()->SetPosition(At(s.at, 3.3f));
    // The board looks at the player; its face is seen from the front of the canvas, turned round.
    auto* face = GameObject::Create("Face", board->transform());
    face->transform()->SetLocalPosition(Vector3::zero());
    face->transform()->SetLocalRotation(Yaw(180));
    RectTransform* canvas = MakeWorldCanvas("SignCanvas", face->transform(), {420, 140}, 0.0f, 0.22f);
    MakeImage("SignBg", canvas->transform(), {0, 0, 420, 140}, kHazard);
    // Inset by 8 on each side, 420 - 16 = 404 by 140 - 16 = 124, which leaves the background
    // showing as a frame. The text uses the same inner rectangle.
    MakeImage("SignInner", canvas->transform(), {8, 8, 404, 124}, kDark);
    MakeText("SignText", canvas->transform(), {8, 8, 404, 124}, s.text, 48)->color = kHazard;
    board->AddComponent<WarningSign>();
}

void BuildStunts(const ChallengesLayout& layout, Transform* parent) {
    auto* root = GameObject::Create("Stunts", parent);
    Transform* t = root->transform();
    BuildJump(layout.jump, t);
    Zone("LaunchZone", t, layout.launch, true, Color(0.2f, 0.85f, 0.35f));
    Zone("SlowdownZone", t, layout.slowdown, false, kTargetRed);
    BuildLoop(layout.loop, t);
    BuildWall(layout.wall, t);
    // Loaded once and shared by the racks; like the hunt's templates it has to be registered
    // beforehand.
    const Template* pin = Resources::Load(kPinPath);
    for (const GroundSpot& rack : layout.pins) BuildPins(rack, t, pin);
    for (size_t i = 0; i < layout.balls.size(); ++i) BuildBall(layout.balls[i], t, static_cast<int>(i));
    for (const SignLayout& s : layout.signs) BuildSign(s, t);
}
}  // namespace

// Hands over the builder functions themselves, without calling them here.
void RegisterChallengeTemplates() {
    Resources::Register(kTargetPath, BuildTarget);
    Resources::Register(kHurdlePath, BuildHurdle);
    Resources::Register(kPinPath, BuildPin);
}

void BuildChallenges(PlayScene& s, Transform* openWorld) {
    // The layout lives only as long as this call. Builders copy what they need from it, and no
    // listener may keep a reference into it.
    ChallengesLayout layout;
    std::string error;
    // On failure the reason is logged and nothing is built, so this leaves the LevelManager's hunt
    // and container fields as they were.
    if (!LoadChallenges(ChallengesFile(), layout, error)) {
        Debug::LogError(error + "; the open world has no hunt, container levels or stunts");
        return;
    }
    auto* root = GameObject::Create("Challenges", openWorld);
    BuildHunt(layout, s.levelManager, root->transform());
    BuildContainers(layout, s.levelManager, root->transform());
    BuildStunts(layout, root->transform());
}

void BuildChallengeUi(UiManager* ui, Transform* canvas) {
    const Color panel(0.05f, 0.06f, 0.08f, 0.85f);
    const Color gold(1.0f, 0.8f, 0.15f);

    // The jump panel: how far, and what it pays.
    Image* jumpBg = MakeImage("JumpCounter", canvas, {710, 390, 500, 170}, panel);
    MakeImage("JumpStripe", jumpBg->transform(), {0, 0, 500, 10}, gold);
    MakeText("JumpHeading", jumpBg->transform(), {0, 12, 500, 30}, "JUMP", 26)->color = gold;
    auto* jump = jumpBg->gameObject()->AddComponent<JumpCounter>();
    jump->JumpLengthText = MakeText("JumpLength", jumpBg->transform(), {0, 38, 500, 80}, "0.0 M", 64);
    jump->GainPointsText = MakeText("GainPoints", jumpBg->transform(), {0, 112, 500, 50}, "+0", 44);
    jump->GainPointsText.get()->color = gold;
    jump->JumpReward = 10;
    // Hidden until a jump is shown; the UiManager gets the component, through which the panel can
    // be reached while it is off.
    jumpBg->gameObject()->SetActive(false);
    ui->JumpCounter = jump;

    // The mission-fail panel: try the hunt again, or back to free roaming.
    if (auto* fail = ui->MissionFailPanel.get()) {
        Transform* f = fail->transform();
        MakeText("Title", f, {460, 300, 1000, 120}, "MISSION FAILED", 96);
        MakeText("Reason", f, {460, 420, 1000, 70}, "Time ran out before every target was hit", 40)->color =
            Color(0.8f, 0.82f, 0.86f);
        // The two buttons are 400 wide with 40 between them, from 540 to 1380, and so centred on
        // 960 like the title.
        Button* retry = MakeButton("OnclickRetryHuntingMission", f, {540, 620, 400, 120}, "TRY AGAIN");
        retry->gameObject()->GetComponent<Image>()->color = Color(0.16f, 0.55f, 0.22f, 0.95f);
        // Holds a Ref and checks it at the click, as with the container levels' listeners.
        retry->onClick.AddListener([target = Ref<UiManager>(ui)] {
            if (auto* u = target.get()) u->OnclickRetryHuntingMission();
        });
        Button* back = MakeButton("OnClickBackToOWFailHunting", f, {980, 620, 400, 120}, "BACK TO THE CITY");
        back->onClick.AddListener([target = Ref<UiManager>(ui)] {
            if (auto* u = target.get()) u->OnClickBackToOWFailHunting();
        });
    }

    // The car reward panel: what was won and the claim.
    if (auto* reward = ui->CarRewardPanel.get()) {
        Transform* p = reward->transform();
        MakeText("Title", p, {460, 140, 1000, 120}, "A NEW CAR IS YOURS", 88);
        if (auto* image = ui->RewardCarImage.get()) {
            // The picture: a prize car's outline in gold, drawn on the picture's own rect.
            image->color = Color(0, 0, 0, 0);
            // The pieces hang under the picture, whose own colour has just been made fully clear.
            // They are made back to front: cabin, window, body, then the wheels over the body's
            // lower edge.
            Transform* card = image->transform();
            MakeImage("Cabin", card, {170, 40, 260, 110}, Color(0.85f, 0.66f, 0.12f), "car_cabin");
            MakeImage("Window", card, {200, 60, 200, 70}, Color(0.55f, 0.75f, 0.9f), "car_window");
            MakeImage("Body", card, {40, 130, 520, 110}, Color(1.0f, 0.8f, 0.15f), "car_body");
            for (float x : {110.0f, 400.0f}) MakeImage("Wheel", card, {x, 200, 100, 100}, kDark, "wheel");
        }
        // Found by name, so renaming the button or its label elsewhere would leave the old wording
        // without an error.
        if (Transform* claim = p->Find("OnclickRewardClaimed"))
            if (Transform* label = claim->Find("Label"))
                label->gameObject()->GetComponent<Text>()->text = "CLAIM";
    }
    if (auto* claimed = ui->RewardClaimedPanel.get())
        MakeText("Claimed", claimed->transform(), {0, 140, 800, 120}, "CAR UNLOCKED", 72);

    // Emptied first so a second build does not double the list. There is one sprite per entry of
    // GameCars(), in the same order, so a car's index there also picks its picture.
    ui->rewardedCarSprites.clear();
    for (size_t i = 0; i < GameCars().size(); ++i)
        ui->rewardedCarSprites.push_back(Sprite::Named(GameCars()[i].id, {600, 300}));
}
}  // namespace content
