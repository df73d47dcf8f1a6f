/*
 * Turns JSON descriptions of roadside obstacles and stunts into live game objects. A file is
 * parsed whole, each entry is checked by ReadOne, which settles its type first and then that
 * type's defaults and ranges, and the resulting SetPiece goes to the builder for its kind. Most
 * builders place a root in world coordinates from the layout's point, height and yaw, then lay out
 * colliders, bodies and behaviour components in that root's frame. One bad entry rejects the whole
 * file, which is logged and leaves the level without set pieces. The far backdrop at the end is
 * separate and hangs on a camera.
 */
#include "content/levels/SetPieces.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <nlohmann/json.hpp>

#include "camera/Lookat.h"
#include "content/JsonFields.h"
#include "content/cars/CarMeshes.h"
#include "content/scenes/World.h"
#include "core/LayerTable.h"
#include "damage/AddRigidbody.h"
#include "damage/ApplyForceOnCollision.h"
#include "damage/BreakGlass.h"
#include "damage/Cannon.h"
#include "damage/DestroyableWall.h"
#include "damage/DynamicFracture.h"
#include "damage/GlassBreaker.h"
#include "damage/KeepItStraight.h"
#include "damage/KeepUpright.h"
#include "damage/RagdollEffect.h"
#include "damage/RigidRotate.h"
#include "damage/impact.h"
#include "damage/impactReciever.h"
#include "level/HardleHandler.h"
#include "level/LayerTrigger.h"
#include "platform/Animation.h"
#include "platform/Assets.h"
#include "platform/Audio.h"
#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/Layers.h"
#include "platform/Log.h"
#include "platform/Material.h"
#include "platform/MeshRenderer.h"
#include "platform/Particles.h"
#include "platform/Paths.h"
#include "platform/Resources.h"
#include "platform/movers/SplineMover.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Joints.h"
#include "platform/physics/Rigidbody.h"

namespace content {
namespace {
using nlohmann::json;
using Kind = SetPiece::Kind;

constexpr float kExtent = 3000;

struct TypeName {
    const char* name;
    Kind kind;
};
// The reader, IsSetPieceType and SetPieceTypes work from this one table. A new kind needs a row
// here, its defaults and fields in ReadOne and a case in BuildSetPieces; without the last it would
// be read and then build nothing.
constexpr TypeName kTypes[] = {
    {"brickwall", Kind::BrickWall}, {"fracture", Kind::Fracture}, {"pane", Kind::Pane},
    {"bumper", Kind::Bumper},       {"puncher", Kind::Puncher},   {"spinner", Kind::Spinner},
    {"cannon", Kind::Cannon},       {"debris", Kind::Debris},     {"looseprops", Kind::LooseProps},
    {"dummies", Kind::Dummies},
};

class Fields : public JsonFields<json> {
public:
    using JsonFields::JsonFields;
    // For an element of a list, which has no key of its own to look up. `out` is written only when
    // PointXZ accepts the value, so after a failure it keeps what it held.
    void Point(const json& v, const std::string& name, Vector2& out) {
        double x = 0, z = 0;
        if (PointXZ(v, name, kExtent, x, z)) out = Vector2(static_cast<float>(x), static_cast<float>(z));
    }
    void Point(const char* key, Vector2& out) {
        if (const json* v = Find(key, true)) Point(*v, Quote(key), out);
    }
};

// A ground point keeps world z in its `y`, so that moves to the third place and the height goes in
// between: (4, 9) at height 2 is (4, 2, 9).
Vector3 At(Vector2 p, float y = 0) { return Vector3(p.x, y, p.y); }
Quaternion Yaw(float degrees) { return Quaternion::Euler(0, degrees, 0); }

std::shared_ptr<Material> Paint(const std::string& name, Color c) {
    return std::make_shared<Material>(name, c);
}

// A box drawn only: no collider.
GameObject* Decor(const std::string& name, Transform* parent, Vector3 localPos, Vector3 size, Color color,
                  Quaternion localRot = Quaternion::identity()) {
    auto* go = GameObject::Create(name, parent);
    go->transform()->SetLocalPosition(localPos);
    go->transform()->SetLocalRotation(localRot);
    go->AddComponent<MeshFilter>()->mesh = MakeBoxMesh(size);
    go->AddComponent<MeshRenderer>()->materials = {Paint(name, color)};
    return go;
}

// A static box placed in its parent's frame.
GameObject* LocalBlock(const std::string& name, Transform* parent, Vector3 localPos, Vector3 size,
                       Color color, int layer, Quaternion localRot = Quaternion::identity()) {
    // MakeBlock is given a world position and rotation, so both go through the parent's frame
    // first: the offset by TransformPoint, the turn by multiplying with the parent's rotation on
    // the left.
    return MakeBlock(name, parent, parent->TransformPoint(localPos), size, color, layer,
                     parent->rotation() * localRot);
}

void SetLayer(GameObject* go, int layer) {
    go->layer = layer;
    for (auto* child : go->transform()->children()) SetLayer(child->gameObject(), layer);
}

AudioSource* Sound(GameObject* go, const char* clip, float length, bool playOnAwake = false) {
    auto* audio = go->AddComponent<AudioSource>();
    audio->clip = AudioClip::Named(clip, length);
    audio->playOnAwake = playOnAwake;
    audio->spatialBlend = 1;
    audio->maxDistance = 120;
    return audio;
}

// ---------------------------------------------------------------- meshes

// Boxes whose faces are grids of flat quads `cell` apart (each face with its
// own corners, normals and UVs), so a fracture has triangles to choose from.
struct TiledMesh {
    // The first three run in step: index i in each is one corner. `triangles` holds indices into
    // them in threes, so Box has to add one entry to each of the three per corner.
    std::vector<Vector3> vertices, normals;
    std::vector<Vector2> uv;
    std::vector<int> triangles;

    void Box(Vector3 centre, Vector3 size, float cell) {
        const Vector3 half = size * 0.5f;
        for (int axis = 0; axis < 3; ++axis)
            for (float sign : {-1.0f, 1.0f}) {
                const int u = (axis + 1) % 3, v = (axis + 2) % 3;
                // Rounded up, so no cell is larger than `cell` and the grid fits the face exactly:
                // 1 m at 0.3 gives 4 cells of 0.25 m. The minimum of one keeps the divisions by nu
                // and nv below away from zero.
                const int nu = std::max(1, static_cast<int>(std::ceil(size[u] / cell)));
                const int nv = std::max(1, static_cast<int>(std::ceil(size[v] / cell)));
                Vector3 normal;
                normal[axis] = sign;
                const int first = static_cast<int>(vertices.size());
                for (int j = 0; j <= nv; ++j)
                    for (int i = 0; i <= nu; ++i) {
                        Vector3 p = centre;
                        p[axis] += sign * half[axis];
                        p[u] += -half[u] + size[u] * static_cast<float>(i) / static_cast<float>(nu);
                        p[v] += -half[v] + size[v] * static_cast<float>(j) / static_cast<float>(nv);
                        vertices.push_back(p);
                        normals.push_back(normal);
                        uv.emplace_back(static_cast<float>(i) / static_cast<float>(nu),
                                        static_cast<float>(j) / static_cast<float>(nv));
                    }
                for (int j = 0; j < nv; ++j)
                    for (int i = 0; i < nu; ++i) {
                        // Each row holds nu + 1 corners, so the next row's match for `a` is that
                        // many further on. With first = 0 and nu = 2, cell i = 0, j = 1 has a = 3,
                        // b = 4, c = 6, d = 7. Quad wants them in order round the edge, hence d
                        // before c.
                        const int a = first + j * (nu + 1) + i, b = a + 1, c = a + nu + 1, d = c + 1;
                        Quad(a, b, d, c, normal);
                    }
            }
    }
    // Two triangles wound so that they face along `normal`.
    void Quad(int a, int b, int c, int d, Vector3 normal) {
        // Splits along the a-c diagonal. Box passes the corners in the same order for both signs
        // of a face, which suits one side only; where the computed normal points against the
        // wanted one, swapping two corners turns the triangle round.
        for (auto [p, q, r] : {std::tuple{a, b, c}, std::tuple{a, c, d}}) {
            const Vector3 n = Vector3::Cross(vertices[q] - vertices[p], vertices[r] - vertices[p]);
            if (Vector3::Dot(n, normal) < 0) std::swap(q, r);
            triangles.insert(triangles.end(), {p, q, r});
        }
    }
    // Moves the arrays into the mesh, so a TiledMesh is used up afterwards: add all the boxes
    // before calling this, and call it once.
    std::shared_ptr<Mesh> Finish(const char* name) {
        auto mesh = std::make_shared<Mesh>();
        mesh->name = name;
        mesh->SetVertices(std::move(vertices));
        mesh->SetNormals(std::move(normals));
        mesh->SetUV(std::move(uv));
        mesh->SetTriangles(std::move(triangles));
        mesh->RecalculateBounds();
        return mesh;
    }
};

// ---------------------------------------------------------------- pieces

const Color kBrick(0.62f, 0.28f, 0.2f);
const Color kStone(0.62f, 0.6f, 0.56f);
const Color kHazard(0.95f, 0.75f, 0.1f);
const Color kSteel(0.32f, 0.35f, 0.4f);
const Color kGlass(0.62f, 0.82f, 0.95f, 0.35f);
const Color kDummy(1.0f, 0.55f, 0.1f);

constexpr float kBrickLength = 1.0f, kBrickHeight = 0.5f, kBrickDepth = 0.5f;
constexpr float kBrickMass = 8;

// Bricks in running bond, their face at `at` and the wall behind it; the car
// comes from -z. The wall's object (the blast's centre) stands 3 m out in
// front, so the bricks fly on ahead of the car; its trigger reaches 4 m out,
// so they are loose before the car gets to them.
constexpr float kBlastStandOff = 3;
// Works in the frame of the wall's object, where z = kBlastStandOff is the front face of the
// bricks and the car arrives from lower z.
void BuildBrickWall(const SetPiece& p, Transform* parent) {
    auto* wall = GameObject::Create("BrickWall", parent);
    Transform* t = wall->transform();
    // The stand-off is turned by the yaw before it is taken away, so the bricks' face lands on
    // `at` whatever way the wall looks. At yaw 0 and z = 50 the object stands at z = 47.
    t->SetPositionAndRotation(At(p.at, p.y) - Yaw(p.yaw) * Vector3(0, 0, kBlastStandOff), Yaw(p.yaw));
    auto* zone = wall->AddComponent<BoxCollider>();
    zone->isTrigger = true;
    // Centre z = 1 and depth 4 give a zone from z = -1 to 3, ending at the bricks' face.
    zone->center = Vector3(0, p.height * 0.5f, kBlastStandOff - 2.0f);
    zone->size = Vector3(p.width + 1, p.height + 1, 4.0f);
    auto* breaker = wall->AddComponent<DestroyableWall>();
    breaker->WallBreakAudio = Sound(wall, "WallBreak", 1.5f);
    // Rounded to whole rows, so the built wall can be up to a quarter of a metre off `height`: 3 m
    // gives 6 rows, 1.2 m gives 2 (1 m).
    const int rows = std::max(1, static_cast<int>(std::round(p.height / kBrickHeight)));
    for (int r = 0; r < rows; ++r) {
        const float y = kBrickHeight * (static_cast<float>(r) + 0.5f);
        // Odd rows start with half a brick.
        float x = -p.width * 0.5f;
        bool first = true;
        // Lays bricks from one end until the row is full. The last one is cut to what is left, and
        // the centimetre of slack stops rounding errors in x from adding a sliver. For 12 m an
        // even row has 12 full bricks, an odd one a half, 11 full and a half.
        while (x < p.width * 0.5f - 0.01f) {
            float len = (r % 2 == 1 && first) ? kBrickLength * 0.5f : kBrickLength;
            len = std::min(len, p.width * 0.5f - x);
            first = false;
            const float shade =
                0.9f + 0.2f * static_cast<float>((r * 7 + static_cast<int>(x * 3)) % 5) / 4.0f;
            auto* brick =
                LocalBlock("Brick", t, Vector3(x + len * 0.5f, y, kBlastStandOff + kBrickDepth * 0.5f),
                           Vector3(len - 0.02f, kBrickHeight - 0.02f, kBrickDepth),
                           Color(kBrick.r * shade, kBrick.g * shade, kBrick.b * shade), Layers::WallBricks);
            auto* rb = brick->AddComponent<Rigidbody>();
            rb->mass = kBrickMass * len / kBrickLength;
            // A kinematic body ignores gravity and pushes, which keeps the stack standing until
            // something clears the flag.
            rb->isKinematic = true;
            x += len;
        }
    }
}

// A block or a statue whose faces are fine grids; the car breaks off the part
// it hits. It collides where it is seen: one box for each of its solid parts.
void BuildFracture(const SetPiece& p, Transform* parent) {
    TiledMesh m;
    struct Part {
        Vector3 centre, size;
        float cell;
    };
    // One list feeds both the mesh and the colliders, so changing a part here moves what is seen
    // and what is hit together.
    std::vector<Part> parts;
    if (p.statue) {
        // The statue is laid out 3.4 m tall (head centre 3.1 plus half of 0.6) and scaled to
        // `height`; `width` plays no part. The floor of 0.5 means none is built under 1.7 m: a
        // height of 1 still gives 1.7 m.
        const float s = std::max(0.5f, p.height / 3.4f);
        parts = {{Vector3(0, 0.5f, 0) * s, Vector3(2.0f, 1.0f, 2.0f) * s, 0.25f * s},      // plinth
                 {Vector3(0, 1.9f, 0) * s, Vector3(1.0f, 1.8f, 0.6f) * s, 0.2f * s},       // figure
                 {Vector3(0, 3.1f, 0) * s, Vector3(0.6f, 0.6f, 0.6f) * s, 0.15f * s},      // head
                 {Vector3(-0.7f, 2.1f, 0) * s, Vector3(0.3f, 1.2f, 0.3f) * s, 0.15f * s},  // arms
                 {Vector3(0.7f, 2.5f, 0.2f) * s, Vector3(0.3f, 1.2f, 0.3f) * s, 0.15f * s}};
    } else {
        // `width` serves for both ground sides, so the footprint is square. The cell stays at 0.3
        // m, so the triangle count climbs with the size: the default 2.4 m cube gets 8 by 8 quads
        // a face, a 10 m one 34 by 34.
        parts = {{Vector3(0, p.height * 0.5f, 0), Vector3(p.width, p.height, p.width), 0.3f}};
    }
    for (const Part& part : parts) m.Box(part.centre, part.size, part.cell);
    auto* prop = GameObject::Create(p.statue ? "Statue" : "FractureBlock", parent);
    prop->layer = Layers::LooseProps;
    prop->transform()->SetPositionAndRotation(At(p.at, p.y), Yaw(p.yaw));
    prop->AddComponent<MeshFilter>()->mesh = m.Finish(p.statue ? "Statue" : "FractureBlock");
    prop->AddComponent<MeshRenderer>()->materials = {
        Paint("Stone", p.statue ? kStone : Color(0.7f, 0.5f, 0.3f))};
    for (const Part& part : parts) {
        auto* box = prop->AddComponent<BoxCollider>();
        box->center = part.centre;
        box->size = part.size;
    }
    auto* fracture = prop->AddComponent<DynamicFracture>();
    fracture->impactRadius = p.radius;
}

// A pane on posts: its glass is a thin solid box, its shards wait hidden
// behind it. A kinematic body carries both, so whatever hits the glass hits the
// pane's own object. The trigger reaches 4 m out on the approach side (-z).
void BuildPane(const SetPiece& p, Transform* parent) {
    auto* group = GameObject::Create("PaneSet", parent);
    Transform* g = group->transform();
    g->SetPositionAndRotation(At(p.at, p.y), Yaw(p.yaw));
    // Each post is 0.3 m thick and centred 0.15 m beyond the opening, so its inner side meets the
    // glass edge: for 8 m the posts run from 4.0 to 4.3 m either side of the middle.
    for (float side : {-1.0f, 1.0f})
        LocalBlock("PanePost", g, Vector3(side * (p.width * 0.5f + 0.15f), p.height * 0.5f + 0.1f, 0),
                   Vector3(0.3f, p.height + 0.2f, 0.3f), kSteel, Layers::Default);
    Decor("PaneTop", g, Vector3(0, p.height + 0.15f, 0), Vector3(p.width + 0.6f, 0.1f, 0.3f), kSteel);

    auto* pane = GameObject::Create("GlassPane", g);
    pane->tag = Tags::Glass;
    Transform* t = pane->transform();
    auto* body = pane->AddComponent<Rigidbody>();
    body->isKinematic = true;
    auto* zone = pane->AddComponent<BoxCollider>();
    zone->isTrigger = true;
    zone->center = Vector3(0, p.height * 0.5f, -2.0f);
    zone->size = Vector3(p.width, p.height, 4.0f);

    auto* glass = GameObject::Create("Glass", t);
    glass->tag = Tags::Glass;
    glass->transform()->SetLocalPosition(Vector3(0, p.height * 0.5f, 0));
    glass->AddComponent<BoxCollider>()->size = Vector3(p.width, p.height, 0.06f);
    glass->AddComponent<MeshFilter>()->mesh = MakeBoxMesh(Vector3(p.width, p.height, 0.06f));
    glass->AddComponent<MeshRenderer>()->materials = {Paint("Glass", kGlass)};

    auto* shards = GameObject::Create("Shards", t);
    // At least 2 by 2, and otherwise as many as keep a shard within 1.2 m by 0.9 m. The default 8
    // m by 3 m pane gets 7 columns and 4 rows, so 28 bodies.
    const int cols = std::max(2, static_cast<int>(std::ceil(p.width / 1.2f)));
    const int rows = std::max(2, static_cast<int>(std::ceil(p.height / 0.9f)));
    const float w = p.width / static_cast<float>(cols), h = p.height / static_cast<float>(rows);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            const Vector3 at(-p.width * 0.5f + w * (static_cast<float>(c) + 0.5f),
                             h * (static_cast<float>(r) + 0.5f), 0.0f);
            const float tilt = static_cast<float>(((r * 5 + c * 3) % 7) - 3) * 6.0f;
            auto* shard = GameObject::Create("Shard", shards->transform());
            shard->layer = Layers::LooseProps;
            shard->transform()->SetLocalPosition(at);
            shard->transform()->SetLocalRotation(Quaternion::Euler(0, 0, tilt));
            const Vector3 size(w * 0.92f, h * 0.92f, 0.05f);
            shard->AddComponent<BoxCollider>()->size = size;
            shard->AddComponent<MeshFilter>()->mesh = MakeBoxMesh(size);
            shard->AddComponent<MeshRenderer>()->materials = {
                Paint("Shard", Color(0.7f, 0.88f, 0.97f, 0.55f))};
            shard->AddComponent<Rigidbody>()->mass = 25;
        }
    auto* sound = GameObject::Create("GlassSound", t);
    // It is set to play on awake and its object is switched off right after, so turning the object
    // on is what sounds the break.
    Sound(sound, "GlassBreak", 1.2f, true);
    sound->SetActive(false);

    auto* breakable = pane->AddComponent<BreakGlass>();
    breakable->GlassMesh = glass;
    breakable->BrokenGlass = shards;
    breakable->SoundEmitter = sound;
    breakable->SlowdownCoefficient = 0.6f;
    breakable->BreakByVelocity = true;
    breakable->BreakVelocity = 4;
    breakable->BreakByImpulse = true;
    breakable->BreakImpulse = 150;

    if (p.shop) {
        // A shop unit round the window: side walls, a back wall, a roof, its sign and a shelf.
        constexpr float kDepth = 7;
        // The unit is built behind the glass (+z) and fitted round the posts. Its side walls start
        // where the posts end, 0.3 m beyond the glass, and are 0.6 m thick, so the back and roof
        // need the glass width plus 1.8 m. The roof's underside, height + 1.25 - 0.25, meets the
        // wall tops at height + 1.
        const Color wall(0.72f, 0.66f, 0.55f);
        for (float side : {-1.0f, 1.0f})
            LocalBlock("ShopWall", g,
                       Vector3(side * (p.width * 0.5f + 0.6f), p.height * 0.5f + 0.5f, kDepth * 0.5f),
                       Vector3(0.6f, p.height + 1, kDepth), wall, Layers::Default);
        LocalBlock("ShopBack", g, Vector3(0, p.height * 0.5f + 0.5f, kDepth),
                   Vector3(p.width + 1.8f, p.height + 1, 0.6f), wall, Layers::Default);
        LocalBlock("ShopRoof", g, Vector3(0, p.height + 1.25f, kDepth * 0.5f),
                   Vector3(p.width + 1.8f, 0.5f, kDepth + 0.6f), Color(0.4f, 0.32f, 0.28f), Layers::Default);
        Decor("ShopSign", g, Vector3(0, p.height + 0.55f, -0.2f), Vector3(p.width * 0.8f, 0.7f, 0.1f),
              Color(0.15f, 0.45f, 0.65f));
        LocalBlock("ShopShelf", g, Vector3(0, 0.6f, kDepth - 1.2f), Vector3(p.width * 0.7f, 1.2f, 0.8f),
                   Color(0.55f, 0.38f, 0.22f), Layers::Default);
    }
    if (p.crates)
        for (float side : {-1.0f, 1.0f}) {
            // A metre in from each edge, but at least 0.8 m from the middle so that the two 0.9 m
            // crates do not overlap on a narrow pane: 8 m puts them 3 m either side, 1 m puts them
            // at 0.8 m.
            const float x = side * std::max(0.8f, p.width * 0.5f - 1.0f);
            auto* crate = LocalBlock("GlassCrate", g, Vector3(x, 0.45f, -2.2f), Vector3(0.9f, 0.9f, 0.9f),
                                     Color(0.72f, 0.5f, 0.26f), Layers::LooseProps);
            crate->AddComponent<Rigidbody>()->mass = 30;
            crate->AddComponent<GlassBreaker>();
        }
}

// A striped post that shoves away whatever touches it.
void BuildBumper(const SetPiece& p, Transform* parent) {
    auto* bumper = MakeBlock("Bumper", parent, At(p.at, p.y + 0.6f), Vector3(0.9f, 1.2f, 0.9f), kHazard,
                             Layers::Default, Yaw(p.yaw));
    // A little wider than the post (0.92 against 0.9 m); with equal sizes the faces would lie in
    // one plane and flicker.
    for (float y : {-0.3f, 0.2f})
        Decor("Stripe", bumper->transform(), Vector3(0, y, 0), Vector3(0.92f, 0.18f, 0.92f),
              Color(0.1f, 0.1f, 0.1f));
    auto* push = bumper->AddComponent<ApplyForceOnCollision>();
    push->isTrigger = false;
    // A force of 0 leaves the component's own strength in place.
    if (p.force > 0) push->forceMagnitude = p.force;
}

// A housing beside the road facing it (+z); its fist shoots out when a car
// comes by, and the car is shoved away.
void BuildPuncher(const SetPiece& p, Transform* parent) {
    auto* root = GameObject::Create("Puncher", parent);
    Transform* t = root->transform();
    t->SetPositionAndRotation(At(p.at, p.y), Yaw(p.yaw));
    LocalBlock("Housing", t, Vector3(0, 0.9f, 0), Vector3(1.4f, 1.8f, 1.4f), kSteel, Layers::Default);
    auto* arm = GameObject::Create("Arm", t);
    // Has to agree with the clip: the curve below starts and ends at z = 0.9, so any other rest
    // position would make the arm jump when the punch begins.
    arm->transform()->SetLocalPosition(Vector3(0, 1.0f, 0.9f));
    Decor("Rod", arm->transform(), Vector3(0, 0, -0.4f), Vector3(0.25f, 0.25f, 0.9f),
          Color(0.6f, 0.6f, 0.62f));
    Decor("Fist", arm->transform(), Vector3(0, 0, 0.15f), Vector3(0.8f, 0.8f, 0.5f),
          Color(0.85f, 0.15f, 0.12f));
    auto* zone = root->AddComponent<BoxCollider>();
    zone->isTrigger = true;
    zone->center = Vector3(0, 1, 3);
    zone->size = Vector3(3, 2, 4);
    auto* clip = AnimationClip::Named("SetPieces/Punch", 0.6f);
    // The curve finds its target by the name "Arm" under the root, so renaming that object stops
    // the fist. It shoots out 1.7 m in 0.12 s, holds until 0.3 s and is back by 0.6 s, when the
    // event fires.
    clip->SetCurve("Arm", AnimatedProperty::LocalPositionZ,
                   {Keyframe(0, 0.9f), Keyframe(0.12f, 2.6f), Keyframe(0.3f, 2.6f), Keyframe(0.6f, 0.9f)});
    clip->AddEvent(0.6f, "OffAnimation");
    auto* anim = root->AddComponent<Animation>();
    anim->clip = clip;
    anim->AddClip(clip);
    anim->playAutomatically = false;
    // Switched off and not set to play by itself, so the fist stays in until something enables the
    // component.
    anim->enabled = false;
    auto* push = root->AddComponent<ApplyForceOnCollision>();
    push->isTrigger = true;
    push->forceMagnitude = p.force > 0 ? p.force : 3000;
}

// An arm on a post, spun by a steady torque about the post; frozen but for that spin.
void BuildSpinner(const SetPiece& p, Transform* parent) {
    auto* root = GameObject::Create("SpinningHurdle", parent);
    Transform* t = root->transform();
    t->SetPositionAndRotation(At(p.at, p.y), Yaw(p.yaw));
    LocalBlock("Post", t, Vector3(0, 0.5f, 0), Vector3(0.6f, 1.0f, 0.6f), kSteel, Layers::Default);
    // Its underside is at 1.05 m, 5 cm above the post's top, so the two do not rub. It is centred
    // on the post, so `length` is the whole span: 6 m sweeps a circle of 3 m radius.
    auto* arm = LocalBlock("Arm", t, Vector3(0, 1.25f, 0), Vector3(p.length, 0.4f, 0.4f), kHazard,
                           Layers::LooseProps);
    auto* handler = root->AddComponent<HardleHandler>();
    handler->HurdleComponent = arm;
    // These settings are copied from the handler to the arm's body below, so change them here and
    // both agree.
    handler->Mass = 80;
    handler->Drag = 0;
    handler->AngularDrag = 1;
    handler->UseGravity = false;
    handler->IsKinematic = false;
    // Leaves turning about y as the only free motion; otherwise a hit would knock the arm off its
    // post.
    handler->Constraints = RigidbodyConstraints::FreezePosition | RigidbodyConstraints::FreezeRotationX |
                           RigidbodyConstraints::FreezeRotationZ;
    // The hurdle's body as its handler says.
    auto* rb = arm->AddComponent<Rigidbody>();
    rb->mass = static_cast<float>(handler->Mass);
    rb->drag = static_cast<float>(handler->Drag);
    rb->angularDrag = static_cast<float>(handler->AngularDrag);
    rb->useGravity = handler->UseGravity;
    rb->isKinematic = handler->IsKinematic;
    rb->constraints = handler->Constraints;
    auto* spin = arm->AddComponent<RigidRotate>();
    // Angular drag works against this steady torque, so the spin levels off instead of growing
    // without end.
    spin->torque = Vector3(0, 600, 0);
    handler->RigidRotate = spin;
}

// A barrel lying along the road, open at both ends: the car drives in from
// behind (-z), is loaded and fired out of the front through three walls that
// stand across its flight. A fly-by camera circles the shot.
void BuildCannon(const SetPiece& p, Transform* parent) {
    auto* root = GameObject::Create("Cannon", parent);
    Transform* t = root->transform();
    t->SetPositionAndRotation(At(p.at, p.y), Yaw(p.yaw));
    auto* cannon = root->AddComponent<Cannon>();
    cannon->forceStrength = p.force > 0 ? p.force : 28;
    // VelocityChange leaves mass out, so the strength is a change of speed: 28 adds the same to a
    // light car and a heavy one.
    cannon->ForceMode_ = ForceMode::VelocityChange;
    cannon->CannonReload = Sound(root, "CannonReload", 1.5f);
    // The car comes to rest a metre behind where it is caught.
    auto* zone = root->AddComponent<BoxCollider>();
    zone->isTrigger = true;
    zone->center = Vector3(0, 1.2f, -3.0f);
    zone->size = Vector3(3.2f, 2.4f, 3.0f);
    cannon->PlayerPos = MakePoint("PlayerPos", t, t->TransformPoint(Vector3(0, 0.35f, -5.5f)), p.yaw);
    // The same 6 degrees as the barrel, so the loaded car lies along it. Being local, the angles
    // take their yaw from the root.
    cannon->PlayerPos.get()->SetLocalEulerAngles(Vector3(-6, 0, 0));

    // Carriage (recoils) and barrel (bounces).
    auto* recoil = GameObject::Create("Recoil", t);
    // The barrel is a child of the recoil object, so the clip can slide the carriage while the
    // pipe moves by itself; on one transform the two motions would overwrite each other.
    auto* pipe = GameObject::Create("Barrel", recoil->transform());
    pipe->transform()->SetLocalPosition(Vector3(0, 1.5f, -5.0f));
    pipe->transform()->SetLocalRotation(Quaternion::Euler(-6, 0, 0));
    Transform* b = pipe->transform();
    const Color barrel(0.42f, 0.47f, 0.52f);
    Decor("BarrelTop", b, Vector3(0, 1.45f, 0), Vector3(3.6f, 0.35f, 7.0f), barrel);
    Decor("BarrelLeft", b, Vector3(-1.7f, 0, 0), Vector3(0.35f, 3.2f, 7.0f), barrel);
    Decor("BarrelRight", b, Vector3(1.7f, 0, 0), Vector3(0.35f, 3.2f, 7.0f), barrel);
    for (float z : {-3.3f, 3.3f}) {
        Decor("Band", b, Vector3(0, 1.45f, z), Vector3(3.9f, 0.45f, 0.4f), kHazard);
        for (float side : {-1.0f, 1.0f})
            Decor("Band", b, Vector3(side * 1.75f, 0, z), Vector3(0.45f, 3.3f, 0.4f), kHazard);
    }
    for (float side : {-1.0f, 1.0f})
        Decor("Wheel", recoil->transform(), Vector3(side * 2.3f, 0.9f, -5.0f), Vector3(0.4f, 1.8f, 1.8f),
              Color(0.35f, 0.22f, 0.12f));
    cannon->CannonPipe = b;
    auto* hit = AnimationClip::Named("SetPieces/CannonRecoil", 0.5f);
    // An empty path means the object that has the Animation. The carriage jumps back 0.8 m in 0.06
    // s and is home by 0.5 s. The keys start and end at 0, so its rest position must stay at local
    // z = 0.
    hit->SetCurve("", AnimatedProperty::LocalPositionZ,
                  {Keyframe(0, 0), Keyframe(0.06f, -0.8f), Keyframe(0.5f, 0)});
    auto* recoilAnim = recoil->AddComponent<Animation>();
    recoilAnim->clip = hit;
    recoilAnim->AddClip(hit);
    recoilAnim->playAutomatically = false;
    cannon->HitAnim = recoilAnim;

    // Muzzle blast: a burst of smoke at the front, shown after the shot.
    auto* blast = GameObject::Create("MuzzleBlast", t);
    blast->transform()->SetLocalPosition(Vector3(0, 1.5f, -1.2f));
    auto* smoke = blast->AddComponent<ParticleSystem>();
    // One burst only: 60 a second for 0.6 s is about 36 puffs.
    smoke->loop = false;
    smoke->duration = 0.6f;
    smoke->emissionRate = 60;
    smoke->startLifetime = 1.2f;
    smoke->startSpeed = 4;
    smoke->startSize = 1.4f;
    smoke->coneAngle = 35;
    smoke->startColor = MinMaxGradient::Single(Color(0.85f, 0.8f, 0.75f, 0.8f));
    Decor("Flash", blast->transform(), Vector3(0, 0, 0.3f), Vector3(2.6f, 2.6f, 0.4f),
          Color(1.0f, 0.65f, 0.15f, 0.8f));
    blast->SetActive(false);
    cannon->Blastpartical = blast;

    // The walls across the flight, and the breakable copy each is swapped for.
    const int walls = p.count > 0 ? p.count : 3;
    for (int i = 0; i < walls; ++i) {
        const Vector3 at(0, 1.5f, 9.0f + 6.0f * static_cast<float>(i));
        auto* wall =
            LocalBlock("CannonWall", t, at, Vector3(6, 3, 0.5f), Color(0.7f, 0.66f, 0.58f), Layers::Default);
        // Marks the wall's foot, 1.5 m under its centre, because the breakable piece below has its
        // origin at the bottom while a block has it in the middle.
        MakePoint("CopyPose", wall->transform(), wall->transform()->position() - Vector3(0, 1.5f, 0), p.yaw);
        cannon->Walls.push_back(wall);
    }
    auto* piece = GameObject::Create("WallPiece", t);
    Transform* w = piece->transform();
    w->SetPositionAndRotation(t->position(), t->rotation());
    // Six columns of 1 m and four rows of 0.75 m fill the same 6 m by 3 m as the solid wall, each
    // brick 2 cm short of its place so that neighbours do not start out touching.
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 6; ++c) {
            auto* brick = LocalBlock(
                "WallBrick", w,
                Vector3(-2.5f + static_cast<float>(c), 0.375f + 0.75f * static_cast<float>(r), 0),
                Vector3(0.98f, 0.73f, 0.5f),
                (r + c) % 2 ? Color(0.75f, 0.7f, 0.6f) : Color(0.68f, 0.62f, 0.52f), Layers::LooseProps);
            brick->AddComponent<Rigidbody>()->mass = 6;
        }
    // Kept off as the pattern for the copies. Its bricks have free bodies, so left active it would
    // tumble down beside the cannon.
    piece->SetActive(false);
    cannon->wallPiece = piece;

    // The fly-by: from behind and above, down the barrel's side, and on to the
    // side of the walls just as the car comes through them.
    auto* rig = GameObject::Create("FlyByRig", t);
    // In the cannon's frame, x to the side and z along the shot, so the same path fits a cannon at
    // any place and yaw.
    const Vector3 path[] = {{-10, 7, -18}, {-13, 5, -8}, {-14, 4, 3}, {-13, 3, 14}};
    for (size_t i = 0; i < std::size(path); ++i)
        cannon->pathWaypoints.push_back(
            MakePoint("FlyBy" + std::to_string(i), t, t->TransformPoint(path[i])));
    rig->transform()->SetPosition(t->TransformPoint(path[0]));
    auto* camGo = GameObject::Create("FlyByCamera", rig->transform());
    auto* cam = camGo->AddComponent<Camera>();
    cam->fieldOfView = 55;
    // Over the gameplay camera and the chase camera.
    cam->depth = 2;
    cannon->Camera_ = camGo->AddComponent<Lookat>();
    cannon->cameraPos = rig->transform();
    // An inactive camera does not draw; otherwise its higher depth would cover the game from the
    // start.
    rig->SetActive(false);

    // A sign by the barrel, held upright whatever the carriage does.
    auto* sign = GameObject::Create("CannonSign", recoil->transform());
    sign->transform()->SetLocalPosition(Vector3(3.4f, 0, -8.5f));
    Decor("SignPost", sign->transform(), Vector3(0, 1.2f, 0), Vector3(0.2f, 2.4f, 0.2f), kSteel);
    Decor("SignBoard", sign->transform(), Vector3(0, 2.6f, 0), Vector3(1.8f, 1.0f, 0.1f), kHazard);
    Decor("SignArrow", sign->transform(), Vector3(0, 2.6f, -0.06f), Vector3(1.2f, 0.25f, 0.02f),
          Color(0.1f, 0.1f, 0.1f));
    // `pos` takes angles here, not a position: the cannon's yaw about y.
    sign->AddComponent<KeepItStraight>()->pos = Vector3(0, p.yaw, 0);
}

// Loose junk on layer 17 round a charge that goes off when the car drives in.
void BuildDebris(const SetPiece& p, Transform* parent) {
    auto* yard = GameObject::Create("DebrisYard", parent);
    Transform* t = yard->transform();
    t->SetPositionAndRotation(At(p.at, p.y), Yaw(p.yaw));
    const int n = p.count > 0 ? p.count : 16;
    // The smallest square grid that holds them: 16 gives 4 by 4, while 10 also gives 4 columns and
    // leaves part of the grid empty.
    const int cols = std::max(1, static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n)))));
    for (int i = 0; i < n; ++i) {
        const int r = i / cols, c = i % cols;
        const float s = 0.7f + 0.15f * static_cast<float>((i * 7) % 4);
        // Half of `s` sets each box on the ground, and the shift of 2 puts a full grid's middle on
        // the charge. The 2.2 m step exceeds the largest box's diagonal (1.15 by 1.5 m, about
        // 1.9), so pieces do not overlap however they are turned.
        const Vector3 at((static_cast<float>(c) - (cols - 1) * 0.5f) * 2.2f, s * 0.5f,
                         (static_cast<float>(r) - (cols - 1) * 0.5f) * 2.2f + 2.0f);
        auto* junk = LocalBlock("Debris", t, at, Vector3(s, s, s * 1.3f),
                                i % 3 ? Color(0.45f, 0.42f, 0.38f) : Color(0.55f, 0.3f, 0.15f),
                                Layers::Debris, Quaternion::Euler(0, static_cast<float>(i * 37 % 90), 0));
        junk->AddComponent<Rigidbody>()->mass = 40;
    }
    auto* charge = GameObject::Create("Blast", t);
    charge->transform()->SetLocalPosition(Vector3(0, 0.5f, 2.0f));
    Decor("Drum", charge->transform(), Vector3(0, 0, 0), Vector3(0.8f, 1.0f, 0.8f), Color(0.8f, 0.12f, 0.1f));
    auto* blast = charge->AddComponent<impact>();
    charge->AddComponent<impactReciever>();
    auto* zone = GameObject::Create("BlastZone", t);
    // Moves back as the grid grows: with 4 columns it is centred at z = -5.4 and 3 m deep, while
    // the nearest junk row is at -1.3, so the car sets off the charge before it reaches the pile.
    zone->transform()->SetLocalPosition(Vector3(0, 1.5f, -(cols * 1.1f) - 1.0f));
    auto* box = zone->AddComponent<BoxCollider>();
    box->isTrigger = true;
    box->size = Vector3(std::max(p.width, 8.0f), 3, 3);
    auto* trigger = zone->AddComponent<LayerTrigger>();
    // Only the player's car counts; otherwise a piece of junk rolling into the zone could set it
    // off.
    trigger->layerMask = LayerMask::Bit(Layers::PlayerCar);
    Ref<impact> target = blast;
    trigger->onEnter.AddListener([target] {
        if (auto* b = target.get()) b->knock();
    });
}

// Bins along the kerb that only turn physical when something bumps them.
void BuildLooseProps(const SetPiece& p, Transform* parent) {
    auto* row = GameObject::Create("LooseProps", parent);
    Transform* t = row->transform();
    t->SetPositionAndRotation(At(p.at, p.y), Yaw(p.yaw));
    const int n = p.count > 0 ? p.count : 5;
    const float spacing = p.length > 0 ? p.length : 3;
    for (int i = 0; i < n; ++i) {
        // Centred on the root along its x axis: 5 bins 3 m apart stand at -6, -3, 0, 3 and 6.
        const Vector3 at((static_cast<float>(i) - (n - 1) * 0.5f) * spacing, 0.5f, 0);
        const Color c = i % 2 ? Color(0.2f, 0.45f, 0.25f) : Color(0.3f, 0.32f, 0.35f);
        auto* bin = LocalBlock("LooseBin", t, at, Vector3(0.7f, 1.0f, 0.7f), c, Layers::LooseProps);
        // A second collider round the solid one, reaching 0.45 m further out on the ground,
        // notices a car just before it touches the bin.
        auto* zone = bin->AddComponent<BoxCollider>();
        zone->isTrigger = true;
        zone->size = Vector3(1.6f, 1.4f, 1.6f);
        bin->AddComponent<AddRigidbody>();
    }
}

// Crash-test dummies on a walk round a loop, each a handful of jointed boxes
// that stay stiff (kinematic) until the figure is knocked limp.
void BuildDummies(const SetPiece& p, Transform* parent) {
    auto* group = GameObject::Create("CrashDummies", parent);
    // One clip serves the whole group. Its curves name the leg objects, so "LegL" and "LegR" must
    // match the bone names below.
    auto* walk = AnimationClip::Named("SetPieces/DummyWalk", 1.0f);
    for (const char* leg : {"LegL", "LegR"}) {
        // Opposite signs make one leg swing 25 degrees one way while the other goes the other way.
        // Both are at 0 at either end of the clip, which lets it loop without a jolt.
        const float s = std::string_view(leg) == "LegL" ? 1.0f : -1.0f;
        walk->SetCurve(leg, AnimatedProperty::LocalEulerX,
                       {Keyframe(0, 0), Keyframe(0.25f, 25 * s), Keyframe(0.5f, 0), Keyframe(0.75f, -25 * s),
                        Keyframe(1.0f, 0)});
    }
    const int n = p.count > 0 ? p.count : 2;
    // Must not be 0, since loop.front() below needs an element. ReadOne asks for at least 2
    // points; a SetPiece filled in by other means has to keep to that too.
    const size_t k = p.points.size();
    for (int d = 0; d < n; ++d) {
        // Each starts at its own corner of the loop.
        std::vector<Vector3> loop;
        // Integer division spreads the figures over the corners: 2 dummies on 4 corners start at 0
        // and 2. With more dummies than corners some share one.
        const size_t start = static_cast<size_t>(d) * k / static_cast<size_t>(n);
        for (size_t i = 0; i < k; ++i) loop.push_back(At(p.points[(start + i) % k], p.y));
        auto* dummy = GameObject::Create("CrashDummy", group->transform());
        Transform* t = dummy->transform();
        t->SetPosition(loop.front());
        auto* zone = dummy->AddComponent<BoxCollider>();
        zone->isTrigger = true;
        zone->center = Vector3(0, 0.9f, 0);
        zone->size = Vector3(1.0f, 1.8f, 1.0f);
        // `at` is the box's centre measured from the figure's origin on the ground, and `joinedTo`
        // names the bone it hangs from; the pelvis has none and is the root of the chain.
        struct Bone {
            const char* name;
            Vector3 at, size;
            float mass;
            const char* joinedTo;
        };
        const Bone bones[] = {
            {"Pelvis", {0, 0.95f, 0}, {0.45f, 0.25f, 0.3f}, 10, nullptr},
            {"Torso", {0, 1.3f, 0}, {0.5f, 0.45f, 0.3f}, 18, "Pelvis"},
            {"Head", {0, 1.7f, 0}, {0.28f, 0.3f, 0.28f}, 5, "Torso"},
            {"ArmL", {-0.36f, 1.22f, 0}, {0.14f, 0.6f, 0.14f}, 4, "Torso"},
            {"ArmR", {0.36f, 1.22f, 0}, {0.14f, 0.6f, 0.14f}, 4, "Torso"},
            {"LegL", {-0.12f, 0.42f, 0}, {0.17f, 0.8f, 0.17f}, 7, "Pelvis"},
            {"LegR", {0.12f, 0.42f, 0}, {0.17f, 0.8f, 0.17f}, 7, "Pelvis"},
        };
        std::vector<std::pair<Rigidbody*, const char*>> made;
        auto* ragdoll = dummy->AddComponent<RagdollEffect>();
        for (const Bone& bone : bones) {
            auto* go = GameObject::Create(bone.name, t);
            go->layer = Layers::LooseProps;
            // Legs and arms hang from their top end, so the walk swings them there.
            const bool limb = bone.name[0] == 'L' || bone.name[0] == 'A';
            // For "LegL" the pivot is at 0.42 + 0.4 = 0.82 m and the box then hangs 0.4 m under
            // it, so the collider stays where the table puts it. Limbs are told by a first letter
            // L or A, so a new bone's name decides how it is hung.
            const Vector3 pivot = limb ? bone.at + Vector3(0, bone.size.y * 0.5f, 0) : bone.at;
            go->transform()->SetLocalPosition(pivot);
            auto* box = go->AddComponent<BoxCollider>();
            box->size = bone.size;
            box->center = limb ? Vector3(0, -bone.size.y * 0.5f, 0) : Vector3();
            Decor("Look", go->transform(), box->center, bone.size,
                  std::string_view(bone.name) == "Head" ? Color(0.95f, 0.9f, 0.85f) : kDummy);
            auto* rb = go->AddComponent<Rigidbody>();
            rb->mass = bone.mass;
            rb->isKinematic = true;
            ragdoll->AllRigidbodies.emplace_back(rb);
            made.emplace_back(rb, bone.joinedTo);
        }
        // A second pass, once the bones exist, so the table's order does not matter. Names are
        // looked up among this figure's own bones, as the other dummies use the same ones.
        for (auto& [rb, to] : made) {
            if (!to) continue;
            Rigidbody* other = nullptr;
            for (auto& [cand, unused] : made)
                if (cand->gameObject()->name == to) other = cand;
            auto* joint = rb->gameObject()->AddComponent<ConfigurableJoint>();
            joint->connectedBody = other;
            // Locked in position, the parts cannot drift away from each other, while limited
            // turning keeps a limp figure from folding through itself.
            joint->xMotion = joint->yMotion = joint->zMotion = ConfigurableJointMotion::Locked;
            joint->angularXMotion = joint->angularYMotion = joint->angularZMotion =
                ConfigurableJointMotion::Limited;
            joint->lowAngularXLimit.limit = -50;
            joint->highAngularXLimit.limit = 50;
            joint->angularYLimit.limit = 30;
            joint->angularZLimit.limit = 40;
        }
        auto* animator = dummy->AddComponent<Animator>();
        animator->AddState("Walk", walk->length, true, walk);
        auto* mover = dummy->AddComponent<SplineMover>();
        mover->points = loop;
        mover->closed = true;
        mover->loop = true;
        mover->speed = 1.3f;
        mover->lookAtPath = true;
        ragdoll->splineMover = mover;
    }
}

// Fills `p` from one entry and returns whether it may be used; after false, `p` can be half
// filled. The type is settled first, because the defaults and the fields to read depend on it.
bool ReadOne(const json& j, const std::string& where, SetPiece& p, std::string& error) {
    if (!j.is_object()) {
        error = where + " must be an object";
        return false;
    }
    // value() would throw on a "type" that is not text: a bad file is an error line, never an abort.
    const auto type = j.find("type");
    const std::string name = type != j.end() && type->is_string() ? type->get<std::string>() : std::string();
    bool known = false;
    for (const TypeName& t : kTypes)
        if (name == t.name) {
            p.kind = t.kind;
            known = true;
        }
    if (!known) {
        error = where + ": unknown \"type\" \"" + name + "\"";
        return false;
    }
    // Gives messages such as "pieces[3] (cannon): ...", so whoever edits the file finds the entry.
    Fields f(j, where + " (" + name + "): ", error);
    f.Number("y", p.y, -100, 100, false);
    f.Number("yaw", p.yaw, -360, 360, false);
    if (p.kind != Kind::Dummies) f.Point("at", p.at);
    // Each case sets the defaults of its kind before reading, and optional fields overwrite them
    // only when present. Moving a default after its read would undo what the file says.
    switch (p.kind) {
        case Kind::BrickWall:
            p.width = 12;
            p.height = 3;
            f.Number("width", p.width, 1, 30, false);
            f.Number("height", p.height, 0.5f, 6, false);
            break;
        case Kind::Fracture:
            p.width = 2.4f;
            p.height = 2.4f;
            f.Bool("statue", p.statue);
            f.Number("width", p.width, 0.5f, 10, false);
            f.Number("height", p.height, 0.5f, 10, false);
            f.Number("radius", p.radius, 0.1f, 10, false);
            break;
        case Kind::Pane:
            p.width = 8;
            p.height = 3;
            f.Number("width", p.width, 1, 30, false);
            f.Number("height", p.height, 0.5f, 8, false);
            f.Bool("crates", p.crates);
            f.Bool("shop", p.shop);
            break;
        case Kind::Bumper:
            f.Number("force", p.force, 0, 100000, false);
            break;
        case Kind::Puncher:
            f.Number("force", p.force, 0, 100000, false);
            break;
        case Kind::Spinner:
            p.length = 6;
            f.Number("length", p.length, 1, 20, false);
            break;
        case Kind::Cannon:
            // The cannon borrows shared slots: "walls" goes into `count` and "speed" into `force`.
            p.count = 3;
            p.force = 28;
            f.Integer("walls", p.count, 0, 6, false);
            f.Number("speed", p.force, 5, 80, false);
            break;
        case Kind::Debris:
            p.count = 16;
            p.width = 12;
            f.Integer("count", p.count, 1, 100, false);
            f.Number("width", p.width, 2, 40, false);
            break;
        case Kind::LooseProps:
            p.count = 5;
            p.length = 3;
            f.Integer("count", p.count, 1, 50, false);
            f.Number("spacing", p.length, 0.8f, 20, false);
            break;
        case Kind::Dummies: {
            p.count = 2;
            f.Integer("count", p.count, 1, 10, false);
            const json* pts = f.Find("points", true);
            // A failure here also stops the loop below, so a value that is not a list is not
            // indexed.
            if (pts && (!pts->is_array() || pts->size() < 2))
                f.Fail("\"points\" must be a list of at least 2 [x, z] points");
            for (size_t i = 0; f.ok() && pts && i < pts->size(); ++i) {
                Vector2 v;
                f.Point((*pts)[i], "\"points\"[" + std::to_string(i) + "]", v);
                p.points.push_back(v);
            }
            if (f.ok() && !p.points.empty()) p.at = p.points.front();
            break;
        }
    }
    return f.ok();
}
}  // namespace

const std::vector<std::string>& SetPieceTypes() {
    // Filled on the first call and kept for the rest of the run, so the returned reference stays
    // good.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const TypeName& t : kTypes) out.emplace_back(t.name);
        return out;
    }();
    return names;
}

bool IsSetPieceType(std::string_view type) {
    for (const TypeName& t : kTypes)
        if (type == t.name) return true;
    return false;
}

// Reads a single entry by the same rules as a file's. `out` is reset first and can be part filled
// after a failure, so use it only on true.
bool ReadSetPiece(std::string_view text, const std::string& where, SetPiece& out, std::string& error) {
    error.clear();
    out = SetPiece{};
    json j = json::parse(text, nullptr, false);
    if (j.is_discarded()) {
        error = where + ": not valid JSON";
        return false;
    }
    return ReadOne(j, where, out, error);
}

// All or nothing: the first bad entry empties the list again, so a caller does not get half a
// level's pieces.
bool LoadSetPieceFile(const std::string& path, std::vector<SetPiece>& out, std::string& error) {
    out.clear();
    error.clear();
    std::string text;
    if (!ReadContentFile(path, text)) {
        error = "cannot read the set pieces " + path;
        return false;
    }
    json j = json::parse(text, nullptr, false);
    const std::string prefix = "set pieces " + path + ": ";
    // Exceptions are off in the parse, so broken text shows up here as a discarded value and
    // shares its message with JSON of the wrong shape.
    if (j.is_discarded() || !j.is_object()) {
        error = prefix + "must be a JSON object {\"pieces\": [...]}";
        return false;
    }
    auto pieces = j.find("pieces");
    if (pieces == j.end() || !pieces->is_array()) {
        error = prefix + "\"pieces\" must be a list";
        return false;
    }
    for (size_t i = 0; i < pieces->size(); ++i) {
        SetPiece p;
        std::string why;
        if (!ReadOne((*pieces)[i], "pieces[" + std::to_string(i) + "]", p, why)) {
            error = prefix + why;
            out.clear();
            return false;
        }
        out.push_back(p);
    }
    return true;
}

std::string SetPieceFile(std::string_view place) {
    return Paths::ContentPath("layouts/" + std::string(place) + "/setpieces.json");
}

// Builds the pieces in list order under one new group and returns it, an empty group for an empty
// list. Their positions are world coordinates, so a parent that is moved or turned does not shift
// where they are put.
GameObject* BuildSetPieces(const std::vector<SetPiece>& pieces, Transform* parent) {
    BuildScope scope;
    auto* group = GameObject::Create("SetPieces", parent);
    Transform* g = group->transform();
    for (const SetPiece& p : pieces) {
        switch (p.kind) {
            case Kind::BrickWall:
                BuildBrickWall(p, g);
                break;
            case Kind::Fracture:
                BuildFracture(p, g);
                break;
            case Kind::Pane:
                BuildPane(p, g);
                break;
            case Kind::Bumper:
                BuildBumper(p, g);
                break;
            case Kind::Puncher:
                BuildPuncher(p, g);
                break;
            case Kind::Spinner:
                BuildSpinner(p, g);
                break;
            case Kind::Cannon:
                BuildCannon(p, g);
                break;
            case Kind::Debris:
                BuildDebris(p, g);
                break;
            case Kind::LooseProps:
                BuildLooseProps(p, g);
                break;
            case Kind::Dummies:
                BuildDummies(p, g);
                break;
        }
    }
    return group;
}

void BuildSetPieceFile(std::string_view place, Transform* parent) {
    std::vector<SetPiece> pieces;
    std::string error;
    // Nothing has been created yet at this point, so a bad file costs the set pieces and a log
    // line, not the level.
    if (!LoadSetPieceFile(SetPieceFile(place), pieces, error)) {
        Debug::LogError(error + "; no set pieces in " + std::string(place));
        return;
    }
    BuildSetPieces(pieces, parent);
}

// Makes a ring of hills round the camera and returns it, or null without a camera. As the camera's
// child it travels along, so the hills do not come nearer.
GameObject* BuildFarBackdrop(Camera* camera) {
    if (!camera) return nullptr;
    auto* go = GameObject::Create("FarBackdrop", camera->transform());
    auto* keeper = go->AddComponent<KeepUpright>();
    keeper->Cam = camera;
    // The hills are laid out upright and turned so that the held rotation stands them up again.
    const Quaternion undo = Quaternion::Inverse(Quaternion::Euler(keeper->KeepRot));
    constexpr int kSegments = 96;
    constexpr float kRadius = 60;
    std::vector<Vector3> vertices;
    std::vector<Color> colors;
    std::vector<int> triangles;
    const Color foot(0.25f, 0.3f, 0.38f), crest(0.42f, 0.47f, 0.55f);
    // Runs one step past the last segment: column 96 lies on column 0 and closes the ring.
    for (int i = 0; i <= kSegments; ++i) {
        const float a = 2 * Mathf::PI * static_cast<float>(i) / kSegments;
        // The waves use whole multiples of `a`, so the height after a full turn equals the one at
        // the start and no seam shows. The sum stays between -1.3 and 8.3, above the foot at -6.
        const float top =
            3.5f + 2.5f * std::sin(a * 3) + 1.5f * std::sin(a * 7 + 1.3f) + 0.8f * std::sin(a * 17);
        const Vector3 out(std::sin(a) * kRadius, 0, std::cos(a) * kRadius);
        // Each column adds its foot and then its crest, so column i is vertices 2i and 2i + 1; the
        // triangles below rely on that order.
        vertices.push_back(undo * (out + Vector3(0, -6, 0)));
        vertices.push_back(undo * (out + Vector3(0, top, 0)));
        colors.push_back(foot);
        colors.push_back(crest);
        // The closing column has no next one to join. For i = 0 the two triangles are 0, 2, 1 and
        // 1, 2, 3.
        if (i < kSegments) {
            const int b = 2 * i;
            // Seen from inside the ring.
            triangles.insert(triangles.end(), {b, b + 2, b + 1, b + 1, b + 2, b + 3});
        }
    }
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "FarBackdrop";
    mesh->SetVertices(std::move(vertices));
    mesh->SetColors(std::move(colors));
    mesh->SetTriangles(std::move(triangles));
    mesh->RecalculateNormals();
    mesh->RecalculateBounds();
    go->AddComponent<MeshFilter>()->mesh = mesh;
    auto* renderer = go->AddComponent<MeshRenderer>();
    renderer->materials = {Paint("FarBackdrop", Color(1, 1, 1))};
    renderer->castShadows = false;
    renderer->receiveShadows = false;
    return go;
}
}  // namespace content
