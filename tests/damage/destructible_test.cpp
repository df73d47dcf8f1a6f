// Brick walls, fracturing props, glass panes and the bodies that break them.
#include <memory>
#include <string>
#include <vector>

#include "core/LayerTable.h"
#include "core/PrefsManager.h"
#include "damage/BreakGlass.h"
#include "damage/DestroyableWall.h"
#include "damage/DestructionCount.h"
#include "damage/DynamicFracture.h"
#include "damage/GlassBreaker.h"
#include "damage/PieceBudget.h"
#include "driving/TVX_CarController.h"
#include "level/GamePlayManager.h"
#include "level/TriggerCheck.h"
#include "platform/Assets.h"
#include "platform/Audio.h"
#include "platform/MeshRenderer.h"
#include "platform/Resources.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "tests/support/TestContext.h"

namespace {
// Plain pointers into the scene. The struct owns nothing, so losing it leaves the car standing,
// and the looping tests destroy `go` by hand.
struct Car {
    GameObject* go = nullptr;
    Rigidbody* rb = nullptr;
    BoxCollider* box = nullptr;
};

// A car-sized body on the player's layer, moving at `velocity`.
Car MakeCar(float mass, Vector3 at, Vector3 velocity, int layer = Layers::PlayerCar) {
    Car c;
    c.go = GameObject::Create("Car");
    c.go->layer = layer;
    c.go->transform()->SetPosition(at);
    c.box = c.go->AddComponent<BoxCollider>();
    c.box->size = Vector3(1.8f, 1.4f, 4.3f);
    c.rb = c.go->AddComponent<Rigidbody>();
    c.rb->mass = mass;
    // Without gravity the body keeps exactly the velocity it was given, however many frames a test
    // runs.
    c.rb->useGravity = false;
    c.rb->SetVelocity(velocity);
    return c;
}

// The box is 1 thick and centred at y = -0.5, so its top face lies at y = 0, the height the
// resting fragment is measured against.
GameObject* MakeGround() {
    auto* ground = GameObject::Create("Ground");
    ground->layer = Layers::Ground;
    ground->transform()->SetPosition(Vector3(0, -0.5f, 0));
    ground->AddComponent<BoxCollider>()->size = Vector3(200, 1, 200);
    return ground;
}

// ---------------------------------------------------------------- walls

class WallTest : public EngineTest {
protected:
    // The wall's object at the origin (the blast's centre), bricks where asked.
    void Build(const std::vector<Vector3>& at) {
        // Each call replaces `wall` and `audio` but appends to `bricks`, so a test that builds
        // more than once has to clear the list first.
        auto* go = ctx.Create("BrickWall");
        auto* zone = go->AddComponent<BoxCollider>();
        zone->isTrigger = true;
        zone->size = Vector3(12, 3, 4);
        audio = go->AddComponent<AudioSource>();
        audio->clip = AudioClip::Named("WallBreak", 1);
        wall = go->AddComponent<DestroyableWall>();
        wall->WallBreakAudio = audio;
        for (const Vector3& p : at) {
            auto* brick = ctx.Create("Brick");
            brick->layer = Layers::WallBricks;
            brick->transform()->SetPosition(p);
            brick->AddComponent<BoxCollider>()->size = Vector3(1, 0.5f, 0.5f);
            auto* rb = brick->AddComponent<Rigidbody>();
            rb->mass = 8;
            // Kinematic bricks stand where they were put, overlapping or not, until the wall
            // releases them.
            rb->isKinematic = true;
            bricks.push_back(rb);
        }
        // One frame passes before a test calls the trigger by hand, so the new components have
        // been through a frame of the engine's loop.
        ctx.Frames(1);
    }
    int LooseBricks() const {
        int n = 0;
        // The comparison adds 0 or 1. The layer is the earliest sign of a released brick: it
        // changes within the trigger call, while the body stays kinematic until the next frame.
        for (auto* b : bricks) n += b->gameObject()->layer == Layers::WallBricksBroken;
        return n;
    }
    DestroyableWall* wall = nullptr;
    AudioSource* audio = nullptr;
    std::vector<Rigidbody*> bricks;
};

// The limit itself does not burst the wall: 1500 x 30 and 1200 x 37.5 both give exactly 45000 and
// hold, while 1500 x 30.1 = 45150 and 1200 x 37.6 = 45120 break it. Two masses show that the
// product counts, not the speed alone.
TEST_F(WallTest, BurstsOnlyAboveAMomentumOf45000) {
    const struct {
        float mass, speed;
        bool bursts;
    } rows[] = {{1500, 30, false}, {1500, 30.1f, true}, {1200, 37.5f, false}, {1200, 37.6f, true}};
    for (const auto& row : rows) {
        SCOPED_TRACE(std::to_string(row.mass) + " kg at " + std::to_string(row.speed));
        // The pointers from the previous row refer to destroyed bricks, and Build would append the
        // new ones after them.
        bricks.clear();
        Build({{0, 0.25f, 1}, {1, 0.25f, 1}});
        Car car = MakeCar(row.mass, Vector3(0, 0.7f, -4), Vector3(0, 0, row.speed));
        // The trigger is called directly, so the result does not hang on when the physics would
        // find the car inside the zone.
        wall->OnTriggerEnter(*car.box);
        // The momentum is recorded for a wall that holds as well as for one that bursts. The
        // tolerance covers float rounding in the product.
        EXPECT_NEAR(wall->impactForce, row.mass * row.speed, 1.0f);
        EXPECT_EQ(LooseBricks(), row.bursts ? 2 : 0);
        EXPECT_EQ(wall->GetComponent<BoxCollider>()->enabled, !row.bursts) << "the trigger fires no more";
        // Removal is immediate so that the next row's wall cannot gather this row's bricks or meet
        // its car.
        Object::DestroyImmediate(car.go);
        Object::DestroyImmediate(wall->gameObject());
        for (auto* b : bricks) Object::DestroyImmediate(b->gameObject());
    }
}

// The truck's 8000 x 40 = 320000 is far above the limit, so only its layer can keep the wall up.
// The bumper has the right layer but no body to take a momentum from. Both are turned away before
// `impactForce` is written, which is why it is still 0.
TEST_F(WallTest, OnlyTheWholeCarOnThePlayersLayerCounts) {
    Build({{0, 0.25f, 1}, {1, 0.25f, 1}});
    // A heavy truck on another layer, and a car collider without a body.
    Car truck = MakeCar(8000, Vector3(0, 0.7f, -4), Vector3(0, 0, 40), Layers::Default);
    wall->OnTriggerEnter(*truck.box);
    auto* loose = ctx.Create("LooseBumper");
    loose->layer = Layers::PlayerCar;
    auto* bumper = loose->AddComponent<BoxCollider>();
    wall->OnTriggerEnter(*bumper);
    EXPECT_EQ(LooseBricks(), 0);
    EXPECT_EQ(wall->impactForce, 0);

    // A light panel with its own body under the car: the car's momentum counts.
    Car car = MakeCar(1200, Vector3(0, 0.7f, -4), Vector3(0, 0, 40));
    auto* panel = ctx.Create("Hood", car.go->transform());
    panel->layer = Layers::PlayerCar;
    auto* panelBox = panel->AddComponent<BoxCollider>();
    // The panel's body is the nearest one to the collider that enters, yet it has 20 kg and no
    // velocity of its own. The expected 1200 x 40 = 48000 comes out only if the wall looks past it
    // to the car's body.
    panel->AddComponent<Rigidbody>()->mass = 20;
    wall->OnTriggerEnter(*panelBox);
    EXPECT_NEAR(wall->impactForce, 48000, 1);
    EXPECT_EQ(LooseBricks(), 2);
}

TEST_F(WallTest, CollectsBricksWithinTenUnitsAndSoundsOnlyForMoreThanOne) {
    const struct {
        std::vector<Vector3> bricks;
        int loose;
        bool sound;
    } rows[] = {
        {{{0, 0.25f, 1}}, 1, false},
        {{{0, 0.25f, 1}, {2, 0.25f, 1}}, 2, true},
        {{{0, 0.25f, 1}, {0, 0.25f, 14}}, 1, false},  // the far one is out of reach of the car
    };
    for (const auto& row : rows) {
        bricks.clear();
        Build(row.bricks);
        // 1500 x 35 = 52500 bursts the wall in each row, so the rows differ only in which bricks
        // are reached. From the car at z = -3 the brick at z = 14 is about 17 units off, the one
        // at (2, 0.25, 1) about 4.5.
        Car car = MakeCar(1500, Vector3(0, 0.7f, -3), Vector3(0, 0, 35));
        wall->OnTriggerEnter(*car.box);
        EXPECT_EQ(LooseBricks(), row.loose);
        EXPECT_EQ(audio->isPlaying(), row.sound) << row.bricks.size() << " bricks";
        Object::DestroyImmediate(car.go);
        Object::DestroyImmediate(wall->gameObject());
        for (auto* b : bricks) Object::DestroyImmediate(b->gameObject());
    }
}

TEST_F(WallTest, BricksFlyAFrameLaterWithAnImpulseOf170To184) {
    // Bricks round the blast's centre, close enough that the fall-off leaves the full strength.
    std::vector<Vector3> at;
    // Four columns and three rows, 0.1 apart. `i / 4` is an integer division: i = 7 gives column
    // 3, row 1, so (0.3, 0.1, 0).
    for (int i = 0; i < 12; ++i) at.push_back(Vector3(static_cast<float>(i % 4) * 0.1f, 0.1f * (i / 4), 0));
    Build(at);
    Car car = MakeCar(1500, Vector3(0, 0.7f, -3), Vector3(0, 0, 35));
    wall->OnTriggerEnter(*car.box);
    for (auto* b : bricks) {
        EXPECT_TRUE(b->isKinematic) << "not in the frame it broke";
        EXPECT_EQ(b->gameObject()->layer, Layers::WallBricksBroken);
    }
    ctx.Frames(1);
    int strengths = 0;
    for (auto* b : bricks) {
        EXPECT_FALSE(b->isKinematic);
        // The bricks start at rest, so mass times speed gives back the impulse. At 8 kg the range
        // 170 to 184 means 21.25 to 23 m/s.
        const float impulse = b->velocity().magnitude() * b->mass;
        EXPECT_GE(impulse, 170 - 0.5f);
        EXPECT_LE(impulse, 184 + 0.5f);
        EXPECT_GT(b->velocity().y, 0) << "lifted by the upward modifier";
        // 177 is the middle of the range. Counting the bricks above it shows a spread when the
        // total is neither 0 nor all 12.
        strengths += impulse > 177;
    }
    EXPECT_GT(strengths, 0) << "a random strength, not one value";
    EXPECT_LT(strengths, 12);
    EXPECT_EQ(PieceBudget::Live(), 12) << "flying bricks are loose pieces";
    // The count goes up once for the wall, not once for each brick.
    EXPECT_EQ(DestructionCount::walls, 1);
}

TEST_F(WallTest, DeactivewallPartHidesItsPartAfterTenSeconds) {
    Build({{0, 0.25f, 1}});
    GameObject* part = bricks[0]->gameObject();
    wall->StartCoroutine(wall->DeactivewallPart(part));
    // The two waits bracket the delay: still shown at 9.9 s, hidden at 10.1 s. The part is only
    // deactivated, so its pointer can still be read afterwards.
    ctx.Seconds(9.9f);
    EXPECT_TRUE(part->activeSelf());
    ctx.Seconds(0.2f);
    EXPECT_FALSE(part->activeSelf());
}

// ---------------------------------------------------------------- fracture

// A 2 x 2 x 2 block of 0.5 m quads: 8 x 6 x 4 = 192 triangles.
std::shared_ptr<Mesh> TiledCube(bool normals, bool uv) {
    std::vector<Vector3> v, n;
    std::vector<Vector2> t;
    std::vector<int> tris;
    for (int axis = 0; axis < 3; ++axis)
        for (float sign : {-1.0f, 1.0f}) {
            // The two axes that span the face, taken in cyclic order: for axis 1 (y), u is 2 (z)
            // and w is 0 (x).
            const int u = (axis + 1) % 3, w = (axis + 2) % 3;
            // Index of the face's first vertex. Every face adds its own 25 vertices and shares
            // none with its neighbours, so each corner can carry a flat normal per face.
            const int first = static_cast<int>(v.size());
            for (int j = 0; j <= 4; ++j)
                for (int i = 0; i <= 4; ++i) {
                    Vector3 p;
                    p[axis] = sign;
                    p[u] = -1 + 0.5f * static_cast<float>(i);
                    p[w] = -1 + 0.5f * static_cast<float>(j);
                    // Raised by 1, so the block stands on y = 0 and reaches y = 2. This matches
                    // the box collider that MakeProp centres at (0, 1, 0).
                    v.push_back(p + Vector3(0, 1, 0));
                    Vector3 normal;
                    normal[axis] = sign;
                    n.push_back(normal);
                    t.emplace_back(0.25f * static_cast<float>(i), 0.25f * static_cast<float>(j));
                }
            for (int j = 0; j < 4; ++j)
                for (int i = 0; i < 4; ++i) {
                    // A row holds 5 vertices, so a + 5 is the neighbour in the next row and a + 6
                    // the diagonal one. With j = 1 and i = 2 on the first face, a is 7 and the
                    // quad becomes 7, 8, 13 and 7, 13, 12.
                    const int a = first + j * 5 + i;
                    tris.insert(tris.end(), {a, a + 1, a + 6, a, a + 6, a + 5});
                }
        }
    auto mesh = std::make_shared<Mesh>();
    mesh->SetVertices(v);
    if (normals) mesh->SetNormals(n);
    if (uv) mesh->SetUV(t);
    mesh->SetTriangles(tris);
    mesh->RecalculateBounds();
    return mesh;
}

class FractureTest : public EngineTest {
protected:
    // The position moves only the object. The mesh stays in local coordinates, so impacts given in
    // world space have to be brought into the prop's frame.
    DynamicFracture* MakeProp(std::shared_ptr<Mesh> mesh, Vector3 at = Vector3(0, 0, 0)) {
        auto* go = ctx.Create("Statue");
        go->transform()->SetPosition(at);
        go->AddComponent<MeshFilter>()->mesh = mesh;
        go->AddComponent<MeshRenderer>()->materials = {
            std::make_shared<Material>("Stone", Color(0.6f, 0.6f, 0.6f))};
        auto* box = go->AddComponent<BoxCollider>();
        box->center = Vector3(0, 1, 0);
        box->size = Vector3(2, 2, 2);
        return go->AddComponent<DynamicFracture>();
    }
    // Looks the fragment up by name and gives null when there is none. Tests that break several
    // props destroy each fragment first, or this could return an old one.
    static GameObject* Fragment() { return GameObject::Find("Fractured Object"); }
};

// Here the limit itself counts: 10 breaks the prop and 9.9 does not. The last row is three times
// as fast and fails on its layer alone.
TEST_F(FractureTest, BreaksFromARelativeSpeedOfTenOnlyForThePlayersCar) {
    const struct {
        float speed;
        int layer;
        bool breaks;
    } rows[] = {
        {9.9f, Layers::PlayerCar, false}, {10, Layers::PlayerCar, true}, {30, Layers::Default, false}};
    for (const auto& row : rows) {
        SCOPED_TRACE(std::to_string(row.speed));
        DynamicFracture* prop = MakeProp(TiledCube(true, true));
        // The car itself stands still; the row's speed enters only through the relative velocity
        // of the injected collision.
        Car car = MakeCar(1200, Vector3(0, 0.7f, -3.2f), Vector3(), row.layer);
        Physics::InjectCollision(*prop->GetComponent<BoxCollider>(), *car.box, Vector3(),
                                 Vector3(0, 0.5f, -1), Vector3(0, 0, -1), Vector3(0, 0, row.speed));
        EXPECT_EQ(prop->gameObject()->destroyPending(), row.breaks);
        EXPECT_EQ(Fragment() != nullptr, row.breaks);
        // The frame carries out the pending destruction. After it a broken prop is gone, which is
        // why only an unbroken one is destroyed by hand below.
        ctx.Frames(1);
        if (auto* f = Fragment()) Object::DestroyImmediate(f);
        if (!row.breaks) Object::DestroyImmediate(prop->gameObject());
        Object::DestroyImmediate(car.go);
    }
}

TEST_F(FractureTest, TheFragmentKeepsOnlyTheTrianglesNearTheImpactAndComesToRestOnTheGround) {
    MakeGround();
    // Away from the origin, world and local coordinates differ. An impact used without conversion
    // would lie 5 units off the mesh's own frame.
    DynamicFracture* prop = MakeProp(TiledCube(true, true), Vector3(5, 0, 0));
    // The front face's lower middle, in the prop's frame (0, 0.5, -1).
    const Vector3 impact(5, 0.5f, -1);
    prop->ApplyImpactForce(impact, 12);
    GameObject* fragment = Fragment();
    ASSERT_NE(fragment, nullptr);
    const Mesh& piece = *fragment->GetComponent<MeshFilter>()->mesh;
    ASSERT_GT(piece.triangles().size(), 0u);
    // The list holds three indices per triangle, so the bound is 144 indices: fewer than 48 of the
    // 192 triangles may remain.
    EXPECT_LT(piece.triangles().size(), 192u * 3 / 4) << "only a part of the prop";
    for (size_t i = 0; i + 2 < piece.triangles().size(); i += 3) {
        const Vector3 centroid =
            (piece.vertices()[piece.triangles()[i]] + piece.vertices()[piece.triangles()[i + 1]] +
             piece.vertices()[piece.triangles()[i + 2]]) /
            3.0f;
        // The centroid decides whether a triangle is kept, so its corners may stick out beyond the
        // radius. The small allowance is for float rounding.
        EXPECT_LE(Vector3::Distance(centroid, Vector3(0, 0.5f, -1)), prop->impactRadius + 1e-4f);
        // Each triangle's first index equals its own place in the list: the third triangle starts
        // at 6. The piece does not carry over the prop's vertex numbers.
        EXPECT_EQ(piece.triangles()[i], static_cast<int>(i)) << "numbered afresh";
    }
    EXPECT_EQ(piece.normals().size(), piece.vertices().size());
    EXPECT_EQ(piece.uv().size(), piece.vertices().size());
    // The piece keeps the prop's local vertices, so it has to stand at the prop's position to
    // appear where the prop was.
    EXPECT_EQ(fragment->transform()->position(), Vector3(5, 0, 0));
    EXPECT_EQ(fragment->GetComponent<MeshRenderer>()->materials.size(), 1u);
    auto* hull = fragment->GetComponent<MeshCollider>();
    ASSERT_NE(hull, nullptr);
    EXPECT_TRUE(hull->convex);
    EXPECT_TRUE(prop->gameObject()->destroyPending());
    EXPECT_EQ(DestructionCount::props, 1);
    EXPECT_EQ(PieceBudget::Live(), 1);

    // Four seconds let the piece drop and settle. Its lowest point must then lie between -0.05 and
    // 0.1 around the ground's top at y = 0, and its speed must have died away.
    ctx.Seconds(4);
    auto* body = fragment->GetComponent<Rigidbody>();
    ASSERT_NE(body, nullptr);
    EXPECT_LT(body->velocity().magnitude(), 0.05f) << "at rest";
    EXPECT_GT(hull->bounds().min().y, -0.05f) << "on the ground, not through it";
    EXPECT_LT(hull->bounds().min().y, 0.1f);
}

TEST_F(FractureTest, AMeshWithoutNormalsOrUVsBreaksAndAnEmptyFragmentGetsNoBody) {
    // Normals and UVs go as far as the mesh has them.
    for (bool normals : {false, true}) {
        // Each pass leaves out exactly one of the two channels, so one must be as long as the
        // vertex list and the other empty.
        DynamicFracture* prop = MakeProp(TiledCube(normals, !normals));
        prop->ApplyImpactForce(Vector3(0, 0.5f, -1), 12);
        GameObject* fragment = Fragment();
        ASSERT_NE(fragment, nullptr);
        const Mesh& piece = *fragment->GetComponent<MeshFilter>()->mesh;
        EXPECT_GT(piece.vertexCount(), 0);
        EXPECT_EQ(piece.normals().size(), normals ? piece.vertices().size() : 0u);
        EXPECT_EQ(piece.uv().size(), normals ? 0u : piece.vertices().size());
        EXPECT_NE(fragment->GetComponent<Rigidbody>(), nullptr);
        // Lets the broken prop go before the next pass. The fragment is then removed at once,
        // because Fragment() searches by name.
        ctx.Frames(1);
        Object::DestroyImmediate(fragment);
    }
    // Nothing within reach: the prop goes, its fragment is an empty mesh with nothing to collide.
    DynamicFracture* prop = MakeProp(TiledCube(true, true));
    // The block ends at y = 2 and the impact is at y = 5, so the nearest surface is 3 units away
    // and a radius of 0.1 reaches no triangle.
    prop->impactRadius = 0.1f;
    prop->ApplyImpactForce(Vector3(0, 5, 0), 12);
    GameObject* fragment = Fragment();
    ASSERT_NE(fragment, nullptr);
    EXPECT_EQ(fragment->GetComponent<MeshFilter>()->mesh->vertexCount(), 0);
    EXPECT_EQ(fragment->GetComponent<Rigidbody>(), nullptr);
    EXPECT_EQ(fragment->GetComponent<MeshCollider>(), nullptr);
    EXPECT_TRUE(prop->gameObject()->destroyPending());
    // An empty fragment takes no place in the budget, and the fragments destroyed in the loop
    // above have given theirs back.
    EXPECT_EQ(PieceBudget::Live(), 0);
}

// ---------------------------------------------------------------- glass

class GlassTest : public EngineTest {
protected:
    void SetUp() override {
        auto* gm = ctx.Create("GamePlayManager")->AddComponent<GamePlayManager>();
        car = MakeCar(1200, Vector3(0, 0.7f, -6), Vector3());
        // The controller is needed as the manager's active vehicle, but switched off it does not
        // drive the car during the test.
        car.go->AddComponent<TVX_CarController>()->enabled = false;
        // A quarter turn about y points the car's forward along +x instead of +z, across the pane.
        // A push along the car can then be told from one along the pane's own axis.
        car.go->transform()->SetRotation(Quaternion::Euler(0, 90, 0));
        gm->activePlayerVehicle = car.go->GetComponent<TVX_CarController>();
        pane = ctx.Create("GlassPane");
        pane->tag = Tags::Glass;
        // Carried by a kinematic body, as in the levels: whatever hits the glass hits the pane.
        pane->AddComponent<Rigidbody>()->isKinematic = true;
        auto* zone = pane->AddComponent<BoxCollider>();
        // The trigger zone is 4 deep and meets a car before the solid glass inside it, which is
        // only 0.06 thick.
        zone->isTrigger = true;
        zone->size = Vector3(6, 3, 4);
        glassMesh = ctx.Create("Glass", pane->transform());
        glassMesh->AddComponent<BoxCollider>()->size = Vector3(6, 3, 0.06f);
        shardSet = ctx.Create("Shards", pane->transform());
        for (int i = 0; i < 4; ++i) {
            auto* shard = ctx.Create("Shard", shardSet->transform());
            // The shards sit side by side at x = -1.5, -0.5, 0.5 and 1.5, at a height of 1.5.
            shard->transform()->SetLocalPosition(Vector3(-1.5f + static_cast<float>(i), 1.5f, 0));
            shard->AddComponent<BoxCollider>()->size = Vector3(0.9f, 0.9f, 0.05f);
            shard->AddComponent<Rigidbody>()->mass = 25;
        }
        sound = ctx.Create("GlassSound");
        sound->AddComponent<AudioSource>()->clip = AudioClip::Named("GlassBreak", 1);
        // This object is only the pattern. The tests listen to the glass's own copy,
        // `SoundEmitterInstance`.
        sound->SetActive(false);
        // The scope lasts until SetUp returns, so the component is added and its fields are filled
        // before it closes.
        BuildScope scope;
        glass = pane->AddComponent<BreakGlass>();
        glass->GlassMesh = glassMesh;
        glass->BrokenGlass = shardSet;
        glass->SoundEmitter = sound;
        glass->SlowdownCoefficient = 0.5f;
    }
    // Call once after SetUp and before breaking anything. After this frame the shards are hidden
    // and the sound copy exists as a child of the shard set, so code that walks the set's children
    // must skip it.
    void Start() {
        ctx.Frames(1);
        ASSERT_FALSE(shardSet->activeSelf()) << "hidden until broken";
        ASSERT_TRUE(glass->SoundEmitterInstance);
        ASSERT_EQ(glass->SoundEmitterInstance.get()->transform()->parent(), shardSet->transform());
    }
    Car car;
    GameObject *pane = nullptr, *glassMesh = nullptr, *shardSet = nullptr, *sound = nullptr;
    BreakGlass* glass = nullptr;
};

TEST_F(GlassTest, InTheCareerShardsFlyAlongTheCarAndElsewhereFallInsideTheSet) {
    for (const char* mode : {"CareerMode", "DemolitionMode"}) {
        SCOPED_TRACE(mode);
        PrefsManager::SetGameMode(mode);
        const bool career = std::string(mode) == "CareerMode";
        if (!career) {
            // A fresh pane for the second mode.
            TearDown();
            SetUp();
        }
        Start();
        // The shards are gathered before the break, because in the career they leave the set and
        // could no longer be found among its children.
        std::vector<GameObject*> shards;
        for (auto* t : shardSet->transform()->children())
            if (t->gameObject() != glass->SoundEmitterInstance.get()) shards.push_back(t->gameObject());
        glass->OnTriggerEnter(*car.box);
        EXPECT_FALSE(glassMesh->activeSelf());
        EXPECT_TRUE(shardSet->activeSelf());
        EXPECT_EQ(shardSet->transform()->parent(), nullptr);
        for (auto* s : shards) {
            EXPECT_EQ(s->transform()->parent() == shardSet->transform(), !career);
            // Read with no frame in between, so gravity has not acted yet. That allows an exact
            // zero outside the career, and 1000 / 25 kg = 40 m/s within it.
            const Vector3 v = s->GetComponent<Rigidbody>()->velocity();
            if (career) {
                EXPECT_NEAR(v.x, 1000.0f / 25, 0.01f) << "1000 along the car's forward (+x)";
                EXPECT_NEAR(v.z, 0, 0.01f);
            } else {
                EXPECT_EQ(v, Vector3());
            }
        }
        EXPECT_EQ(PieceBudget::Live(), 4) << "the shards, not the sound";
        GameObject* noise = glass->SoundEmitterInstance.get();
        EXPECT_TRUE(noise->activeSelf());
        // The waits add up from the break: 1.95 s and 2.05 s bracket the end of the sound, and the
        // last one, at 3.05 s, is just past the end of the shards.
        ctx.Seconds(1.95f);
        EXPECT_TRUE(noise->alive());
        ctx.Seconds(0.1f);
        // The Ref turns empty when its object is destroyed, so it is asked here instead of the raw
        // `noise` pointer.
        EXPECT_FALSE(glass->SoundEmitterInstance) << "the sound goes after 2 s";
        EXPECT_TRUE(shardSet->alive());
        if (!career) {
            for (auto* s : shards) EXPECT_LT(s->transform()->position().y, 1.5f) << "falling by itself";
        }
        ctx.Seconds(1.0f);
        EXPECT_FALSE(glass->BrokenGlass) << "the shards go after 3 s";
        EXPECT_EQ(PieceBudget::Live(), 0) << "detached career shards go with them";
        // The count runs on through the rebuilt scene: 1 after the career pane, 2 after the second
        // one.
        EXPECT_EQ(DestructionCount::panes, career ? 1 : 2);
    }
}

// The car's trigger, the crash check on the car and a thrown crate can all reach one pane.
TEST_F(GlassTest, APaneBreaksOnceWhoeverBreaksIt) {
    PrefsManager::SetGameMode("CareerMode");
    Start();
    auto* crash = car.go->AddComponent<TriggerCheck>();
    auto* crate = ctx.Create("Crate");
    auto* crateBox = crate->AddComponent<BoxCollider>();
    auto* crateBody = crate->AddComponent<Rigidbody>();
    crateBody->mass = 30;
    auto* breaker = crate->AddComponent<GlassBreaker>();
    // With the limit at 1, the crate's speed of 8 would be plenty to break a whole pane. Only the
    // pane's broken state can hold back a second break.
    glass->BreakByVelocity = true;
    glass->BreakVelocity = 1;

    glass->OnTriggerEnter(*car.box);
    ASSERT_TRUE(glass->broken());
    // Again, by every other way in.
    Physics::InjectCollision(*car.box, *glassMesh->GetComponent<BoxCollider>(), Vector3(),
                             Vector3(0, 1, -0.05f), Vector3(0, 0, -1), Vector3(0, 0, -10));
    // No physics step has run since the crate was made, so the velocity that the breaker normally
    // records is set by hand.
    breaker->vel = Vector3(0, 0, 8);
    Physics::InjectCollision(*crateBox, *glassMesh->GetComponent<BoxCollider>(), Vector3(),
                             Vector3(0, 1, -0.05f), Vector3(0, 0, -1), Vector3(0, 0, -8));
    glass->BreakIt();
    ASSERT_NE(crash, nullptr);
    EXPECT_EQ(DestructionCount::panes, 1);
    EXPECT_EQ(PieceBudget::Live(), 4) << "each shard counted once";
    ctx.Seconds(3.1f);
    EXPECT_FALSE(glass->BrokenGlass);
    EXPECT_EQ(PieceBudget::Live(), 0);
}

// Both limits are inclusive: a speed of 10 meets 10, and 30 kg x 10 = 300 meets 300. With neither
// mode on, a speed of 20 leaves the pane whole but is still halved.
TEST_F(GlassTest, ABreakerIsSlowedAndBreaksThePaneByItsModes) {
    const struct {
        bool byVelocity, byImpulse;
        float velocity, impulse, speed;
        bool breaks;
    } rows[] = {
        {false, false, 0, 0, 20, false},  // neither mode: only slowed
        {true, false, 10, 0, 9.9f, false},  {true, false, 10, 0, 10, true},
        {false, true, 0, 300, 9.9f, false},  // 30 kg x 9.9 = 297
        {false, true, 0, 300, 10, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::to_string(row.speed));
        // The framework has already run SetUp once, so each row first takes that scene down and
        // then starts with an unbroken pane.
        TearDown();
        SetUp();
        Start();
        glass->BreakByVelocity = row.byVelocity;
        glass->BreakVelocity = row.velocity;
        glass->BreakByImpulse = row.byImpulse;
        glass->BreakImpulse = row.impulse;
        auto* crate = ctx.Create("Crate");
        // Far enough away that the crate, at 20 m/s at most, cannot reach the pane's zone during
        // the two frames below. The only contact is the injected one.
        crate->transform()->SetPosition(Vector3(0, 1.5f, -30));
        auto* box = crate->AddComponent<BoxCollider>();
        auto* rb = crate->AddComponent<Rigidbody>();
        rb->mass = 30;
        rb->useGravity = false;
        auto* breaker = crate->AddComponent<GlassBreaker>();
        rb->SetVelocity(Vector3(0, 0, row.speed));
        // The frames give the breaker a physics step in which to record its velocity before the
        // hit.
        ctx.Frames(2);
        EXPECT_NEAR(breaker->vel.z, row.speed, 1e-3f) << "taken each physics step";
        Physics::InjectCollision(*box, *glassMesh->GetComponent<BoxCollider>(), Vector3(),
                                 Vector3(0, 1, -0.05f), Vector3(0, 0, -1), Vector3(0, 0, -row.speed));
        // `SlowdownCoefficient` is 0.5, so a crate arriving at 10 leaves at 5 in the same
        // direction, whether or not the pane broke.
        EXPECT_NEAR(rb->velocity().z, row.speed * 0.5f, 1e-3f) << "on through, slowed";
        EXPECT_EQ(breaker->g.get(), glass);
        EXPECT_EQ(glass->broken(), row.breaks);
        Object::DestroyImmediate(crate);
    }
}

TEST_F(GlassTest, ARandomShardSetReplacesTheOneThereAndAnEmptyListKeepsIt) {
    Start();
    glass->InstantiateRandom_BrokenGlass();
    EXPECT_EQ(glass->BrokenGlass.get(), shardSet) << "nothing to choose from: the set stays";
    EXPECT_TRUE(ctx.log().ContainsAt(LogLevel::Warning, "no shard sets"));

    auto* other = ctx.Create("OtherShards");
    ctx.Create("Shard", other->transform())->AddComponent<BoxCollider>();
    other->SetActive(false);
    glass->BrokenGlassGO = {other};
    // Moved after the start, so that the position checked below can only come from where the pane
    // stands now.
    pane->transform()->SetPosition(Vector3(3, 0, 0));
    // Holds the old set in a Ref, which becomes empty on destruction. The raw `shardSet` must not
    // be used after the next call.
    Ref<GameObject> old = shardSet;
    glass->InstantiateRandom_BrokenGlass();
    EXPECT_FALSE(old) << "destroyed at once";
    GameObject* made = glass->BrokenGlass.get();
    ASSERT_NE(made, nullptr);
    // The new set is a copy: the listed object stays as a pattern, and the copy is active although
    // the pattern is switched off.
    EXPECT_NE(made, other);
    EXPECT_TRUE(made->activeSelf());
    EXPECT_EQ(made->transform()->parent(), pane->transform());
    EXPECT_EQ(made->transform()->position(), Vector3(3, 0, 0));
}
}  // namespace
