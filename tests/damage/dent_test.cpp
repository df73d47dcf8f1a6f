// Car denting on a catalogue car's body mesh: damage amounts, the radius and
// limit rules, wheel tear-off, easing and repair, and the indexed passes
// against the full scan, bit for bit.
#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "content/cars/CarCatalogue.h"
#include "content/cars/CarMeshes.h"
#include "content/cars/SpecialCars.h"
#include "core/PrefsManager.h"
#include "core/SoundManager.h"
#include "damage/CarDamageController.h"
#include "damage/Damage.h"
#include "damage/TVX_Damage.h"
#include "damage/TVX_DetachablePart.h"
#include "driving/TVX_CarController.h"
#include "platform/Assets.h"
#include "platform/Audio.h"
#include "platform/GameObject.h"
#include "platform/Layers.h"
#include "platform/Mesh.h"
#include "platform/MeshRenderer.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleSettings.h"
#include "tests/support/TestContext.h"

namespace {

// A catalogue car, parked (kinematic) in an empty scene, and a wall to hit it
// with: contacts go straight to the component, as a physics step hands them over.
class DentTest : public EngineTest {
protected:
    void SetUp() override {
        VehicleSettings::Reset();
        std::string error;
        ASSERT_TRUE(LoadCarCatalogue(DW_SOURCE_DIR "/content/cars.json", models, error)) << error;
        ASSERT_FALSE(models.empty());
        // Far below: it only names the other side of the contacts.
        wall = ctx.Create("Wall");
        wall->transform()->SetPosition(Vector3(0, -500, 0));
        wallCollider = wall->AddComponent<BoxCollider>();
    }
    void TearDown() override { VehicleSettings::Reset(); }

    TVX_Damage* MakeCar(Vector3 position = {}, float yaw = 0, DentPass pass = DentPass::Indexed) {
        GameObject* car = BuildGameCar(models.front(), 0);
        car->transform()->SetPositionAndRotation(position, Quaternion::Euler(0, yaw, 0));
        car->GetComponent<Rigidbody>()->isKinematic = true;
        auto* d = car->GetComponent<TVX_Damage>();
        d->dentPass = pass;
        // Only the contacts handed over here: the panels of the other test cars
        // (same layer) may touch this one.
        d->damageFilter = ~LayerMask::Bit(car->layer);
        // The component's default; the catalogue cars ease their dents in.
        d->deformationMode = DeformationMode::Fast;
        d->enabled = true;
        ctx.Frames(2);
        return d;
    }

    void Hit(TVX_Damage* d, Vector3 worldPoint, float impulseLength, Vector3 normal = {0, 0, -1},
             GameObject* by = nullptr) {
        Collision c;
        c.gameObject = by ? by : wall;
        c.collider = by ? by->GetComponent<Collider>() : wallCollider;
        c.transform = c.gameObject->transform();
        ContactPoint cp;
        cp.point = worldPoint;
        cp.normal = normal;
        cp.otherCollider = wallCollider;
        c.contacts = {cp};
        c.impulse = normal * impulseLength;
        d->OnCollisionEnter(c);
    }

    static Mesh& Body(TVX_Damage* d) { return *d->meshFilters.at(0).get()->mesh; }
    static Transform* BodyTransform(TVX_Damage* d) { return d->meshFilters.at(0).get()->transform(); }
    static CarDamageController* Health(TVX_Damage* d) {
        return d->ThisCar.get()->CarDamageControllerSC.get();
    }
    static VehicleController& Vc(TVX_Damage* d) { return *d->ThisCar.get()->controller.get(); }
    static const std::vector<Vector3>& Target(TVX_Damage* d) { return d->damagedMeshData[0].meshVerts; }
    static const std::vector<Vector3>& Original(TVX_Damage* d) { return d->originalMeshData[0].meshVerts; }

    // The body vertex nearest the lower middle of the front face.
    static size_t FrontVertex(TVX_Damage* d) {
        const auto& v = Body(d).vertices();
        const Bounds b = Body(d).bounds();
        const Vector3 aim(b.center.x, b.center.y - b.extents.y * 0.5f, b.max().z);
        size_t best = 0;
        for (size_t i = 1; i < v.size(); ++i)
            if ((v[i] - aim).sqrMagnitude() < (v[best] - aim).sqrMagnitude()) best = i;
        return best;
    }
    static Vector3 FrontPoint(TVX_Damage* d) {
        return BodyTransform(d)->TransformPoint(Body(d).vertices()[FrontVertex(d)]);
    }

    static float MaxOffset(const std::vector<Vector3>& from, const std::vector<Vector3>& to) {
        float m = 0;
        for (size_t i = 0; i < from.size(); ++i) m = std::max(m, Vector3::Distance(from[i], to[i]));
        return m;
    }

    std::vector<CarModel> models;
    GameObject* wall = nullptr;
    BoxCollider* wallCollider = nullptr;
};

const DentPass kPasses[] = {DentPass::Literal, DentPass::CarSpaceScan, DentPass::Indexed};
const char* PassName(DentPass p) {
    return p == DentPass::Literal ? "literal" : p == DentPass::CarSpaceScan ? "car-space scan" : "indexed";
}

bool SameBits(const std::vector<Vector3>& a, const std::vector<Vector3>& b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(Vector3)) == 0;
}

// The first index where two arrays differ in their bits, or -1.
long FirstDifference(const std::vector<Vector3>& a, const std::vector<Vector3>& b) {
    if (a.size() != b.size()) return 0;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::memcmp(&a[i], &b[i], sizeof(Vector3)) != 0) return static_cast<long>(i);
    return -1;
}

TEST_F(DentTest, BodiesAreDenseDynamicMeshesWiredToTheComponent) {
    TVX_Damage* d = MakeCar();
    ASSERT_EQ(d->meshFilters.size(), 1u);
    EXPECT_GT(Body(d).vertexCount(), 2000);
    EXPECT_TRUE(Body(d).isDynamic());
    EXPECT_EQ(d->originalMeshData[0].meshVerts, Body(d).vertices());
    EXPECT_EQ(Target(d), Body(d).vertices());
    EXPECT_EQ(d->originalWheelData.size(), Vc(d).wheels.size());
    EXPECT_EQ(d->ThisCar.get(), d->GetComponent<TVX_CarController>());

    d->damageData.Initialize(*d);
    EXPECT_EQ(d->damageData.originalMeshData.size(), 1u);
    EXPECT_EQ(d->damageData.damagedWheelData.size(), 4u);
    EXPECT_EQ(d->damageData.lightData.size(), d->lights.size());
}

TEST_F(DentTest, ImpulseBecomesReportAndDentAmount) {
    auto* sound = ctx.Create("Sound")->AddComponent<SoundManager>();
    sound->crash = AudioClip::Named("Crash", 0.01f);
    SoundManager::instance = sound;
    struct Case {
        const std::string mode;
        float impulseLength;
        float report, amount;
        bool dents;
    };
    const Case cases[] = {
        {PrefsManager::OpenWorld, 400, 0.4f, 0, false},     // dropped below the minimum
        {PrefsManager::CareerMode, 400, 0.4f, 0.5f, true},  // outside the open world: at least 0.5
        {PrefsManager::OpenWorld, 700, 0.7f, 0.7f, true},
        {PrefsManager::CareerMode, 700, 0.7f, 0.5f, true},
        {PrefsManager::OpenWorld, 2500, 2.5f, 2.5f, true},
        {PrefsManager::CareerMode, 9000, 9, 6, true},  // capped
    };
    float x = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode + " " + std::to_string(c.impulseLength));
        PrefsManager::SetGameMode(c.mode);
        TVX_Damage* d = MakeCar({x += 10, 0, 0});
        ctx.Frames(3);  // past the start-up sound
        AudioSource* source = d->audioSource.get();
        ASSERT_NE(source, nullptr);
        const int plays = source->playCount();
        const int sparks = Vc(d).contactSparkCount;

        Hit(d, FrontPoint(d), c.impulseLength);
        EXPECT_NEAR(Health(d)->totalDamage, c.report, 1e-5f);
        EXPECT_FLOAT_EQ(d->impulse, c.amount);
        EXPECT_EQ(d->deformingNow, c.dents);
        EXPECT_EQ(source->playCount() - plays, c.dents ? 1 : 0);
        EXPECT_EQ(Vc(d).contactSparkCount - sparks, 1);
        // The vertex at the contact moves a tenth of the amount, at most maximumDamage.
        EXPECT_NEAR(MaxOffset(Original(d), Target(d)), std::min(c.amount / 10, 0.5f), 1e-4f);
        ctx.Frames(1);
        EXPECT_EQ(Body(d).vertices() != Original(d), c.dents);
    }
}

TEST_F(DentTest, IgnoredContactsChangeNothing) {
    struct Case {
        const char* what;
        void (*setUp)(TVX_Damage*);
    };
    const Case cases[] = {
        {"filtered layer", [](TVX_Damage* d) { d->damageFilter &= ~1; }},
        {"disabled", [](TVX_Damage* d) { d->enabled = false; }},
        {"no meshes", [](TVX_Damage* d) { d->damagedMeshData.clear(); }},
        {"own panel", [](TVX_Damage* d) { d->damageFilter = -1; }},
    };
    float x = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TVX_Damage* d = MakeCar({x += 10, 0, 0});
        c.setUp(d);
        const int sparks = Vc(d).contactSparkCount;
        // The car's own panel rubbing on it is no crash; the others come from the wall.
        GameObject* panel = d->parts.empty() ? nullptr : d->parts[0].get()->gameObject();
        Hit(d, FrontPoint(d), 5000, {0, 0, -1}, std::string(c.what) == "own panel" ? panel : nullptr);
        EXPECT_FALSE(d->deformingNow);
        EXPECT_EQ(Health(d)->totalDamage, 0);
        EXPECT_EQ(Vc(d).contactSparkCount, sparks);
        EXPECT_EQ(d->originalMeshData[0].meshVerts, Body(d).vertices());
    }
    // An AI car dents but reports nothing and makes no sparks.
    TVX_Damage* ai = MakeCar({x += 10, 0, 0});
    ai->IsAi = true;
    const int sparks = Vc(ai).contactSparkCount;
    Hit(ai, FrontPoint(ai), 5000);
    EXPECT_TRUE(ai->deformingNow);
    EXPECT_EQ(Health(ai)->totalDamage, 0);
    EXPECT_EQ(Vc(ai).contactSparkCount, sparks);
}

// Finds a world point, near `start`, whose distance as `measure` computes it
// is exactly `want`, by stepping two coordinates a few float steps each way.
template <class F>
bool FindPointAtDistance(Vector3 start, float want, F measure, Vector3& out) {
    for (int i = -60; i <= 60; ++i) {
        for (int j = -60; j <= 60; ++j) {
            Vector3 p = start;
            for (int s = 0; s < std::abs(i); ++s) p.x = std::nextafter(p.x, i > 0 ? 1e9f : -1e9f);
            for (int s = 0; s < std::abs(j); ++s) p.y = std::nextafter(p.y, j > 0 ? 1e9f : -1e9f);
            if (measure(p) == want) {
                out = p;
                return true;
            }
        }
    }
    return false;
}

TEST_F(DentTest, RadiusEdgesVertexAtRadiusCountsWheelAtRadiusDoesNot) {
    PrefsManager::SetGameMode(PrefsManager::OpenWorld);
    const float over = std::nextafter(0.75f, 1.0f), under = std::nextafter(0.75f, 0.0f);
    // A vertex the clamp would pull back is processed (amount 0) exactly at the
    // radius, and left alone one float step beyond it.
    for (DentPass pass : kPasses) {
        for (float at : {0.75f, over}) {
            SCOPED_TRACE(std::string(PassName(pass)) + " " + std::to_string(at));
            TVX_Damage* d = MakeCar({}, 0, pass);
            d->maximumDamage = 0;  // no limit: the front vertex is pushed 0.6
            const size_t v = FrontVertex(d);
            Hit(d, FrontPoint(d), 9000);
            ASSERT_NEAR(Vector3::Distance(Target(d)[v], Original(d)[v]), 0.6f, 1e-4f);
            d->maximumDamage = 0.5f;
            Transform* bt = BodyTransform(d);
            const Vector3 targetV = Target(d)[v];
            Vector3 p;
            ASSERT_TRUE(FindPointAtDistance(
                bt->TransformPoint(targetV + Vector3(0.75f, 0, 0)), at,
                [&](Vector3 w) { return (bt->InverseTransformPoint(w) - targetV).magnitude(); }, p));
            Hit(d, p, 3000);
            EXPECT_NEAR(Vector3::Distance(Target(d)[v], Original(d)[v]), at == 0.75f ? 0.5f : 0.6f, 1e-4f);
            GameObject::DestroyImmediate(d->gameObject());
        }
    }
    // A wheel pushed past half the limit tears off when processed: exactly at
    // the wheel radius it is not, one float step inside it is.
    for (float at : {0.75f, under}) {
        SCOPED_TRACE(at);
        TVX_Damage* d = MakeCar();
        d->maximumDamage = 0;
        d->wheelDamageMultiplier = 2.5f;
        WheelCollider* wc = Vc(d).wheels[0].wheelCollider.get();
        Hit(d, wc->transform()->position(), 9000);
        const Vector3 home = d->originalWheelData[0].wheelPosition;
        ASSERT_NEAR(Vector3::Distance(d->damagedWheelData[0].wheelPosition, home), 0.3f, 1e-4f);
        EXPECT_TRUE(wc->enabled);  // no limit, no tear
        d->maximumDamage = 0.5f;
        const Bounds b = wc->bounds();
        Vector3 p;
        ASSERT_TRUE(FindPointAtDistance(
            Vector3(b.min().x - 0.53033f, b.max().y + 0.53033f, b.center.z), at,
            [&](Vector3 w) { return Vector3::Distance(w, wc->ClosestPointOnBounds(w)); }, p));
        Hit(d, p, 3000);
        EXPECT_EQ(wc->enabled, at == 0.75f);
        EXPECT_NEAR(Vector3::Distance(d->damagedWheelData[0].wheelPosition, home), at == 0.75f ? 0.3f : 0.5f,
                    1e-4f);
        GameObject::DestroyImmediate(d->gameObject());
    }
}

TEST_F(DentTest, WheelPushedPastHalfTheLimitJumpsToItAndTearsOff) {
    for (bool detach : {true, false}) {
        SCOPED_TRACE(detach);
        TVX_Damage* d = MakeCar();
        d->wheelDetachment = detach;
        d->wheelDamageMultiplier = 2.5f;  // amount 6 at the wheel: 0.3
        VehicleWheel& wheel = Vc(d).wheels[0];
        WheelCollider* wc = wheel.wheelCollider.get();
        Hit(d, wc->transform()->position(), 9000);
        const Vector3 home = d->originalWheelData[0].wheelPosition;
        EXPECT_NEAR(Vector3::Distance(d->damagedWheelData[0].wheelPosition, home), 0.5f, 1e-5f);
        EXPECT_EQ(wc->enabled, !detach);
        // The loose copy carries its own body and a convex hull of the wheel mesh;
        // the wheel on the car is hidden so it does not show twice.
        GameObject* hull = GameObject::Find("Mesh Collider");
        EXPECT_EQ(hull != nullptr, detach);
        EXPECT_EQ(wheel.wheelModel.get()->activeSelf(), !detach);
        EXPECT_EQ(Health(d)->brokenWheelCount, detach ? 1 : 0);
        if (hull) {
            GameObject* loose = hull->transform()->parent()->gameObject();
            EXPECT_NE(loose->GetComponent<Rigidbody>(), nullptr);
            auto* mc = hull->GetComponent<MeshCollider>();
            ASSERT_NE(mc, nullptr);
            EXPECT_TRUE(mc->convex);
            EXPECT_EQ(mc->sharedMesh, wheel.wheelModel.get()->GetComponent<MeshFilter>()->mesh);
        }
        ctx.Frames(1);
        EXPECT_NEAR(Vector3::Distance(wheel.wheelTransform.get()->localPosition(), home), 0.5f, 1e-5f);

        // A repair puts the wheel back on the car.
        d->repairNow = true;
        ctx.Frames(1);
        EXPECT_FALSE(d->repairNow);
        EXPECT_LT(Vector3::Distance(wheel.wheelTransform.get()->localPosition(), home), 0.002f);
        EXPECT_TRUE(wc->enabled);
        EXPECT_TRUE(wheel.wheelModel.get()->activeSelf());
        if (hull) GameObject::DestroyImmediate(hull->transform()->parent()->gameObject());
        GameObject::DestroyImmediate(d->gameObject());
    }
}

TEST_F(DentTest, AccurateEasesForJustOverOneSecondFastAtOnce) {
    TVX_Damage* eased = MakeCar({0, 0, 0});
    eased->deformationMode = DeformationMode::Accurate;
    TVX_Damage* fast = MakeCar({10, 0, 0});
    Hit(eased, FrontPoint(eased), 6000);
    Hit(fast, FrontPoint(fast), 6000);

    ctx.Frames(1);
    EXPECT_FALSE(fast->deformingNow);
    EXPECT_LT(MaxOffset(Body(fast).vertices(), Target(fast)), 1e-6f);

    int frames = 1;
    float lastGap = MaxOffset(Body(eased).vertices(), Target(eased));
    while (eased->deformingNow && frames < 200) {
        ctx.Frames(1);
        ++frames;
        const float gap = MaxOffset(Body(eased).vertices(), Target(eased));
        EXPECT_LT(gap, lastGap);
        lastGap = gap;
    }
    // 1/60 s frames: the step that takes the total past one second is the last.
    EXPECT_GE(frames, 61);
    EXPECT_LE(frames, 62);
    EXPECT_GT(lastGap, 1e-4f);  // stopped short of the target
    const auto stopped = Body(eased).vertices();
    ctx.Frames(10);
    EXPECT_EQ(Body(eased).vertices(), stopped);
}

TEST_F(DentTest, RepairRunsBackAndAContactStopsIt) {
    for (DeformationMode mode : {DeformationMode::Fast, DeformationMode::Accurate}) {
        SCOPED_TRACE(static_cast<int>(mode));
        TVX_Damage* d = MakeCar();
        d->deformationMode = mode;
        Hit(d, FrontPoint(d), 6000);
        ctx.Seconds(1.5f);
        ASSERT_GT(MaxOffset(Original(d), Body(d).vertices()), 0.1f);

        d->repairNow = true;
        int frames = 0;
        while (d->repairNow && frames < 600) {
            ctx.Frames(1);
            ++frames;
        }
        EXPECT_FALSE(d->repairNow);
        EXPECT_TRUE(d->repaired);
        EXPECT_EQ(frames > 1, mode == DeformationMode::Accurate);
        EXPECT_LT(MaxOffset(Original(d), Body(d).vertices()), 0.002f);
        EXPECT_EQ(Target(d), Body(d).vertices());

        // A new dent during a repair ends the repair.
        Hit(d, FrontPoint(d), 6000);
        ctx.Frames(1);
        d->repairNow = true;
        ctx.Frames(1);
        Hit(d, FrontPoint(d), 3000);
        EXPECT_FALSE(d->repairNow);
        EXPECT_TRUE(d->deformingNow);
        GameObject::DestroyImmediate(d->gameObject());
    }
}

// Two identical cars at one pose, one on the game's indexed pass and one on a
// reference pass, take the same few hundred seeded random contacts with
// easing, repairs, limit and mode changes in between; `compare(step)` checks
// them after every step (and stops the run by returning false).
class DentRaceTest : public DentTest {
protected:
    template <class Compare>
    void Race(DentPass referencePass, Compare compare) {
        PrefsManager::SetGameMode(PrefsManager::OpenWorld);
        const Vector3 at(3.5f, 0.25f, -7.25f);
        indexed = MakeCar(at, 37, DentPass::Indexed);
        reference = MakeCar(at, 37, referencePass);
        for (TVX_Damage* d : {indexed, reference}) {
            d->deformationMode = DeformationMode::Accurate;
            d->recalculateNormals = true;
            d->wheelDetachment = false;
        }
        std::mt19937 rng(20261223);
        std::uniform_real_distribution<float> unit(0, 1);
        const auto& verts = Body(indexed).vertices();
        int dents = 0;
        float deepest = 0;
        for (int step = 0; step < 400; ++step) {
            const float roll = unit(rng);
            if (roll < 0.6f) {
                // A contact on (or a little off) the body, sometimes far from it.
                const size_t v = static_cast<size_t>(unit(rng) * static_cast<float>(verts.size() - 1));
                Vector3 p = BodyTransform(indexed)->TransformPoint(verts[v]);
                const float spread = unit(rng) < 0.1f ? 3.0f : 0.1f;
                p += Vector3(unit(rng) - 0.5f, unit(rng) - 0.5f, unit(rng) - 0.5f) * spread;
                const float impulse = unit(rng) * 9000;
                Hit(indexed, p, impulse);
                Hit(reference, p, impulse);
                ++dents;
            } else if (roll < 0.7f) {
                indexed->repairNow = reference->repairNow = true;
            } else if (roll < 0.75f) {
                const float limit = unit(rng) < 0.3f ? 0.0f : 0.2f + unit(rng) * 0.5f;
                indexed->maximumDamage = reference->maximumDamage = limit;
            } else if (roll < 0.8f) {
                const DeformationMode m =
                    unit(rng) < 0.5f ? DeformationMode::Fast : DeformationMode::Accurate;
                indexed->deformationMode = reference->deformationMode = m;
            }
            ctx.Frames(static_cast<int>(unit(rng) * 4));
            if (!compare(step)) return;
            ASSERT_EQ(indexed->repairNow, reference->repairNow) << "step " << step;
            ASSERT_EQ(indexed->deformingNow, reference->deformingNow) << "step " << step;
            deepest = std::max(deepest, MaxOffset(Original(indexed), Body(indexed).vertices()));
        }
        EXPECT_GT(dents, 200);
        EXPECT_GT(deepest, 0.05f);
    }
    TVX_Damage* indexed = nullptr;
    TVX_Damage* reference = nullptr;
};

// Against the scan of every vertex with the same arithmetic: meshes, targets
// and normals bit for bit.
TEST_F(DentRaceTest, IndexedPassesMatchTheCarSpaceScanBitForBit) {
    Race(DentPass::CarSpaceScan, [&](int step) {
        EXPECT_EQ(FirstDifference(Body(indexed).vertices(), Body(reference).vertices()), -1)
            << "step " << step;
        EXPECT_EQ(FirstDifference(Target(indexed), Target(reference)), -1) << "step " << step;
        EXPECT_TRUE(SameBits(Body(indexed).normals(), Body(reference).normals())) << "step " << step;
        return !HasFailure();
    });
}

// Against the arithmetic as the rules write it (every offset through world
// space and back): every vertex coordinate within 0.1 mm, and really apart by
// rounding, or the comparison would prove nothing.
TEST_F(DentRaceTest, IndexedPassesStayWithinATenthOfAMillimetreOfTheLiteralArithmetic) {
    float widest = 0;
    Race(DentPass::Literal, [&](int step) {
        const auto gap = [](const std::vector<Vector3>& a, const std::vector<Vector3>& b) {
            float g = 0;
            for (size_t i = 0; i < a.size(); ++i)
                g = std::max(
                    {g, std::abs(a[i].x - b[i].x), std::abs(a[i].y - b[i].y), std::abs(a[i].z - b[i].z)});
            return g;
        };
        const float g = std::max(gap(Body(indexed).vertices(), Body(reference).vertices()),
                                 gap(Target(indexed), Target(reference)));
        widest = std::max(widest, g);
        EXPECT_LE(g, 1e-4f) << "step " << step;
        return !HasFailure();
    });
    EXPECT_GT(widest, 0.0f);
    RecordProperty("widest_gap", std::to_string(widest));
}

TEST_F(DentTest, PropCopyDentsOnlyWhereTheRayFromTheContactHits) {
    auto make = [&](Vector3 at) {
        auto* prop = ctx.Create("Prop");
        prop->transform()->SetPosition(at);
        auto mesh = std::make_shared<Mesh>();
        // A 2 x 2 plate at z = -1 in front of the prop's centre, 3 x 3 vertices.
        std::vector<Vector3> v;
        for (int y = -1; y <= 1; ++y)
            for (int x = -1; x <= 1; ++x) v.push_back({static_cast<float>(x), static_cast<float>(y), -1});
        mesh->SetVertices(v);
        mesh->SetTriangles({0, 3, 1, 1, 3, 4, 1, 4, 2, 2, 4, 5, 3, 6, 4, 4, 6, 7, 4, 7, 5, 5, 7, 8});
        prop->AddComponent<MeshFilter>()->mesh = mesh;
        auto* box = prop->AddComponent<BoxCollider>();
        box->size = Vector3(2, 2, 2);
        auto* d = prop->AddComponent<Damage>();
        d->meshFilters = {prop->GetComponent<MeshFilter>()};
        d->Radius_ = 0.6f;
        d->stregnth_ = 0.5f;
        return d;
    };
    Damage* d = make({0, 0, 0});
    ctx.Frames(2);
    Collision c;
    c.contacts = {ContactPoint{Vector3(0, 0, -1), Vector3(0, 0, -1), nullptr, nullptr, 0}};
    d->OnCollisionEnter(c);
    EXPECT_TRUE(ctx.log().Contains("Accurate Hit Point: "));
    const auto& v = d->meshFilters[0].get()->mesh->vertices();
    // Only the middle vertex lies within the radius: pushed 0.5 * 0.6 toward the centre.
    EXPECT_NEAR(v[4].z, -0.7f, 1e-5f);
    EXPECT_EQ(v[0], Vector3(-1, -1, -1));

    // Nothing behind the contact along the reversed normal: no dent, no line.
    ctx.log().Clear();
    c.contacts = {ContactPoint{Vector3(5, 0, -1), Vector3(0, 0, -1), nullptr, nullptr, 0}};
    const auto before = v;
    d->OnCollisionEnter(c);
    EXPECT_FALSE(ctx.log().Contains("Accurate Hit Point: "));
    EXPECT_EQ(v, before);
}

// Props share the cars' kernel: a dense prop hit at random points (pushes of
// the visible mesh) with repairs in between gives the same vertices and
// normals on the indexed pass as on the plain push of every vertex.
TEST_F(DentTest, PropDentsOnTheIndexMatchThePlainPushBitForBit) {
    auto make = [&](DentPass pass) {
        auto* prop = ctx.Create("Crate");
        prop->transform()->SetPositionAndRotation(Vector3(-4, 0.5f, 9), Quaternion::Euler(0, 25, 0));
        auto* filter = prop->AddComponent<MeshFilter>();
        filter->mesh = MakeCarBodyMesh(Vector3(1.2f, 1, 2), 0.06f);
        auto* d = prop->AddComponent<Damage>();
        d->meshFilters = {filter};
        d->Radius_ = 0.4f;
        d->stregnth_ = 0.3f;
        d->deformationMode = DeformationMode::Accurate;
        d->recalculateNormals = true;
        d->dentPass = pass;
        return d;
    };
    Damage* indexed = make(DentPass::Indexed);
    Damage* plain = make(DentPass::Literal);
    ctx.Frames(2);
    const Mesh& a = *indexed->meshFilters[0].get()->mesh;
    const Mesh& b = *plain->meshFilters[0].get()->mesh;
    ASSERT_GT(a.vertexCount(), 2000);
    std::mt19937 rng(77);
    std::uniform_real_distribution<float> unit(0, 1);
    int pushes = 0;
    for (int step = 0; step < 150; ++step) {
        if (unit(rng) < 0.8f) {
            const size_t v = static_cast<size_t>(unit(rng) * static_cast<float>(a.vertexCount() - 1));
            Vector3 p = indexed->transform()->TransformPoint(a.vertices()[v]);
            p += Vector3(unit(rng) - 0.5f, unit(rng) - 0.5f, unit(rng) - 0.5f) * 0.2f;
            indexed->DeformAtPoint(p);
            plain->DeformAtPoint(p);
            ++pushes;
        } else {
            indexed->repairNow = plain->repairNow = true;
            indexed->repaired = plain->repaired = false;
        }
        ctx.Frames(static_cast<int>(unit(rng) * 3));
        ASSERT_EQ(FirstDifference(a.vertices(), b.vertices()), -1) << "step " << step;
        ASSERT_TRUE(SameBits(a.normals(), b.normals())) << "step " << step;
        ASSERT_EQ(indexed->repairNow, plain->repairNow) << "step " << step;
    }
    EXPECT_GT(pushes, 100);
    EXPECT_GT(MaxOffset(indexed->originalMeshData[0].meshVerts, a.vertices()), 0.05f);
}

TEST_F(DentTest, DeleteRemovesTheStoredKeyAndPartsListsAreWalked) {
    TVX_Damage* d = MakeCar();
    d->saveName = "Car1";
    Prefs::SetString("Car1_DamageData", "x");
    d->Delete();
    EXPECT_FALSE(Prefs::HasKey("Car1_DamageData"));
    d->deformingNow = d->deformed = d->repairNow = true;
    d->repaired = false;
    d->deformationTime = 0.4f;
    d->Reload();
    EXPECT_FALSE(d->deformingNow || d->deformed || d->repairNow);
    EXPECT_TRUE(d->repaired);
    EXPECT_EQ(d->deformationTime, 0);
}

}  // namespace
