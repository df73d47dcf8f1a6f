// A catalogue car driven into a wall by the physics: the front dents, the back
// does not, and every contact's impulse reaches the car's health controller.
#include <memory>
#include <string>
#include <vector>

#include "content/cars/CarCatalogue.h"
#include "content/cars/SpecialCars.h"
#include "core/LayerTable.h"
#include "damage/CarDamageController.h"
#include "damage/TVX_Damage.h"
#include "driving/TVX_CarController.h"
#include "level/GamePlayManager.h"
#include "level/LevelManager.h"
#include "level/UiManager.h"
#include "missions/JumpCounter.h"
#include "platform/GameObject.h"
#include "platform/Mesh.h"
#include "platform/MeshRenderer.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleSettings.h"
#include "tests/support/TestContext.h"

namespace {

// Hears the same contacts as the car's components.
class ImpulseProbe : public Behaviour {
public:
    // Kept in the health controller's unit, impulse divided by 1000, so that the two sums can be
    // compared directly.
    float total = 0;
    int contacts = 0;
    // Adds up contacts with no minimum. The controller is also told of hits too weak to dent, so
    // leaving those out here would break the match.
    void OnCollisionEnter(Collision& c) override {
        total += c.impulse.magnitude() / 1000.0f;
        ++contacts;
    }
};

using DentScenario = EngineTest;

TEST_F(DentScenario, CarDrivenIntoAWallDentsAtTheFrontAndReportsTheImpulse) {
    VehicleSettings::Reset();
    auto* gameplay = ctx.Create("GamePlayManager")->AddComponent<GamePlayManager>();
    gameplay->groundLayerMask = 1 << Layers::Ground;
    // The static instances are set before the car is built, so code that runs during building or
    // stepping finds them.
    GamePlayManager::Instance = gameplay;
    LevelManager::instance = ctx.Create("LevelManager")->AddComponent<LevelManager>();
    auto* hud = ctx.Create("UiManager");
    auto* ui = hud->AddComponent<UiManager>();
    ui->JumpCounter = ctx.Create("JumpCounter", hud->transform())->AddComponent<JumpCounter>();
    UiManager::instance = ui;

    auto* ground = ctx.Create("Ground");
    ground->layer = Layers::Ground;
    auto quad = std::make_shared<Mesh>();
    quad->SetVertices({{-500, 0, -500}, {-500, 0, 500}, {500, 0, 500}, {500, 0, -500}});
    // Both triangles are wound so that their normals point up, towards the car.
    quad->SetTriangles({0, 1, 2, 0, 2, 3});
    quad->RecalculateBounds();
    ground->AddComponent<MeshCollider>()->sharedMesh = quad;

    auto* wall = ctx.Create("Wall");
    // The box is 3 high and centred at 1.5, so it stands on the ground; its near face is at z =
    // 19.5.
    wall->transform()->SetPosition(Vector3(0, 1.5f, 20));
    wall->AddComponent<BoxCollider>()->size = Vector3(8, 3, 1);

    std::vector<CarModel> models;
    std::string error;
    ASSERT_TRUE(LoadCarCatalogue(DW_SOURCE_DIR "/content/cars.json", models, error)) << error;
    GameObject* car = BuildGameCar(models.front(), 0);
    auto* probe = car->AddComponent<ImpulseProbe>();
    ctx.Seconds(1.0f);  // settle on the suspension
    auto* tvx = car->GetComponent<TVX_CarController>();
    tvx->SetCarForDrive();
    gameplay->activePlayerVehicle = tvx;
    ctx.Frames(1);

    auto* damage = car->GetComponent<TVX_Damage>();
    // Nothing here switches the component on by hand, so driving the car must have done it.
    ASSERT_TRUE(damage->enabled);
    car->GetComponent<Rigidbody>()->SetVelocity(Vector3(0, 0, 15));
    // Drops the contacts from settling. The health total is not cleared, so the match below also
    // shows that it had gained next to nothing by now.
    probe->total = 0;
    probe->contacts = 0;
    // 180 frames of 1/60 s make 3 s, enough for 45 m at 15 m/s, while the wall is under 20 m away.
    for (int i = 0; i < 180; ++i) {
        tvx->controller.get()->gasInput = 1;
        ctx.Frames(1);
    }

    ASSERT_GT(probe->contacts, 0);
    auto* health = tvx->CarDamageControllerSC.get();
    EXPECT_GT(health->totalDamage, 5);
    // The tolerance is relative, a thousandth of the sum: a total of 20 may differ by 0.02.
    EXPECT_NEAR(health->totalDamage, probe->total, 1e-3f * probe->total);

    // The body's local +z is the car's nose.
    const auto& original = damage->originalMeshData[0].meshVerts;
    const auto& now = damage->meshFilters[0].get()->mesh->vertices();
    const Bounds body = damage->meshFilters[0].get()->mesh->bounds();
    const float nose = body.max().z;
    float deepest = 0;
    int dented = 0;
    // Denting moves vertices without reordering them, so one index names the same vertex in both
    // arrays.
    for (size_t i = 0; i < original.size(); ++i) {
        const float offset = Vector3::Distance(original[i], now[i]);
        deepest = std::max(deepest, offset);
        if (offset > 0.01f) {
            ++dented;
            EXPECT_GT(original[i].z, nose - 1.0f) << "vertex " << i << " dented far from the impact";
        }
        if (original[i].z < body.center.z) {
            // Exactly zero, with no tolerance: a vertex in the rear half must not be touched at
            // all, not even by rounding.
            EXPECT_EQ(offset, 0) << "vertex " << i;
        }
    }
    EXPECT_GT(dented, 50);
    EXPECT_GT(deepest, 0.1f);
    // The small allowance covers rounding when a vertex is pulled back to the limit.
    EXPECT_LE(deepest, damage->maximumDamage + 1e-4f);
    VehicleSettings::Reset();
}

}  // namespace
