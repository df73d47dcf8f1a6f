// Car doors in the open world: walking up to a parked car, getting in, driving,
// leaving it and taking another, with the change delay and the video for
// cars the player does not own.
#include "ads/Data.h"
#include "content/Content.h"
#include "core/PrefsManager.h"
#include "driving/CarShadow.h"
#include "driving/TVX_CarController.h"
#include "level/GamePlayManager.h"
#include "level/LevelManager.h"
#include "level/UiManager.h"
#include "missions/DoorTrigger.h"
#include "platform/Resources.h"
#include "platform/Scene.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/PedalButton.h"
#include "tests/support/TestContext.h"

namespace {
// Fixture that loads the open world on foot with car 0 chosen. A change of car takes two steps: a
// door offer sets the car (by walking up to it, or by calling DetectingPlayer directly), then
// DriveCar enters the offered one. The helpers read the outcome from GamePlayManager and
// LevelManager after the scene has loaded.
class Doors : public EngineTest {
protected:
    void SetUp() override {
        RegisterContent();
        PrefsManager::SetGameMode(PrefsManager::OpenWorld);
        PrefsManager::SetCurrentLevel(0);
        PrefsManager::SetSelectedPlayer(0);
        SceneManager::LoadSceneAsync("Gameplay");
        // The load is asynchronous, so a few frames pass before the managers are used.
        ctx.Frames(3);
        ctx.Seconds(0.5f);  // past the intro: on-foot controls are up
    }
    static LevelManager& LM() { return *LevelManager::instance.get(); }
    static TVX_CarController* Driven() { return GamePlayManager::Instance.get()->activePlayerVehicle.get(); }
    // CarShadow's carindex counts from 1, while OpenWorldCarModels and the stored selection count
    // from 0: carindex 4 is car 3. On foot the answer is -1.
    static int DrivenNumber() {
        auto* car = Driven();
        return car ? car->GetComponent<CarShadow>()->carindex - 1 : -1;
    }
    static GameObject* Human() { return LM().HumanCharacter.get(); }
    static bool DoorOffered() { return LM().UIManager_.get()->DoorButton.get()->activeSelf(); }
    // Looks through the direct children of the first on-foot control group. The callers use the
    // result unchecked, so the name must exist there.
    PedalButton* FootPedal(const char* name) {
        for (auto* c : LM().HumanControlles[0].get()->transform()->children())
            if (c->gameObject()->name == name) return c->gameObject()->GetComponent<PedalButton>();
        return nullptr;
    }
    // Holds the on-foot forward pedal until the door button shows (or time runs out).
    bool WalkUntilOffered(float limit) {
        FootPedal("Gas")->Hold(1);
        // The offer is checked before each frame, so the walker stops within a frame of reaching
        // the door instead of walking on past it.
        for (float t = 0; t < limit && !DoorOffered(); t += TestContext::kFrame) ctx.Frames(1);
        FootPedal("Gas")->Release();
        return DoorOffered();
    }
    // Stands the walker `metres` to the east of car `n`'s parked look-alike, facing it.
    void StandBeside(int n, float metres) {
        Vector3 at = LM().OpenWorldCarModels[n].get()->DummyCar.get()->transform()->position();
        // A yaw of 270 degrees faces west, back toward the car from its east side.
        Human()->transform()->SetPositionAndRotation(at + Vector3(metres, 0, 0),
                                                     Quaternion::Euler(0, 270, 0));
        ctx.Frames(2);
    }
};
}  // namespace

TEST_F(Doors, WalkInDriveLeaveAndTakeAnother) {
    // Car 3 is owned from the start, so taking it at the end needs no video.
    PrefsManager::SetPlayerState(3);
    ASSERT_FALSE(DoorOffered());
    Vector3 start = Human()->transform()->position();
    ASSERT_TRUE(WalkUntilOffered(3)) << "the walker reaches the parked car's door";
    EXPECT_GT(Vector3::Distance(start, Human()->transform()->position()), 0.5f) << "it walked there";
    EXPECT_EQ(LM().CurrentCarIndex, 0);

    LM().DriveCar(false);
    ASSERT_NE(Driven(), nullptr);
    EXPECT_EQ(DrivenNumber(), 0);
    EXPECT_TRUE(LM().PlayerIsInCar);
    EXPECT_FALSE(LM().OpenWorldCarModels[0].get()->DummyCar.get()->activeSelf()) << "the look-alike made way";
    // The Player tag leaves the walker while the car is driven, and ExitCar gives it back.
    EXPECT_EQ(Human()->tag, "Untagged");
    EXPECT_TRUE(LM().carControlles[0].get()->activeSelf());
    EXPECT_FALSE(LM().HumanControlles[0].get()->activeSelf());

    // Drive off: the real car moves under its own engine once the driving hooks run it.
    ctx.Seconds(3.2f);
    // Held as a Ref because the car is destroyed on leaving: the Ref then reads as null, where a
    // raw pointer would dangle. The position is copied before the exit for the same reason.
    Ref<TVX_CarController> first = Driven();
    Vector3 parkedAt = first.get()->transform()->position();
    LM().ExitCar();
    EXPECT_EQ(Driven(), nullptr) << "nothing points at the car being destroyed";
    EXPECT_FALSE(LM().PlayerIsInCar);
    EXPECT_EQ(Human()->tag, "Player");
    // The walker is put down 4 m east of the car, not at the car's own position.
    EXPECT_NEAR(Human()->transform()->position().x, parkedAt.x + 4, 0.1f);
    ctx.Frames(2);
    EXPECT_FALSE(first.get()) << "the driven car is gone";
    GameObject* dummy0 = LM().OpenWorldCarModels[0].get()->DummyCar.get();
    EXPECT_TRUE(dummy0->activeSelf());
    EXPECT_LT(Vector3::Distance(dummy0->transform()->position(), parkedAt), 0.3f)
        << "parked where it was left";

    // Far enough out that the walker has to walk west to reach the door.
    StandBeside(3, 5);
    ASSERT_TRUE(WalkUntilOffered(3));
    EXPECT_EQ(LM().CurrentCarIndex, 3);
    LM().DriveCar(false);
    EXPECT_EQ(DrivenNumber(), 3);
    EXPECT_EQ(PrefsManager::SelectedPlayer(), 3);
}

TEST_F(Doors, ASecondChangeWithinThreeSecondsDoesNothing) {
    // Both cars are owned, so the delay alone can refuse the second change.
    PrefsManager::SetPlayerState(3);
    PrefsManager::SetPlayerState(5);
    LM().DetectingPlayer(LM().OpenWorldCarModels[3].get());
    LM().DriveCar(false);
    ASSERT_EQ(DrivenNumber(), 3);
    ctx.Seconds(2);
    LM().DetectingPlayer(LM().OpenWorldCarModels[5].get());
    LM().DriveCar(false);
    EXPECT_EQ(DrivenNumber(), 3);
    EXPECT_EQ(PrefsManager::SelectedPlayer(), 3);
    // The first change was 3.2 s ago by now, but the refused attempt only 1.2 s ago. The change
    // going through shows that a refusal does not start the delay again.
    ctx.Seconds(1.2f);
    LM().DetectingPlayer(LM().OpenWorldCarModels[5].get());
    LM().DriveCar(false);
    EXPECT_EQ(DrivenNumber(), 5) << "allowed again after 3 s";
}

TEST_F(Doors, AnUnownedCarIsTakenOnlyWhenItsVideoPays) {
    // Nothing has marked car 7 as owned, so its offer carries the badge.
    LM().DetectingPlayer(LM().OpenWorldCarModels[7].get());
    EXPECT_TRUE(LM().AdIconEnterCar.get()->activeSelf()) << "the video badge on the enter button";
    LM().DriveCar(false);
    EXPECT_EQ(Data::AdType, 11);
    EXPECT_EQ(Driven(), nullptr) << "still on foot";
    EXPECT_EQ(PrefsManager::SelectedPlayer(), 0) << "an unpaid video leaves nothing selected";
    ctx.Seconds(1);
    // Stands in for a video watched to its end. The car is entered and the selection stored within
    // this call; no frame runs before the checks.
    Data::RewardedAdWatched();
    EXPECT_EQ(DrivenNumber(), 7);
    EXPECT_EQ(PrefsManager::SelectedPlayer(), 7);
}

TEST_F(Doors, AnOwnedCarShowsNoBadge) {
    PrefsManager::SetPlayerState(2);
    LM().DetectingPlayer(LM().OpenWorldCarModels[2].get());
    EXPECT_FALSE(LM().AdIconEnterCar.get()->activeSelf());
    // A null door withdraws the offer, as when the player walks off.
    LM().DetectingPlayer(nullptr);
    EXPECT_FALSE(DoorOffered());
}

// Needs no game scene: one door zone, one dummy and a ground slab are built by hand.
class DoorZone : public EngineTest {};

TEST_F(DoorZone, RestingPoseIsRecordedOnceAndADroppedDummyFallsOnlyFromHigh) {
    auto* ground = ctx.Create("Ground");
    ground->layer = 6;
    // The slab is 1 m thick, so its top lies at y = 0 and the dummy's y is its height above the
    // ground.
    ground->transform()->SetPosition(Vector3(0, -0.5f, 0));
    ground->AddComponent<BoxCollider>()->size = Vector3(100, 1, 100);
    DoorTrigger* door = nullptr;
    Rigidbody* rb = nullptr;
    GameObject* dummy = nullptr;
    {
        BuildScope scope;
        dummy = ctx.Create("Dummy");
        rb = dummy->AddComponent<Rigidbody>();
        rb->isKinematic = true;
        auto* box = dummy->AddComponent<BoxCollider>();
        box->size = Vector3(1.8f, 1.2f, 4);
        // The box spans 0.2 to 1.4 m above the pivot, so a dummy lying on the ground has its pivot
        // near y = -0.2, well under the 1 m checked at the end.
        box->center = Vector3(0, 0.8f, 0);
        door = ctx.Create("Zone")->AddComponent<DoorTrigger>();
        door->DummyCar = dummy;
    }
    ctx.Frames(1);
    dummy->transform()->SetPosition(Vector3(5, 0, 5));
    // The dummy has been moved by now. Recording again must not replace the pose at the origin, or
    // the reset would leave it at (5, 0, 5).
    door->SetDefaultos();
    door->ResetDummyCarPos();
    EXPECT_LT(Vector3::Distance(dummy->transform()->position(), Vector3::zero()), 1e-4f) << "the first pose";

    dummy->transform()->SetPosition(Vector3(0, 1.5f, 0));
    door->EnableDummy();
    EXPECT_TRUE(rb->isKinematic) << "3 m or less above the ground: frozen";
    dummy->transform()->SetPosition(Vector3(0, 6, 0));
    // The same call decides by height: 1.5 m up the body stayed kinematic, at 6 m it is released.
    door->EnableDummy();
    EXPECT_FALSE(rb->isKinematic) << "higher up it falls";
    ctx.Seconds(10.2f);
    EXPECT_TRUE(rb->isKinematic) << "and freezes 10 s later";
    EXPECT_LT(dummy->transform()->position().y, 1.0f);
}
