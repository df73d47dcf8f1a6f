// Nothing a player cannot see collides: every scene, looked over while it is
// played (driving, crashing, panels torn off, a car blown up, on foot), has no
// solid collider without something drawn where it is; and an object hidden by
// its renderer stops colliding until it shows again.
#include <functional>
#include <string>

#include "core/PrefsManager.h"
#include "damage/CarDamageController.h"
#include "damage/TVX_DetachablePart.h"
#include "driving/TVX_CarController.h"
#include "level/AutoDriver.h"
#include "level/GamePlayManager.h"
#include "level/LevelManager.h"
#include "level/UiManager.h"
#include "platform/GameObject.h"
#include "platform/MeshRenderer.h"
#include "platform/Scene.h"
#include "platform/UI.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/PedalButton.h"
#include "tests/support/PlayScenes.h"
#include "tests/support/SceneScan.h"
#include "tests/support/TestContext.h"

namespace {
std::string Joined(const std::vector<std::string>& v) {
    std::string s;
    for (const auto& x : v) s += "\n  " + x;
    return s;
}

TVX_CarController* Car() {
    auto* gm = GamePlayManager::Instance.get();
    return gm ? gm->activePlayerVehicle.get() : nullptr;
}

void Hold(const char* pedal, float value) {
    if (GameObject* go = GameObject::Find(pedal))
        if (auto* p = go->GetComponent<PedalButton>()) p->Hold(value);
}

class ColliderScan : public EngineTest {
protected:
    void SetUp() override { PrepareContent(); }
    // A play mode, or a scene of its own (the menu, the proving ground).
    void Enter(const std::string& scene, const std::string& mode, int level) {
        if (!mode.empty()) return EnterPlay(ctx, mode, level);
        SceneManager::LoadSceneAsync(scene);
        ctx.Seconds(1);
    }
};

TEST_F(ColliderScan, NoSceneHasASolidColliderWithNothingDrawnThere) {
    const struct {
        const char* what;
        const char* scene;
        std::string mode;
        int level;
        std::function<void(TestContext&)> play;  // then the scene is looked over, at several moments
        std::function<bool()> happened = [] { return true; };  // what the row is about came to pass
    } rows[] = {
        {"the menu", "Menu", "", 0, [](TestContext&) {}},
        {"career: straight into the first block, panels loose and torn", "Gameplay", PrefsManager::CareerMode,
         0, [](TestContext&) { Hold("Gas", 1); },
         [] {
             int hurt = 0;
             for (auto* p : FindObjectsOfType<TVX_DetachablePart>(true))
                 hurt += p->broken || p->strength <= static_cast<float>(p->loosePoint);
             return hurt > 0;
         }},
        {"career: the car blown up into its wreck", "Gameplay", PrefsManager::CareerMode, 0,
         [](TestContext&) { Car()->CarDamageControllerSC.get()->DamageCar(210); },
         [] { return Car() && Car()->CarDamageControllerSC.get()->exploded; }},
        {"demolition: the course driven to its end, the car blown up there", "Gameplay",
         PrefsManager::DemolitionMode, 0,
         [](TestContext& c) {
             if (auto* driver = FindObjectOfType<AutoDriver>(true)) driver->enabled = true;
             // Through the course's set pieces to its end.
             for (float t = 0;
                  t < 45 && !(UiManager::instance.get() && UiManager::instance.get()->isLevelComplete);
                  t += 1)
                 c.Seconds(1);
         },
         [] { return UiManager::instance.get() && UiManager::instance.get()->isLevelComplete; }},
        {"the open world on foot", "Gameplay", PrefsManager::OpenWorld, 0,
         [](TestContext&) { Hold("Gas", 1); }},
        {"the arena", "Arena", PrefsManager::ArenaMode, 0, [](TestContext&) { Hold("Gas", 1); }},
        {"the proving ground", "ProvingGround", "", 0, [](TestContext&) { Hold("Gas", 1); }},
    };
    for (const auto& row : rows) {
        Enter(row.scene, row.mode, row.level);
        row.play(ctx);
        for (int look = 0; look < 6; ++look) {
            ctx.Seconds(look < 3 ? 1.0f : 4.0f);
            const auto unseen = UnseenColliders();
            EXPECT_TRUE(unseen.empty())
                << row.what << ", " << look << ": unseen colliders:" << Joined(unseen);
        }
        EXPECT_TRUE(row.happened()) << row.what;
    }
}

TEST_F(ColliderScan, AHiddenObjectStopsCollidingUntilItShowsAgain) {
    Enter("ProvingGround", "", 0);
    // A wall across the way, drawn and solid.
    auto* wall = ctx.Create("Wall");
    wall->transform()->SetPosition({0, 1, 30});
    wall->AddComponent<BoxCollider>()->size = {20, 2, 1};
    wall->AddComponent<MeshFilter>()->mesh = std::make_shared<Mesh>();
    auto* look = wall->AddComponent<MeshRenderer>();
    ctx.Frames(1);
    RaycastHit hit;
    EXPECT_TRUE(Physics::Raycast({0, 1, 0}, {0, 0, 1}, &hit, 100) && hit.collider->gameObject() == wall);

    look->enabled = false;
    ctx.Frames(1);
    EXPECT_FALSE(Physics::Raycast({0, 1, 0}, {0, 0, 1}, &hit, 100) && hit.collider->gameObject() == wall)
        << "hidden, the wall is not there for the physics either";
    EXPECT_TRUE(UnseenColliders().empty());

    look->enabled = true;
    ctx.Frames(1);
    EXPECT_TRUE(Physics::Raycast({0, 1, 0}, {0, 0, 1}, &hit, 100) && hit.collider->gameObject() == wall);

    // And the scan finds a collider that has nothing drawn at all.
    auto* ghost = ctx.Create("Ghost");
    ghost->transform()->SetPosition({0, 1, 50});
    ghost->AddComponent<BoxCollider>();
    ctx.Frames(1);
    EXPECT_EQ(UnseenColliders(), std::vector<std::string>{"Ghost"});
}
}  // namespace
